#pragma once

#include "JPSettingsBackup.h"
#include "UIDlgContainer.h"

#include "CStdString.h"
#include "KeyValue.h"

#include <vector>

class JPUIBase;
class JPUIContainer;
class QnControlInfo;

// The base of the module's modal job dialogs. It holds a hidden job-option container with the
// controls a subclass builds, and a backup of every setting the dialog may change, taken once per
// key before the first change: Cancel writes the backup back, OK validates the controls and
// refreshes the window's controls of the backed-up keys. A constraint dialog opened inside hands
// its backup over (UpdateBackupSettings), so that Cancel undoes its resolutions too. It also
// applies paper-catalog entries to its controls and moves them to and from key/value lists.
//
// Built on the opener's stack for one modal run; the controls are child windows. GUI thread only.
class JPDlgContainer : public UIDlgContainer, public JPSettingsBackupOwner
{
public:
    JPDlgContainer(long session, wxWindow* parent, const CStdStr<wchar_t>& title,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   int style = wxDEFAULT_DIALOG_STYLE);

    // --- UIDlgContainer ---

    // Validates on OK (false keeps the dialog open) and refreshes the backed-up keys; any other
    // id restores the backup. The modal run ends with the id.
    bool OnDialogClose(int id) override;
    bool OnUIEvents(int id) override;
    // A paper-catalog selector's entry is checked and applied first; OK and Cancel also reach
    // the toolkit's own handling.
    void OnCommandEvent(wxCommandEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;

    // --- Overridable (behaviour of this class in brackets) ---

    virtual void UpdateUIs();    // [the update rules of every control, then its icons]
    virtual void SetUISettings(); // [every control shows the model's value]
    virtual void SetControlFromUI(int id);
    // [the model's conversion for every job] The model's result.
    virtual long DisplayStringToOptionKey(const CStdStr<wchar_t>& key,
                                          const CStdStr<wchar_t>& text,
                                          CStdStr<wchar_t>& optionKey);
    virtual long OptionKeyToDisplayString(const CStdStr<wchar_t>& key,
                                          const CStdStr<wchar_t>& optionKey,
                                          CStdStr<wchar_t>& text);
    // [applies the entry's settings to the dialog's controls; `ui` is not used]
    virtual void PopulatePaperCatalog(long session, const CStdStr<wchar_t>& mediaId, JPUIBase* ui);
    virtual int GetUIGroupNum(JPUIBase* ui); // [0]
    virtual void RestoreLocks();             // [nothing]

    // --- The backup ---

    // Nothing for an empty key or one already backed up.
    void BackupSetting(const CStdStr<wchar_t>& key);
    // BackupSetting for the key of every control with a UI type.
    void BackupSettings();
    void UpdateBackupSettings(const JPSettingsBackup& backup) override;
    void GetBackupKeys(std::vector<CStdStr<wchar_t>>& keys) const;
    const JPSettingsBackup& GetBackupSettings() const { return m_backup; }
    // Writes the backup back and refreshes its keys; false when a constraint dialog on the way
    // was cancelled.
    bool RestoreSettings();

    // --- Paper catalog and key/value lists (JPDlgContainerSettings.cpp) ---

    // Whether the entry can be applied without changing a disabled control to another value;
    // the blocking controls are appended as (key, control's name).
    bool CanPaperCatalogPopulated(const CStdStr<wchar_t>& mediaId, std::vector<KeyValue>& blockers,
                                  int index);
    // Appends the control's setting: two pairs for a custom page or print size, else one.
    void SetSettingsFromUI(std::vector<KeyValue>& pairs, JPUIBase* ui);
    // Shows the pairs' value of the control's key; a value the control lacks selects its first
    // item.
    void SetUIFromSettings(const std::vector<KeyValue>& pairs, JPUIBase* ui);

    long GetSession() const { return m_nSession; }
    JPUIContainer* GetJobContainer() const;

protected:
    // The session's model; null once the session is gone.
    QnControlInfo* Model() const;

    long m_nSession;
    JPSettingsBackup m_backup; // first values of each key the dialog changed
};
