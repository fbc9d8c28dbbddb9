/*
 * Runs a modal job dialog around a hidden job-option container. Commands enter through
 * OnCommandEvent and pass to OnUIEvents, which either closes the dialog or runs the update rules
 * of the control concerned. Closing depends on m_backup: OK refreshes the controls of its keys,
 * while any other id writes its values back, so a setting has to be backed up before it is
 * changed. The session is looked up by its number at each use, and the helpers cope with a missing
 * model or container.
 */
#include "JPDlgContainer.h"

#include "DialogItemRoles.h"
#include "JPUIBase.h"
#include "JPUIConfig.h"
#include "JPUIContainer.h"

#include "JPCtrlData.h"
#include "JPUIControlType.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnModelResult.h"

JPDlgContainer::JPDlgContainer(long session, wxWindow* parent, const CStdStr<wchar_t>& title,
                               const wxPoint& pos, const wxSize& size, int style)
    : UIDlgContainer(parent, title, pos, size, style), m_nSession(session)
{
    // The container is a child window of the dialog, so wxWidgets deletes it together with the
    // dialog.
    auto* container = new JPUIContainer(session, this);
    container->Hide();
    SetContainer(container);
    CentreOnParent();
}

QnControlInfo* JPDlgContainer::Model() const
{
    const JPUISession* session = GetControlData(static_cast<int32_t>(m_nSession));
    return session != nullptr ? session->GetControlInfo() : nullptr;
}

JPUIContainer* JPDlgContainer::GetJobContainer() const
{
    // Null when the current container is of another kind; callers check before use.
    return dynamic_cast<JPUIContainer*>(m_pContainer);
}

// --- UIDlgContainer ---

bool JPDlgContainer::OnDialogClose(int id)
{
    if (id == wxID_OK) {
        // Refused values leave before EndModal, so the dialog stays open and its backup is still
        // there for a later Cancel.
        if (m_pContainer != nullptr && !m_pContainer->ValidateSettings())
            return false;
        std::vector<CStdStr<wchar_t>> keys;
        GetBackupKeys(keys);
        if (JPUIContainer* container = GetJobContainer())
            container->UpdateControls(m_nSession, keys);
        EndModal(id);
        return true;
    }
    // A cancelled constraint dialog on the way stops the restore; the dialog still closes with
    // the id, and the keys after it keep the dialog's values.
    RestoreSettings();
    // Runs after the settings are back, and also when RestoreSettings was stopped halfway.
    RestoreLocks();
    EndModal(id);
    return true;
}

bool JPDlgContainer::OnUIEvents(int id)
{
    // An Escape that the base class takes neither closes the dialog here nor runs update rules.
    if (UIDlgContainer::OnEscapeKey(id))
        return false;
    if (id == wxID_OK || id == wxID_CANCEL)
        return OnDialogClose(id);
    const bool handled = UIDlgContainer::OnUIEvents(id);
    // The update rules run after the base class has handled the event, whatever it returned.
    UpdateUI(GetUIBaseFromUIId(id), true);
    return handled;
}

void JPDlgContainer::OnCommandEvent(wxCommandEvent& event)
{
    const int id = event.GetId();
    // Ids that wxWidgets hands out by itself are negative, so such controls skip the catalog
    // check.
    if (id > 0) {
        auto* item = dynamic_cast<JPUIBase*>(GetUIBaseFromUIId(id));
        // The role is a separate base next to the item base, hence the cast across. A null item
        // gives a null selector, which keeps the test below from using the item.
        auto* selector = dynamic_cast<PaperCatalogRole*>(item);
        if (selector != nullptr && item->GetUIType() == JPUIControlType::PaperCatalog) {
            if (!selector->CanBePopulated()) {
                // A refused entry falls back to the first item, and the return keeps the update
                // rules from running for it.
                item->SetUISelection(0L);
                return;
            }
            selector->PopulateCatalogEntry();
        }
    }
    // If validation refused OK, the event is not skipped; otherwise wxDialog's own button handling
    // could still close the dialog.
    if (OnUIEvents(id) && (id == wxID_OK || id == wxID_CANCEL))
        event.Skip();
}

void JPDlgContainer::OnMouseMove(wxMouseEvent& event)
{
    event.Skip();
    const JPUIConfig* config = GetJPUIConfig(m_nSession);
    if (config != nullptr && config->m_bDisabledTips && m_pContainer != nullptr)
        m_pContainer->SetDisabledToolTip(this, event.GetPosition());
}

// --- Overridable ---

void JPDlgContainer::UpdateUIs()
{
    for (int i = 0; i < GetUISize(); ++i) {
        UIBase* ui = GetUI(i);
        UpdateUI(ui, false);
        // Items that are not job-option controls get their update rules but have no icons to show.
        if (auto* item = dynamic_cast<JPUIBase*>(ui))
            item->DisplayIcons();
    }
}

void JPDlgContainer::SetUISettings()
{
    if (JPUIContainer* container = GetJobContainer())
        container->SetUISettings();
}

void JPDlgContainer::SetControlFromUI(int id)
{
    if (JPUIContainer* container = GetJobContainer())
        container->SetControlFromUI(id);
}

long JPDlgContainer::DisplayStringToOptionKey(const CStdStr<wchar_t>& key,
                                              const CStdStr<wchar_t>& text,
                                              CStdStr<wchar_t>& optionKey)
{
    QnControlInfo* model = Model();
    return model != nullptr ? model->GetControlOptionKeyFromName(key, text, optionKey, -1)
                            : kModelResultFailed;
}

long JPDlgContainer::OptionKeyToDisplayString(const CStdStr<wchar_t>& key,
                                              const CStdStr<wchar_t>& optionKey,
                                              CStdStr<wchar_t>& text)
{
    QnControlInfo* model = Model();
    return model != nullptr ? model->GetControlOptionNameFromKey(key, optionKey, text, -1)
                            : kModelResultFailed;
}

int JPDlgContainer::GetUIGroupNum(JPUIBase*)
{
    return 0;
}

void JPDlgContainer::RestoreLocks() {}

// --- The backup ---

void JPDlgContainer::BackupSetting(const CStdStr<wchar_t>& key)
{
    if (JPUIContainer* container = GetJobContainer())
        container->BackupSetting(m_nSession, key, m_backup);
}

void JPDlgContainer::BackupSettings()
{
    if (JPUIContainer* container = GetJobContainer())
        container->BackupSettings(m_nSession, m_backup);
}

void JPDlgContainer::UpdateBackupSettings(const JPSettingsBackup& backup)
{
    // A static helper merges the values, so this works without a container.
    JPUIContainer::UpdateBackupSettings(backup, m_backup);
}

void JPDlgContainer::GetBackupKeys(std::vector<CStdStr<wchar_t>>& keys) const
{
    JPUIContainer::GetBackupKeys(keys, m_backup);
}

bool JPDlgContainer::RestoreSettings()
{
    JPUIContainer* container = GetJobContainer();
    // A missing container also gives false, the same answer as a cancelled constraint dialog.
    return container != nullptr && container->RestoreControlsSettings(m_nSession, m_backup);
}
