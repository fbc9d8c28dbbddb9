#pragma once

#include "JPDlgMixedMedia.h"

#include <memory>

class JPTabPresets;
class JPTabTextContainer;
class JPUITabText;
class wxDC;

// The tab dialog: inserts up to 99 tabs (tab sheets with a printed text) into the selected jobs
// or edits existing tab inserts. It shows the tab presets and the "Tab Properties" box (cut
// count and tab-stock properties) when it has a presets file, the number of tabs, in insert
// mode the tabs-to-insert control with "Insert", the same-attributes box and the tab-text
// table. Nothing reaches the model before OK, which checks every row's page first and writes
// nothing when one is refused. The dialog owns its preset chooser, which works on the tab
// presets file's templates while the session's own templates are set aside. Presets in
// JPDlgMMTabPresets.cpp. GUI thread only.
class JPDlgMMTab : public JPDlgMixedMedia
{
public:
    enum RuleType
    {
        RuleInsertCount = 2, // target: the "Insert" button
        RuleCutCount = 5,    // target: OK
        RuleSameAttributes = 6,
    };

    JPDlgMMTab(long session, wxWindow* parent, JPUIMixedMedia* owner,
               const CStdStr<wchar_t>& presetsFile);
    ~JPDlgMMTab() override;

    // --- JPDlgMixedMedia ---

    void UpdateUI(UIBase* ui, bool userChange) override;
    bool OnDialogClose(int id) override;
    bool OnUIEvents(int id) override;
    void OnCommandEvent(wxCommandEvent& event) override;
    void OnPaint(wxPaintEvent& event) override;
    void SetUISettings() override;
    void CreateUI(long session) override;
    void EnableButtons(UIBase* changed) override;
    bool ValidateSetting() override;
    bool SaveSettings() override;
    void SaveLocation(const wxPoint& pos) override;

    // 0 without a cut-count control.
    int GetNumCuts();
    void SetNumCuts(int cuts);
    bool GetTextAttrSame();
    void SetTextAttrSame(bool same);
    void SetNumberTabToInsert(int tabs);
    void SetTotalTab(int tabs);

    // --- Presets (JPDlgMMTabPresets.cpp) ---

    void LoadTabPresets();
    void OnPresetsSel(int selection);
    void GetTabPreset(std::vector<KeyValue>& list);
    void ApplyPreset();
    void ResetPreset();

    void CreateSettingsUI(long session);
    void CreateTabTextListCtrl(long session);
    JPTabTextContainer* CreateTabTextUI(long session);
    void InsertTabText();
    bool SaveProperties(long session);
    // False, with the range message shown, when the model refused a row.
    bool SaveTabText(long session);
    void DrawTotalTab(wxDC& dc, int tabs);

    JPUITabText* GetTabText() const { return m_pTabText; }
    JPTabPresets* GetPresets() const { return m_pPresets.get(); }
    int GetCutCountId() const { return m_nCutCountId; }
    int GetInsertButtonId() const { return m_nInsertId; }
    int GetSameAttributesId() const { return m_nSameId; }
    bool IsEditMode() const;
    // The tab inserts of the current settings.
    int GetTabCount() const;
    // The painted number of tabs and its place; empty before the first paint.
    const wxString& GetPaintedTotal() const { return m_paintedTotal; }
    const wxPoint& GetPaintedTotalPlace() const { return m_paintedTotalPlace; }

private:
    static wxPoint StoredPlace(long session);
    static CStdStr<wchar_t> Title(JPUIMixedMedia* owner);
    // The first property control's id: the one after the cut-count control's ids.
    int FirstPropertyId();
    void LoadEditedTabs(bool same);
    // Checks every row's page against the jobs' ranges; false after the range message.
    bool ValidateRanges();
    void ShowRangeError(int record);
    void FocusRow(int record);
    bool ValidateItems();

    int m_nCutCountId = -1;
    int m_nInsertId = -1;
    int m_nSameId = -1;
    std::unique_ptr<JPTabPresets> m_pPresets; // null without a presets file
    CStdStr<wchar_t> m_strPresetsFile;
    JPUITabText* m_pTabText = nullptr; // in the dialog's container window
    bool m_bTemplatesSetAside = false;
    wxString m_paintedTotal;
    wxPoint m_paintedTotalPlace;
};
