#pragma once

#include "DetailsRules.h"
#include "JPGroupControls.h"

#include "CStdString.h"
#include "KeyValue.h"

#include <vector>

class JPDlgPopupSummary;
class JPSummaryUI;
class wxMouseEvent;
class wxSizeEvent;

// The control container of the details panel: one summary list (JPSummaryUI) of every other
// option group of the window, one column per job, whose editable cells open an in-place editor
// for that job alone (or the expert colour dialog) and refresh what depends on the change. The
// rules that need no window are DetailsRules; this class feeds the list and runs the edits.
//
// The summary list is a child window made by CreateSummaryUI; until then every refresh does
// nothing. GUI thread only.
class JPDetailsControls : public JPGroupControls, private DetailsWindow
{
public:
    // The model's code of an edit's OK and Cancel.
    static constexpr int EditOk = 5100;
    static constexpr int EditCancel = 5101;
    // The summary list starts this far below the container's top.
    static constexpr int TopGapPx = 14;

    JPDetailsControls(long session, wxWindow* parent, const KeyValue& group);
    ~JPDetailsControls() override;

    // --- JPUIContainer ---

    // The key's cells in the column of the edited job (every column when none is).
    void UpdateUIFromControl(const CStdStr<wchar_t>& key, wxWindow* source) override;
    void SetUISettings() override; // as UpdateUISettings
    void UpdateUIs() override;     // column images, then the list fills the container
    bool IsEmpty() override;       // false
    void UpdateUISettings() override;

    // --- Building and refreshing the list ---

    // The list of the window's groups and the session's jobs; once, when the window sets its jobs.
    void CreateSummaryUI();
    // The rows of the basic group (group 0) are read again, with every job's cells.
    void UpdateBasicGroup();
    void UpdateUIFromControlKey(const CStdStr<wchar_t>& key, int job);
    void UpdateUIFromKeys(const std::vector<CStdStr<wchar_t>>& keys, int job);
    void UpdateJobControl(int job, const CStdStr<wchar_t>& key);
    // The job's permissions of every row, then the arrows are drawn again.
    void UpdateAllowEdit(int job);
    // The job's permissions of the rows that depend on the key.
    void UpdateAllowEdit(const CStdStr<wchar_t>& key, int job);
    // A key whose cells are read again when the current edit ends.
    void AddUpdateKey(const CStdStr<wchar_t>& key);
    void SetIcons(int column);
    // The column's header image marks a job that must be processed again.
    void SetRerip(int column);

    // --- In-place editing ---

    // Edits one cell: the expert colour dialog for an expert colour option, else the popup.
    void PopupEdit(int row, int column);
    // Loads the column's job for an edit; false for a column without a job.
    bool SetJobSelected(int column);
    // Applies (OK) or drops the popup's edit, refreshes, and puts the model's selection back.
    void EndPopup(int result, JPDlgPopupSummary* dialog);
    void UpdateTintwellExpertSettings(int job);
    // The option key of a list row; empty for a group header or no row.
    CStdStr<wchar_t> GetControlKeyword(int row) const;

    // --- What the window and tests read ---

    int32_t GetJobControlUISetting(int32_t job, const CStdStr<wchar_t>& key,
                                   CStdStr<wchar_t>& text) const;
    int GetJobIndex() const { return m_rules.GetJobIndex(); }
    void SetJobIndex(int choice) { m_rules.SetJobIndex(choice); }
    void ResetJobIndex(int choice) { m_rules.ResetJobIndex(choice); }
    // The list's first visible row is noted when the window leaves the panel and made the
    // first again when it comes back.
    void SaveScrollRow();
    void RestoreScrollRow();
    JPSummaryUI* GetSummaryUI() const { return m_pSummaryUI; }
    const std::vector<CStdStr<wchar_t>>& GetUpdateKeys() const { return m_UpdateKeys; }

private:
    // DetailsWindow, through the main window.
    bool HasFrame() const override;
    void GetUIGroups(std::vector<KeyValue>& groups) override;
    int32_t GetControlUIName(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& name) override;
    std::optional<CStdStr<wchar_t>> GetBookletName(int32_t job) override;
    std::optional<CStdStr<wchar_t>> GetMarginText(const CStdStr<wchar_t>& key,
                                                  const CStdStr<wchar_t>& value) override;
    int32_t OptionKeyToDisplayStringUIFormat(const CStdStr<wchar_t>& key,
                                             const CStdStr<wchar_t>& value, CStdStr<wchar_t>& text,
                                             int32_t job) override;
    void LoadSelectedJobs() override;
    void RefreshCell(const CStdStr<wchar_t>& key, int32_t job) override;

    void AddGroupHeaders(const std::vector<KeyValue>& groups);
    void AddSettings(const std::vector<KeyValue>& groups);
    void UpdateJobSettings(int job, const std::vector<KeyValue>& groups, bool replace);
    void UpdateGroupJobSettings(const CStdStr<wchar_t>& group, int index, int job, bool replace);
    // The window refreshes the key's controls and applies its update rules.
    void RefreshEverywhere(const CStdStr<wchar_t>& key);
    void EditInPopup(int row, int column, const CStdStr<wchar_t>& key);
    void EditExpertColor(int column);
    void PlaceSummary(int width, int height);
    void OnSize(wxSizeEvent& event);
    void OnLButtonDown(wxMouseEvent& event);

    DetailsRules m_rules;
    JPSummaryUI* m_pSummaryUI = nullptr;        // child window; null until CreateSummaryUI
    std::vector<CStdStr<wchar_t>> m_UpdateKeys; // refreshed when the current edit ends
    int m_nScrollRow = 0;                       // the list's first visible row when left
};
