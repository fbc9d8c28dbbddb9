#pragma once

#include "JPSettingsBackup.h"
#include "UIContainer.h"

#include "CStdString.h"
#include "KeyValue.h"

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

class JPPanelHeader;
class JPUIBase;
class wxScrollWinEvent;

// The scrolled container of the job-option items of one UI session and the hub of the change
// path: a control event of an item becomes a write of the item's value into the job-option
// model; a constrained value opens the constraint dialog, whose OK refreshes every option the
// resolutions touched and whose Cancel shows the model's value again; a value the preferred
// printer cannot take is refused with a notice; a value the model fails to take is shown back
// from the model. It also enables and refreshes its items from the model, adds sub-group
// headers, and backs up, restores and resets settings (JPUIContainerSettings.cpp).
//
// The items are child windows, not owned; an index from option key to item is kept as items are
// added. GUI thread only; the constraint dialog runs a nested modal loop.
class JPUIContainer : public UIContainer
{
    wxDECLARE_CLASS(JPUIContainer);

public:
    JPUIContainer(long session, wxWindow* parent, const CStdStr<wchar_t>& name = CStdStr<wchar_t>(),
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  int style = 0);

    // --- UIContainer ---

    bool OnUIEvents(int id) override;
    void OnMouseMove(wxMouseEvent& event) override;
    // The window just below the nearest feature panel on the way up; this container when it
    // lies in no feature panel.
    wxWindow* GetControlContainer() override;
    using UIContainer::GetUIBaseFromKeyword;

    // --- Overridable (behaviour of this class in brackets) ---

    // [the first item that holds the key; null when none]
    virtual JPUIBase* GetUIBaseFromKeyword(const CStdStr<wchar_t>& key);
    virtual bool SetControlFromUI(int id);
    // [the item of the key shows the model's value unless it is the source]
    virtual void UpdateUIFromControl(const CStdStr<wchar_t>& key, wxWindow* source);
    // [enables the item of the key as far as the model allows; false when none holds the key]
    virtual bool EnableControlUI(const CStdStr<wchar_t>& key);
    virtual void SetUISettings();         // [every item shows the model's value]
    virtual void UpdateUIs();             // [icons, then the update rules of every item]
    virtual void EnableUIs(bool enable);  // [EnableUI of every item]
    virtual bool SubGroupHasBorder();     // [false]
    virtual bool HasUI(wxWindow* window); // [the window is one of the items]
    virtual bool IsEmpty();
    virtual bool IsOpen();
    virtual void OnLButtonUp(wxMouseEvent& event); // [passed on]
    // [appends every item's keys in item order]
    virtual void GetUIControlKeys(std::vector<CStdStr<wchar_t>>& keys, bool extended);
    virtual void ResetUIUnit();  // [margin items (UI type 20) take the model's default unit]
    virtual KeyValue GetGroup(); // [empty key and name]
    // Scrolls `view`, a scrolled window above this container, so that the container shows.
    virtual void SetUIVisible(wxWindow* view);
    virtual CStdStr<wchar_t> GetGroupName();                 // [the sub-header's title]
    virtual bool HasMixedMediaUI() const;                    // [false]
    virtual void BackupSetting(const CStdStr<wchar_t>& key); // [nothing]
    // A sub-group header with an open/close arrow in the state `open`, appended to the layout
    // sizer; not stored as this container's sub-header.
    virtual JPPanelHeader* AddSubHeader(const CStdStr<wchar_t>& title, bool open,
                                        const wxBitmapBundle& bitmap);
    virtual wxSizer* GetLayoutSizer(); // [the window's sizer]
    // [false] True when the container resolved a constrained change of the item itself.
    virtual bool HandleSpecialConstraint(JPUIBase* item);
    virtual void ResetUIOptions(const CStdStr<wchar_t>& key); // [the item re-reads its options]

    // --- The change path ---

    // Writes the item's shown value (or `value`) into the model; true when the change stands.
    // False for a null item and for an item that writes its own widgets.
    bool SetControlFromUI(JPUIBase* item);
    bool SetControlSetting(JPUIBase* item, const CStdStr<wchar_t>& value);
    // The model's answer to a change of the item: true when the change stands.
    bool HandleConstraint(JPUIBase* item, long result);
    // The constraint dialog for the item's change; on Cancel the item shows the model's value.
    bool OpenConstraintDlg(JPUIBase* item, bool attach);
    // The constraint dialog with OK applying the resolutions, which are then refreshed
    // everywhere; with `attach` the dialog registers its items with this container.
    bool OpenConstraintDlg(long session, wxWindow* parent, bool attach);
    // The constraint dialog for one job without applying: on OK the resolved pairs are appended
    // to `resolved` for the caller to apply.
    bool OpenJobConstraintDlg(long session, wxWindow* parent, int job,
                              std::vector<KeyValue>& resolved);
    // Refreshes every window that shows the keys: the window's controls, the dependent options,
    // the job overview and the preset choice.
    void UpdateControls(long session, const std::vector<CStdStr<wchar_t>>& keys);
    // The item of the key gets the options; the same position stays selected.
    void UpdateUIOptions(const CStdStr<wchar_t>& key, const std::vector<CStdStr<wchar_t>>& options);
    // Enabling is limited by the model's enabled flag of the option.
    void EnableUI(JPUIBase* item, bool enable);
    void EnableUI(const CStdStr<wchar_t>& key, bool enable);
    void SetInsideDialog(bool inDialog);
    // Sets the pairs as the job's values in order; the model's answers are not examined.
    void SetJobControlSettings(long session, int job, const std::vector<KeyValue>& pairs);
    // Flips the open state; the new state.
    bool ToggleUI();
    // Both sizers get the larger of their minimum widths (heights).
    static void SetSameWidth(wxSizer* a, wxSizer* b);
    static void SetSameHeight(wxSizer* a, wxSizer* b);
    void OnScroll(wxScrollWinEvent& event);

