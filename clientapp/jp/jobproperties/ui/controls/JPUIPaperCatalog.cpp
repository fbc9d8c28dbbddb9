/*
 * Applies a paper catalog entry's media settings when the user picks the entry. SetControlFromUI
 * is the main path: CanBePopulated looks for blocking controls, the base class stores the entry,
 * and PopulateCatalogEntry applies its settings, with the display falling back to the model's
 * setting when the check or the session refuses. With a dialog container, the check and the
 * applying go to that container; without one, they go to the model and the session.
 */
#include "JPUIPaperCatalog.h"

#include "CNComboBox.h"
#include "JPDlgContainer.h"
#include "JPFrameServices.h"
#include "MessageBox.h"

#include "JPUIControlType.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnModelResult.h"
#include "UILanguageManager.h"

namespace {

// The option value for no entry: it passes the check, applies nothing and brings no settings to
// the tooltip.
const wchar_t* const NoEntry = L"-1";
const wchar_t* const PageSizeKey = L"*PageSize";

} // namespace

JPUIPaperCatalog::JPUIPaperCatalog(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                                   int style)
    : JPUIComboBox(session, parent, key, style)
{
    AddSelectButton();
}

JPUIPaperCatalog::JPUIPaperCatalog(long session, JPDlgContainer* dialog,
                                   const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& label,
                                   const std::vector<CStdStr<wchar_t>>& names, int style)
    : JPUIComboBox(session, dialog, key, label, names, style), m_dlgContainer(dialog)
{
    AddSelectButton();
}

void JPUIPaperCatalog::AddSelectButton()
{
    AddButton(UILanguageManager::Localize1("Select").ToStdWstring(), /*inColumn=*/true);
}

int JPUIPaperCatalog::GetUIType() const
{
    return JPUIControlType::PaperCatalog;
}

bool JPUIPaperCatalog::GetOptionColor(const CStdStr<wchar_t>& optionKey, wxColour& colour) const
{
    if (!Model().IsPaperCatalogItemInTray(optionKey))
        return false;
    colour = *wxGREEN;
    return true;
}

CStdStr<wchar_t> JPUIPaperCatalog::CurrentEntry() const
{
    wxString setting;
    GetUISetting(setting);
    return setting.ToStdWstring();
}

wxString JPUIPaperCatalog::BlockedMessage(const wxString& entry,
                                          const std::vector<KeyValue>& blockers)
{
    wxString message = wxString::Format(
        UILanguageManager::Localize1(
            "Paper catalog '%s' can not be populated, because following control(s) are disabled:"),
        entry);
    for (const KeyValue& blocker : blockers)
        message << "\n" << blocker.key << ": " << blocker.value;
    return message;
}

bool JPUIPaperCatalog::CanBePopulated()
{
    const CStdStr<wchar_t> setting = CurrentEntry();
    if (setting == NoEntry)
        return true;
    std::vector<KeyValue> blockers;
    bool passes = false;
    if (m_dlgContainer == nullptr) {
        std::vector<KeyValue> pairs;
        Model().GetPaperCatalogItemPPDvalues(setting, pairs);
        passes = Model().SettingsCanBeSet(pairs, blockers);
    } else {
        passes = m_dlgContainer->CanPaperCatalogPopulated(setting, blockers,
                                                          m_dlgContainer->GetUIGroupNum(this));
    }
    if (passes)
        return true;
    // In the driver, a lone "*PageSize" blocker does not stop the entry; together with another
    // blocker, both are listed in the warning. The test needs the raw keys, so it precedes their
    // translation into display names.
    if (Session().GetUIType() == JPUITypeDriver && blockers.size() == 1 &&
        blockers[0].key == PageSizeKey)
        return true;

    std::vector<KeyValue> named;
    for (const KeyValue& blocker : blockers) {
        CStdStr<wchar_t> name;
        Session().KeyToDisplayString(blocker.key, name);
        named.emplace_back(name, blocker.value);
    }
    CStdStr<wchar_t> entry;
    OptionKeyToDisplayString(setting, entry);
    // Parented on the window in front: without a parent GTK may put it behind a modal dialog.
    (void)ShowMessageBox(BlockedMessage(entry, named), UILanguageManager::Localize1("Warning"),
                         wxOK | wxICON_INFORMATION, wxGetTopLevelParent(this));
    return false;
}

int JPUIPaperCatalog::PopulateCatalogEntry()
{
    const CStdStr<wchar_t> setting = CurrentEntry();
    // The tooltip follows the selection even when nothing is applied, so it is set before the
    // early return.
    SetPPDValueToolTips();
    if (setting == NoEntry || Model().GetPaperCatalogItemIndex(setting) < 0)
        return 0;
    // A negative answer from the session makes SetControlFromUI fall back to no entry; the dialog
    // path answers 0.
    if (m_dlgContainer == nullptr)
        return Session().PopulatePaperCatalog(setting);
    m_dlgContainer->PopulatePaperCatalog(m_nSession, setting, this);
    return 0;
}

