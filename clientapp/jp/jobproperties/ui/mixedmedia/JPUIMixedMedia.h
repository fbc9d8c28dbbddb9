#pragma once

#include "JPPopupEditor.h"
#include "JPUIContainer.h"
#include "MixedMediaRows.h"
#include "UIUpdateInfo.h"

#include "MMSettingData.h"
#include "QnMMRange.h"
#include "QnMMSetting.h"

#include "CStdString.h"
#include "KeyValue.h"

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/timer.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class JPUIBaseControl;
class JPUIMixedMediaListCtl;
class QnControlInfo;
class QnMixedMediaInfo;
class wxDialog;
class wxPanel;

// The mixed-media control: the definitions of the selected jobs (covers, page or sheet ranges,
// blank inserts, tab inserts) in a list under show-filter check boxes, the chapter start pages
// and the finishing-subset flag, one button per kind of new definition and the edit and delete
// buttons. It owns no definitions: it turns what the user does into calls on the session's
// mixed-media model and keeps the list in step with the model. In sheet mode (every selected job
// imposed) only sheet ranges can be defined. In simple-UI mode (the details panel's drop-down
// editor) it shares its show filter, column widths and tab fonts with the main window's control.
// The display texts of mixed-media settings are answered here too (JPUIMixedMediaRows.cpp).
//
// Child windows belong to the control; the model belongs to the session, which outlives it. The
// selection timer is owned. GUI thread only; dialogs and message boxes run nested modal loops.
class JPUIMixedMedia : public JPUIContainer, public JPPopupEditor
{
public:
    // Update rules of the control's items.
    enum RuleType
    {
        RuleChapters = 12,
        RuleListSelection = 13,
        RuleListDelete = 14,
        RuleShowAll = 15,
        RuleShowCovers = 17,
        RuleShowRanges = 18,
        RuleShowBlanks = 19,
        RuleShowTabs = 20,
    };
    static constexpr int MaxTabs = 99;
    static constexpr int SelectionSettleMs = 250;

    // `standalone`: the control is the whole content of the mixed-media job window.
    JPUIMixedMedia(long session, wxWindow* parent, const CStdStr<wchar_t>& key, bool standalone);
    ~JPUIMixedMedia() override;

    // --- JPUIContainer ---

    void UpdateUI(UIBase* item, bool changed) override;
    bool OnUIEvents(int id) override;
    wxWindow* GetControlContainer() override; // the parent window
    void UpdateUIFromControl(const CStdStr<wchar_t>& key, wxWindow* source) override;
    void SetUISettings() override;
    void UpdateUIs() override;
    void EnableUIs(bool enable) override;
    void GetUIControlKeys(std::vector<CStdStr<wchar_t>>& keys, bool extended) override; // none
    KeyValue GetGroup() override;

    // --- Hosts ---

    // The drop-down editor keeps the mixed media (and the lock) as they were when it opened, and
    // puts them back when it closes without OK.
    void BackupSettings() override;
    void RestoreSettings() override;
    // The main window's control takes this control's column widths and tab fonts.
    void UpdateMainUI() override;
    // The lock icon of "*QnMMInUse", a child of `parent`; stored and returned.
    JPUIBaseControl* CreateLockUI(wxWindow* parent);
    // The list's column widths into the UI state (not in simple-UI mode).
    void SaveListCtrlHeaderWidths();
    // Selects the row of the setting and scrolls to it; nothing when the filter hides it.
    void EnsureVisible(int settingIndex);
    // Opens the edit dialog of the setting; false when none opened.
    bool EditSetting(int settingIndex, wxWindow* parent);

    // --- Display texts (JPUIMixedMediaRows.cpp) ---

    CStdStr<wchar_t> GetDescription(enumMMSettingType kind, const CStdStr<wchar_t>& range) const;
    // Always 0.
    int32_t GetMixedMediaValueName(long session, const CStdStr<wchar_t>& key,
                                   const CStdStr<wchar_t>& value, CStdStr<wchar_t>& text) const;
    // 0, or kModelResultFailed (text untouched) for a key that is no mixed-media key.
    int32_t GetMixedMediaUIName(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& text) const;
    void GetPageRangeErrorMessage(const ERR_RANGECODE& code, wxString& text) const;
    // "Description", then the property keys of every kind (display names with `display`).
    wxArrayString GetListCtrlHeaders(int showBits, bool display) const;
    // The cells of the row's definition under the key columns; false when there is none.
    bool GetListCtrlSetting(int row, const wxArrayString& keys, wxArrayString& cells) const;
    void MakeListCtrlSetting(const wxArrayString& keys, const std::vector<KeyValue>& properties,
                             wxArrayString& cells) const;

    // --- Edit dialogs ---

    // Switches mixed media on when needed and asks about a conflict; false: do not store.
    bool CheckConstraint(const enumMMSettingType& kind);
    void InsertListSetting(int settingIndex, int row);
    void UpdateListSetting(int settingIndex);
    void UpdateSettingChange(bool modelChanged);
    void SetSelections(const std::vector<int>& rows, bool ensureVisible);
    void DeleteListCoverSettings();
    void AddListCoverSettings();
    void UpdateTabs(int newCount, bool refreshAll);
    void InitTabFonts();
    bool GetProperties(enumMMSettingType kind, std::vector<CStdStr<wchar_t>>& keys) const;
    int32_t GetConstraintFreeOptionNames(enumMMSettingType kind, const CStdStr<wchar_t>& key,
                                         std::vector<CStdStr<wchar_t>>& names) const;
    // Runs the dialog of the kind; false when none could be made.
    bool HandleButtons(enumMMSettingType kind, wxWindow* parent);

    // --- Rows and selection ---

