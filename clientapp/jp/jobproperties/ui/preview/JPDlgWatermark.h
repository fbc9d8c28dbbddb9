#pragma once

#include "JPDlgContainer.h"

#include "CStdString.h"
#include "KeyValue.h"

#include <vector>

class JPWMPreview;
class QnWatermark;
class wxButton;
class wxSlider;

// The modal dialog that creates or changes one watermark: text, font, size, angle, colour (or
// darkness on a printer without watermark colour), position from the page centre, and on a
// printer without position support its style; a large preview in which the user also drags and
// turns the text. Every change lands in the watermark at once; the caller keeps or undoes them
// when the dialog ends (OK 5100, Cancel 5101). None of the dialog's controls is a job option: the
// dialog writes nothing into the model.
//
// The watermark belongs to the caller and outlives the dialog; the controls, sliders and preview
// are child windows. GUI thread only.
class JPDlgWatermark : public JPDlgContainer
{
public:
    JPDlgWatermark(long session, wxWindow* parent, QnWatermark* watermark,
                   const CStdStr<wchar_t>& title);
    ~JPDlgWatermark() override;

    // The job's current paper in hundredths of a point; 0 x 0 when the model cannot tell.
    static wxSize GetPreviewPaperSize(long session);
    // The preview's size beside a top row of that height: 180 high, or 10 less than a row of 180
    // or more; 0.9 times as wide, or as wide as a portrait paper's proportions make it.
    static wxSize PreviewBoxSize(int topRowHeight, const wxSize& paper);

    // --- UIDlgContainer and JPDlgContainer ---

    // Carries a control's change into the watermark by the control's update type.
    void UpdateUI(UIBase* changed, bool fromUI) override;
    // Fills the controls from the watermark.
    void SetUISettings() override;
    // Control events go to UpdateUI alone; OK and Cancel close the dialog.
    bool OnUIEvents(int id) override;

    // Each pair whose key names a control sets it from the text; others are skipped.
    void SetSettings(const std::vector<KeyValue>& pairs);
    void SetAngleSettings();
    // The colour's red, green and blue, or its darkness.
    void SetColorSetting(long color);
    // 0xRRGGBB from the colour or darkness controls.
    long GetColorSetting();
    void SetPositionSettings();
    static void GetPositionKeys(std::vector<CStdStr<wchar_t>>& keys);
    // The x and y fields; disabled ones are set to 0 with the watermark's x and y.
    void EnablePosition(bool enable);
    // The system colour dialog from the start colour; whether a colour was chosen.
    bool PickupColor(const wxColour& start);

    JPWMPreview* GetPreview() const { return m_pPreview; }
    wxSlider* GetAngleSlider() const { return m_pAngleSlider; }
    wxSlider* GetDarknessSlider() const { return m_pDarknessSlider; }
    wxButton* GetPickerButton() const { return m_pPickerButton; }

private:
    void CreateUIs(long session);
    wxSizer* CreateTextUI(long session);
    wxSizer* CreateAngleUI(long session);
    wxSizer* CreateColorUI(long session);
    wxSizer* CreatePositionUI(long session);
    void CreatePreview(long session, wxSizer* topRow, int topRowHeight);
    // Registers the control with its update type.
    void AddControl(UIBase* control, int updateType);
    // Sets a control from a text while its change report is kept from the watermark.
    void SetControl(UIBase* control, const wxString& text);
    UIBase* Control(const wchar_t* key);
    // The dialog's window of id 5100 follows the text.
    void EnableOK(bool enable);
    // One update rule; whether the preview needs a redraw.
    bool ApplyUpdate(UIBase* changed, int updateType, bool fromUI);

    void OnSlider(wxCommandEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnAngle(wxCommandEvent& event);
    void OnPosition(wxCommandEvent& event);

    bool m_bBusy = true;     // filling or following a slider: no redraws
    bool m_bFilling = false; // the program sets a control: its change report is not the user's
    wxSlider* m_pAngleSlider = nullptr;    // child window; angle + 90
    wxSlider* m_pDarknessSlider = nullptr; // child window; only without watermark colour
    wxButton* m_pPickerButton = nullptr;   // child window; only with watermark colour
    QnWatermark* m_pWatermark;             // not owned
    JPWMPreview* m_pPreview = nullptr;     // child window
};