void JPUIPaperCatalog::PopulatePaperCatalog()
{
    PopulateCatalogEntry();
}

void JPUIPaperCatalog::SetPPDValueToolTips()
{
    std::vector<KeyValue> pairs;
    const CStdStr<wchar_t> setting = CurrentEntry();
    if (setting != NoEntry)
        Model().GetPaperCatalogItemPPDvalues(setting, pairs);
    wxArrayString names;
    wxArrayString values;
    GetSettingsTips(pairs, names, values);
    CNComboBox* combo = GetComboBoxHandle();
    if (combo == nullptr)
        return;
    const wxString tip = MakeToolTipString(combo, names, values);
    if (tip.empty())
        combo->UnsetToolTip();
    else
        combo->SetToolTip(tip);
}

long JPUIPaperCatalog::SetControlFromUI()
{
    // With m_bUpdating set, nothing is checked or stored and the caller sees success.
    if (m_bUpdating)
        return 0;
    // The check comes before storing, so a blocked entry is not written and the display returns to
    // the model's setting.
    if (!CanBePopulated()) {
        SetUIFromControl();
        return kModelResultFailed;
    }
    const long status = JPUIBaseControl::SetControlFromUI();
    if (status < 0)
        return status;
    // The entry is already stored here. If the session then refuses its settings, "-1" replaces
    // it, so that the model does not name an entry that was not applied. The result still reports
    // the storing, not the applying.
    if (PopulateCatalogEntry() < 0) {
        JPUIBaseControl::SetControlSetting(NoEntry);
        SetUIFromControl();
    }
    return status;
}

bool JPUIPaperCatalog::ShowsModelSetting()
{
    if (!JPUIBaseControl::SetUIFromControl())
        return false;
    CStdStr<wchar_t> setting;
    CStdStr<wchar_t> text;
    // The setting must exist, convert to a text and be found in the list; a model value without an
    // item in the combo box fails here.
    return GetControlSetting(setting) && OptionKeyToDisplayString(setting, text) &&
           FindString(wxString(text)) != wxNOT_FOUND;
}

bool JPUIPaperCatalog::SetUIFromControl()
{
    const bool shown = ShowsModelSetting();
    if (!shown) {
        std::vector<int32_t> jobs;
        Model().GetJobSelected(jobs);
        // The question is put with at most one job selected; for two or more, the mismatch is just
        // reported as false.
        if (jobs.size() <= 1) {
            const wxString question =
                wxString::Format(UILanguageManager::Localize1("Invalid paper catalog item! Set to %s?"),
                                 UILanguageManager::Localize1("none defined"));
            if (ShowMessageBox(question, UILanguageManager::Localize1("Error"),
                               wxYES_NO | wxICON_ERROR, this) == wxYES) {
                // Item 0 is taken as the "none defined" entry, so the list has to begin with it.
                // SetControlFromUI then stores the choice, but the result stays false because
                // shown was determined before.
                SetUISelection(0L);
                SetControlFromUI();
            }
        }
    }
    SetPPDValueToolTips();
    return shown;
}

bool JPUIPaperCatalog::SetControlLocked(bool lock)
{
    JPUIBaseControl::SetControlLocked(lock);
    // The control's own lock has been changed by now in either case; true tells the caller that
    // the related media keys were handled too.
    if (Session().GetUIType() != JPUITypeVirtualPrinter)
        return false;
    std::vector<KeyValue> related;
    Model().GetMediaKeysRelatedToPC(related);
    JPFrameServices* frame = GetFrameServices(m_nSession);
    for (const KeyValue& pair : related) {
        Model().SetControlLocked(pair.key, lock);
        if (frame != nullptr)
            frame->UpdateUIFromControl(pair.key, nullptr);
    }
    return true;
}

void JPUIPaperCatalog::ResetOptions()
{
    std::vector<CStdStr<wchar_t>> names;
    GetControlOptionNames(Key(), names, IsUnknownSettingAllowed());
    SetOptions(names);
    // Showing comes after refilling because ShowsModelSetting searches the new list; an entry no
    // longer there leads to the question in SetUIFromControl.
    SetUIFromControl();
}

void JPUIPaperCatalog::OnButton(wxCommandEvent& event)
{
    if (event.GetId() != GetButtonId()) {
        JPUIComboBox::OnButton(event);
        return;
    }
    CStdStr<wchar_t> setting = CurrentEntry();
    SetDialogOn(true);
    const bool accepted = OpenPaperCatalogUI(m_nSession, setting, m_bMixedMedia);
    SetDialogOn(false);
    if (!accepted)
        return;
    SetUISetting(setting);
    // In a dialog, the accepted entry is checked and applied here; in a panel, this method just
    // sends the event.
    if (m_dlgContainer != nullptr && CanBePopulated())
        PopulateCatalogEntry();
    SetParentEvent(wxEVT_TEXT);
}