    int ConvertSettingIndex(int settingIndex) const;
    int ConvertUIIndex(int row) const;
    // Whether the edit button applies to the selection; remembers it as the last selection.
    bool IsEditable();
    void OnTimer(wxTimerEvent& event);

    // --- State the dialogs and tests read ---

    QnMixedMediaInfo* GetMixedMediaInfo() const { return m_pMixedMedia; }
    JPUIMixedMediaListCtl* GetList() const { return m_pList; }
    wxPanel* GetButtonPanel() const { return m_pButtonPanel; }
    JPUIBaseControl* GetLockControl() const { return m_pLockControl; }
    int GetShowBits() const { return m_nShowBits; }
    bool IsEditing() const { return m_bEditing; }
    void SetEditing(bool editing) { m_bEditing = editing; }
    bool IsDialogOn() const override { return m_bDialogOn; }
    wxWindow* GetEditorWindow() override { return this; }
    const std::vector<int>& GetEditIndexes() const { return m_editIndexes; }
    const std::vector<CStdStr<wchar_t>>& GetTabFontNames() const { return m_tabFontNames; }
    const std::vector<CStdStr<wchar_t>>& GetTabFontSizes() const { return m_tabFontSizes; }
    int GetChapterId() const { return m_nChapterId; }
    // The window id of the button that makes definitions of the kind (1 to 4, 6), of the edit
    // button for kind 0 and of the delete button for -1; -1 when it was not created.
    int GetButtonId(int kind) const;

protected:
    // The edit dialog of the kind over `parent`, with this control as its owner; null when the
    // kind has none.
    virtual std::unique_ptr<wxDialog> GetDlgPtr(enumMMSettingType kind, wxWindow* parent);

private:
    // The mixed media of the current settings and every selected job, as they were.
    using Snapshot = std::vector<std::pair<int32_t, MMSettingData>>;

    // --- Building (JPUIMixedMedia.cpp) ---
    void InitUI();
    void CreateUI();
    void CreateHeader(wxSizer* sizer);
    void CreateChapterUI(wxSizer* sizer);
    void CreateShowCheckBoxes(wxSizer* sizer);
    void CreateMixedMediaUI(wxSizer* sizer);
    void CreateButtons(wxSizer* sizer);
    int AddButton(wxSizer* row, const wxString& label, bool enabled);
    wxArrayInt GetInitListCtrlInfo();
    wxArrayInt GetDefaultListCtrlHeaderWidths() const;

    // --- Events, rules and enabling (JPUIMixedMedia.cpp) ---
    bool IsButton(int id) const;
    enumMMSettingType GetSettingType(int buttonId) const;
    bool OnButtonEvent(int id);
    int SetPreType(enumMMSettingType kind);
    bool OpenConstraintDialog();
    void ApplyShowRule(UIBase* item, const UIUpdateInfo& rule, bool changed);
    void ShowAll(const wxArrayInt& ids);
    void SetListCtrlShows();
    void SetConfig(int rule, bool checked);
    void EnableEditButtons();
    void EnableMMUIs(bool enable);
    void EnableChapters(bool enable);
    void EnableBooklet(bool booklet);
    void EnableButton(int id, bool enable);
    void UpdateDrawText();
    void StartTimer();
    void StopTimer();
    bool SelChanged() const;

    // --- Rows, deleting, chapters and sharing (JPUIMixedMediaRows.cpp) ---
    void CreateListCtrlSettings();
    void SetEditIndex(int settingIndex);
    void DeleteSelectedSettings();
    void SaveChapter();
    void SaveFinishingSet();
    Snapshot TakeSnapshot() const;
    void RestoreSnapshot(const Snapshot& snapshot);
    JPUIMixedMedia* MainControl() const;

    // --- Session ---
    bool IsSimpleUI() const;
    bool IsSheetMode() const;
    bool IsBookletLocked() const;
    QnControlInfo& Model() const;
    MMSettingData* CurrentSettings() const;
    enumMMSettingType KindAt(int settingIndex) const;
    std::vector<int> SelectedRows() const;

    QnMixedMediaInfo* m_pMixedMedia = nullptr;    // not owned: the session's model holds it
    JPUIMixedMediaListCtl* m_pList = nullptr;     // child window
    wxPanel* m_pButtonPanel = nullptr;            // child window
    JPUIBaseControl* m_pLockControl = nullptr;    // child window of this control or a header
    bool m_bSavedLock = false;
    int m_nChapterId = -1;                        // the finishing-subset box has this id + 1
    int m_nCoverId = -1;
    int m_nRangeId = -1;
    int m_nTabId = -1;
    int m_nInsertId = -1;
    int m_nEditId = -1;
    int m_nDeleteId = -1;
    int m_nShowBits = MixedMediaRows::ShowAll;
    bool m_bEditing = false;
    bool m_bStandalone;
    bool m_bDialogOn = false;
    bool m_bUpdating = false; // the control writes its chapter controls: not the user's edits
    std::vector<CStdStr<wchar_t>> m_tabFontNames;
    std::vector<CStdStr<wchar_t>> m_tabFontSizes;
    std::vector<int> m_editIndexes;
    std::vector<int> m_lastSelection;
    std::optional<Snapshot> m_beforeChange; // taken before a change that may need mixed media
    std::unique_ptr<wxTimer> m_pTimer;
};

// Registers the mixed-media control with the layers below it: its maker for the feature panels
// (JPGroupControls) and the drop-down chooser (JPUIPopup), and the sub-group's builder, which in
// the lock-editing window (UI type 2) puts the control's lock at the right end of the
// sub-group's header. Called once per program before any window is made: by the module where it
// installs the window layer's factories, and by the UI test harness.
void RegisterMixedMediaSubGroup();