    // --- Settings backup, restore and reset (JPUIContainerSettings.cpp) ---

    // Adds the key's values, one per selected job or the current setting, unless it is empty or
    // already backed up.
    static void BackupSetting(long session, const CStdStr<wchar_t>& key, JPSettingsBackup& backup);
    // BackupSetting for the key of every item with a UI type.
    void BackupSettings(long session, JPSettingsBackup& backup);
    static void GetBackupKeys(std::vector<CStdStr<wchar_t>>& keys, const JPSettingsBackup& backup);
    // Adds the entries of `from` whose keys `to` lacks.
    static void UpdateBackupSettings(const JPSettingsBackup& from, JPSettingsBackup& to);
    // Puts the backed-up values back with their constraints unenforced; false when a constraint
    // dialog was cancelled (the later keys then stay). Every backed-up key is reloaded and
    // refreshed in any case.
    bool RestoreControlsSettings(long session, const JPSettingsBackup& backup);
    // The writing part of RestoreControlsSettings without a window: a conflict is answered by
    // `resolve` (false stops the restore and is the result); the keys are reloaded, nothing is
    // refreshed.
    static bool WriteBackupSettings(long session, const JPSettingsBackup& backup,
                                    const std::function<bool()>& resolve);
    // Each key takes its PPD default; nothing is refreshed.
    void RestorePPDDefaults(const std::vector<CStdStr<wchar_t>>& keys);
    static void RestorePPDDefaults(long session, const std::vector<CStdStr<wchar_t>>& keys);
    // The job's value of the key becomes the job's default; the model's answer.
    long RestoreControlDefaultSetting(long session, const CStdStr<wchar_t>& key, int job);
    // The job's mixed media back to its defaults; false when a constraint dialog was cancelled.
    bool RestoreMixedMediaDefaultSettings(long session, int job,
                                          std::vector<CStdStr<wchar_t>>& changed);
    // The keys of one job back to the job's defaults, conflicts through the job's constraint
    // dialog; the keys the resolutions changed are appended to `changed`. False, with the job's
    // earlier values back, when a dialog was cancelled.
    bool RestoreControlDefaultSettings(long session, const std::vector<CStdStr<wchar_t>>& keys,
                                       int job, std::vector<CStdStr<wchar_t>>& changed);
    // Resets the keys for every selected job; the keys resolutions changed are appended.
    void ResetJobsControlSettings(long session, std::vector<CStdStr<wchar_t>>& keys, bool update);
    // Resets this container's options, with the keys that go with them, for every selected job.
    void ResetJobsSettings(long session, bool update);

    long GetSession() const { return m_nSession; }
    JPPanelHeader* GetSubHeader() const { return m_pSubHeader; }
    void SetSubHeader(JPPanelHeader* header) { m_pSubHeader = header; }

protected:
    // Every item, as JPUIBase where it is one, taken when a walk starts.
    std::vector<JPUIBase*> Items() const;
    // The item shows the model's value again, unless `source` is the window that changed it.
    void RefreshItem(JPUIBase* item, wxWindow* source);

    JPPanelHeader* m_pSubHeader = nullptr; // not owned: a child window of the feature panel
    bool m_bOpen = true;
    long m_nSession;

private:
    void OnLeftUp(wxMouseEvent& event);
    static void SetSameMinimum(wxSizer* a, wxSizer* b, int orientation);
    void IndexNewItems();
    // The values of the key that a backup holds for the session's selection now.
    static std::vector<CStdStr<wchar_t>> CurrentValues(long session, const CStdStr<wchar_t>& key);
    static bool RestoreBackedUpKey(long session, const std::vector<int32_t>& jobs,
                                   const CStdStr<wchar_t>& key,
                                   const std::vector<CStdStr<wchar_t>>& values,
                                   const std::function<bool()>& resolve);
    bool UndoJobReset(long session, int job, const std::vector<KeyValue>& undo);

    std::unordered_map<std::wstring, JPUIBase*> m_itemsByKey; // first item of each key
    std::size_t m_indexedCount = 0;                           // items m_itemsByKey has seen
};
