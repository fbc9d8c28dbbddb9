#pragma once

#include "JPGroupControls.h"

#include "CStdString.h"

#include <vector>

class JPWMPreview;
class QnWatermark;
class wxBoxSizer;
class wxSizeEvent;

// The controls of the watermark options: the list of the printer's watermarks ("None" first),
// Edit, New and Delete buttons that change the model's watermark definitions through the
// watermark dialog, the "First Page Only" and "Transparent" boxes, which show and set the
// selected watermark's flags, and a small preview of the selected watermark on the job's paper.
// The stamping panel holds it directly, any other panel as its "FPWatermark" sub-group.
//
// The buttons and the preview are child windows; the watermarks belong to the model.
// GUI thread only.
class JPStampingControls : public JPGroupControls
{
public:
    JPStampingControls(long session, wxWindow* parent, const KeyValue& group);
    ~JPStampingControls() override;

    void UpdateUI(UIBase* changed, bool fromUI) override;
    bool OnUIEvents(int id) override;
    void UpdateUIs() override;
    void AddControls(const std::vector<CStdStr<wchar_t>>& keys) override;

    void AddeWatermarkControls(const std::vector<CStdStr<wchar_t>>& keys);
    wxBoxSizer* CreateWatermarkButtons(wxWindow* parent);
    // The list's selection: 0 "None", i watermark i; -1 without the list.
    int GetWatermarkSelection();
    void UpdateWatermarkUIs();
    void AddWatermark();
    void EditWatermark();
    void DeleteWatermark();
    void AddWatermarkEntry(const CStdStr<wchar_t>& text);
    void SetWatermarkEntry(const CStdStr<wchar_t>& text, int index);
    void DeleteWatermarkEntry(int index);

    JPWMPreview* GetPreview() const { return m_pPreview; }
    int GetNewId() const { return m_iNewId; }
    int GetEditId() const { return m_iEditId; }
    int GetDeleteId() const { return m_iDeleteId; }

private:
    // Writes the item's value to the jobs without the constraint dialog; a refused value is
    // replaced by the model's.
    void WriteToJobs(JPUIBase* item);
    // A check box shows the watermark's flag and writes it to the jobs.
    void ShowFlag(const wchar_t* key, const QnWatermark* watermark, bool flag);
    // The list shows the model's watermark entries again (a list without the combo-box widget).
    void ReloadList(JPUIBase* list);
    void RefreshPreviewPaper();
    // The preview box: 256 pixels wide with the proportions of the largest custom page.
    wxSize PreviewSize() const;
    // The page that scrolls the controls into sight (the outermost scrolled window below the
    // top-level one) is watched: each of its sizes keeps the whole preview in its view.
    void WatchView();
    void OnViewSize(wxSizeEvent& event);
    // The preview as tall as the view leaves below its top (unscrolled), with the proportions
    // of the preview box; never taller than that box, never lower than SmallestPreviewPx.
    void FitPreviewToView();

    JPWMPreview* m_pPreview = nullptr; // child window
    wxSize m_fullPreviewSize;          // PreviewSize() when built
    wxWindow* m_view = nullptr;        // an ancestor; watched while this lives
    int m_iNewId = -1;
    int m_iEditId = -1;
    int m_iDeleteId = -1;
};

// Registers the watermark sub-group's builder with the feature panels (JPGroupControls): the
// watermark controls of the sub-group's keys, none when it has no options. Called once per
// program before any window is made, as RegisterMixedMediaSubGroup is.
void RegisterWatermarkSubGroup();
