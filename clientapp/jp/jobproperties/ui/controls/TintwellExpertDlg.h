#pragma once

#include "JPDlgContainer.h"
#include "TintwellArrowMap.h"

#include "CStdString.h"
#include "KeyValue.h"

#include <vector>

class JPTinwellDlgContainer;
class JPUIBase;
class fillPanel;
class QnTintwellExpertInfo;
class UIBase;
class wxBoxSizer;
class wxStaticText;

// The expert colour dialog: the expert colour options of the selected jobs, each item aligned
// with the row of the colour data it acts on (RGB, CMYK, Spot, Black; a row bitmap each on the
// left), with "&Defaults" (the server's defaults), "&Update" (fresh options from the server, for
// a server model in UI type 1), OK and Cancel. Changes between its own items are settled by its
// container (JPTinwellDlgContainer) and by the update rules in UpdateUI; on a server the colour
// stages that a device-link profile replaces are hidden. Cancel restores the settings backed up
// at opening and, in the lock-editing window, the locks.
//
// Built and run modally by JPUIColorMode::OpenClrExpertDialog; the items, buttons and
// container are child windows. Construction and layout are in TintwellExpertDlg.cpp, the option
// logic in TintwellExpertDlgOptions.cpp, the drawn colour pipeline behind the items in
// TintwellExpertDlgPipeline.cpp (its geometry in TintwellArrowMap). GUI thread only.
class TintwellExpertDlg : public JPDlgContainer
{
public:
    // Update rule types of the dialog's items.
    enum RuleType
    {
        RgbLinkRule = 1,          // look the RGB device link up again
        CmykLinkRule = 2,         // look the CMYK device link up again
        SelectableOptionsRule = 3, // the target item's selectable options again
        RgbSourceRule = 4,        // repaint
        RgbSeparationRule = 5,
        SpotColorsRule = 7,
        PureBlackRule = 8,
        BlackOverprintRule = 9,
        OutputProfileRule = 11,   // look both device links up again
    };
    // Window ids of the two buttons that are no items.
    static constexpr int DefaultsId = 4000;
    static constexpr int UpdateId = 4003;

    TintwellExpertDlg(long session, wxWindow* parent, QnTintwellExpertInfo* expertInfo);
    ~TintwellExpertDlg() override;

    // --- Construction and layout (TintwellExpertDlg.cpp) ---

    void CreateUI(long session);
    // The labels and pictures of the colour data kinds the model has, top to bottom.
    void ReadPipelineRows();
    // Makes the row pitch room enough for drop-downs of that height.
    void FitRowPitchTo(int dropDownHeight);
    // The row pictures, each in the middle of its row.
    wxBoxSizer* CreateStaticBitmaps();
    JPUIBase* CreateComboBoxUI(const CStdStr<wchar_t>& key);
    // Whether every option key is one of "True", "False", "ON", "OFF" (true without options).
    bool IsCheckBoxUI(const CStdStr<wchar_t>& key) const;
    void EnableUIs(long session);
    // UI type 2 only: with `record` the items' locks are saved, without they are put back.
    void InitLocks(bool record);
    void RestoreLocks() override;
    bool OnUIEvents(int id) override;

    // --- Option logic (TintwellExpertDlgOptions.cpp) ---

    void UpdateUI(UIBase* changed, bool show) override;
    void SetUISettings() override;
    void SetUIFromControl(UIBase* item);
    // The unknown-setting marker for a null item.
    CStdStr<wchar_t> GetUISetting(UIBase* item) const;
    void ShowUIs(const std::vector<CStdStr<wchar_t>>& keys, bool show);
    bool ControlsHaveUI(const std::vector<KeyValue>& pairs);
    // Disables the item without a selectable option, forces the only one into the model.
    void HandleConstrainedUIs(UIBase* item);
    void UpdateDeviceLink(bool rgb, bool show);
    void ShowDeviceLinkRGBUI();
    void ShowDeviceLinkCMYKUI();
    void UpdateCMYKSimulationMethod();
    // The server's default of the item's key (empty without one), constraints not handled.
    void SetDefaultSetting(UIBase* item);
    void SetServerDefaultSettings();
    void UpdateDynamicOptions();

    // --- State tests of the colour pipeline ---

    bool IsBlackOverprintOn();
    bool IsPureBlackTextGraphicsOn();
    bool IsSpotColorMatchingChecked();
    bool IsRGBResourceNone();
    // 0 for the separation "SEPSIM", else 1 (also without the item).
    int GetRGBSeparationValue();

    // --- The colour pipeline (TintwellExpertDlgPipeline.cpp) ---

    // The first paint's preparation: the pipeline's geometry is computed from the items' places
    // and its fillers are created, the simulation method is settled and both device links are
    // looked up. Nothing after the first call.
    void PrepareArrowMap();
    // The items' places as the geometry reads them.
    TintwellPipeline::ArrowMapInput GetArrowMapInput();
    void CreateArrowMap();
    // What a paint draws on the dialog itself (the fillers paint themselves): the row labels
    // and the pipes by the current option states; the first call prepares the arrow map.
    void PaintPipeline(wxDC& dc);
    void DrawVerticalText(wxDC& dc);
    void DrawPipelines(wxDC& dc);
    void DrawDeviceLinkUI(wxDC& dc, bool rgb, bool cmyk);
    void DrawRGBSeparations(wxDC& dc);
    void DrawCMYKSimSpeedPipe(wxDC& dc);
    void DrawRGBSourceRenderingNone(wxDC& dc);
    void DrawSpotColorMatchingNone(wxDC& dc);
    void DrawPureBlackTextGraphics(wxDC& dc);
    void DrawBlackOverprint(wxDC& dc);
    // The segments of the list with the context's pen; each filler reference shows (with that
    // pen) or hides its filler. A filler reference in the last place is never reached.
    void DrawLines(wxDC& dc, const TintwellPipeline::PointList& list, bool showFillers);
    // The arrowhead each segment's second point names.
    void DrawArrows(wxDC& dc, const TintwellPipeline::PointList& list);
    // Nothing for an index outside the fillers.
    void DrawFiller(wxDC& dc, int index, bool show);
    // In the context's pen colour; nothing for a kind that is no direction.
    static void DrawSolidArrow(wxDC& dc, int x, int y, int direction);
    // The UI font at 10 points.
    static wxFont GetTextFont();

    const TintwellPipeline::ArrowMap& GetArrowMap() const { return m_arrowMap; }
    const std::vector<fillPanel*>& GetFillers() const { return m_fillers; }
    int GetArrowMapBuildCount() const { return m_arrowMapBuilds; }
    const wxString& GetToolTipText() const { return m_toolTipText; }
    const wxRect& GetRGBLinkTextRect() const { return m_rgbLinkTextRect; }

    bool IsArrowMapCreated() const { return m_arrowMapCreated; }
    bool IsDeviceLinkSupported() const { return m_deviceLinkSupported; }
    const CStdStr<wchar_t>& GetRGBDeviceLinkProfile() const { return m_rgbLinkProfile; }
    const CStdStr<wchar_t>& GetCMYKDeviceLinkProfile() const { return m_cmykLinkProfile; }
    const std::vector<CStdStr<wchar_t>>& GetRowLabels() const { return m_rowLabels; }
    int GetRowBitmapHeight() const { return m_rowBitmapHeight; }
    wxStaticText* GetSimulationPlaceHolder() const { return m_simulationPlaceHolder; }

private:
    void OnPaint(wxPaintEvent& event) override;
    // Over a shortened profile name its full name is the tooltip; elsewhere there is none.
    void OnMouseMove(wxMouseEvent& event) override;
    void DrawLinkCaption(wxDC& dc, const wxPoint& at, const CStdStr<wchar_t>& profile,
                         wxRect& nameRect, int charHeight);
    // Hides the list's fillers and draws nothing.
    void HideFillers(wxDC& dc, const TintwellPipeline::PointList& list);
    void DrawPath(wxDC& dc, const TintwellPipeline::PointList& list, const wxColour& colour);
    // The dialog's item of the key (index 0) as an option item; null when there is none.
    JPUIBase* Item(const CStdStr<wchar_t>& key);
    // The item registered, its column's top border given.
    void AddItem(wxBoxSizer* column, JPUIBase* item, int flag, int border);
    // A check box or drop-down list of the key; null for a hidden option.
    JPUIBase* CreateSwitchUI(const CStdStr<wchar_t>& key);
    // Null for a hidden option.
    JPUIBase* CreateOptionUI(const CStdStr<wchar_t>& key);
    wxBoxSizer* CreateSourceColumn();
    wxBoxSizer* CreateProcessingColumn(int& leftBorder, int& rightBorder);
    wxBoxSizer* CreateOutputColumn(int& leftBorder);
    wxSizer* CreateButtons(long session);
    // The radio item's last button stands `width` from the column's left edge.
    void AlignLastRadioButton(JPUIBase* radio, int width);
    JPUIBase* CreateSeparationRadios();
    JPTinwellDlgContainer* Container() const;
    bool IsServerModel() const;

    std::vector<int32_t> m_rowBitmapIds;
    int m_rowBitmapWidth = 0;
    int m_rowBitmapHeight = 0; // the row pitch of the layout, H: the pictures' height or more
    TintwellPipeline::ArrowMap m_arrowMap; // built once, at the first paint
    std::vector<fillPanel*> m_fillers;     // child windows, in the arrow map's order
    fillPanel* m_pureBlackFiller = nullptr;
    fillPanel* m_blackOverprintFiller = nullptr;
    int m_arrowMapBuilds = 0;
    bool m_arrowMapCreated = false;
    bool m_deviceLinkSupported = false;
    CStdStr<wchar_t> m_rgbLinkProfile;  // empty: no RGB device link
    CStdStr<wchar_t> m_cmykLinkProfile; // empty: no CMYK device link
    wxString m_toolTipText;             // the tooltip set now
    wxRect m_rgbLinkTextRect;           // a shortened RGB profile name; empty: none
    wxRect m_cmykLinkTextRect;
    std::vector<int> m_savedLocks;      // per item, in item order (nonzero: locked)
    std::vector<CStdStr<wchar_t>> m_rowLabels;
    QnTintwellExpertInfo* m_pExpertInfo;                 // not owned: the model's
    wxStaticText* m_simulationPlaceHolder = nullptr;     // a child window
};
