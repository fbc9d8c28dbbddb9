/*
 * Turns the user's pick of Normal, Booklet or Gang-up Print into values of the booklet keys, and
 * reads such values back as a choice number or a shown name. SelectBooklet is the main path: it
 * has the window write the choice's memory back, lets InitBMSettings settle the value of
 * "*QnRIPBooklet", saves the result into the same memory and updates the window. The model holds
 * the settings in force. The memories are matched to the selected jobs by position, so they fit
 * only the selection they were taken from. ResetBookletControls is the shared fallback for Normal,
 * for a missing memory and for a refused conflict.
 */
#include "BookletChoice.h"

#include "BookletTypeTable.h"
#include "EnforcementOff.h"
#include "JPUIContainer.h"

#include "JPCtrlData.h"
#include "JPServer.h"
#include "JPUISession.h"
#include "UILanguageManager.h"

#include "QnControlInfo.h"
#include "QnModelResult.h"
#include "QnUnknownSetting.h"

#include <algorithm>

namespace {

const wchar_t BookletKey[] = L"*QnRIPBooklet";
const wchar_t OutputBinKey[] = L"*QnOutputBin";
const wchar_t DuplexKey[] = L"*QnDuplex";
const wchar_t PageSizeKey[] = L"*PageSize";

// The session must exist and have a model, since both pointers are dereferenced unchecked.
QnControlInfo& ModelOf(long session)
{
    return *GetControlData(static_cast<int32_t>(session))->GetControlInfo();
}

// Empty text does not count as "nothing chosen", so UpdateBMSettings tests for it separately.
bool IsNothingChosen(const CStdStr<wchar_t>& value)
{
    return IsUnknownSetting(value) || value == L"False";
}

std::vector<int32_t> SelectedJobs(const QnControlInfo& model)
{
    std::vector<int32_t> jobs;
    model.GetJobSelected(jobs);
    return jobs;
}

} // namespace

BookletChoice::BookletChoice(long session, BookletChoiceWindow& window)
    : m_nSession(session), m_window(window)
{
}

// --- The values of "*QnRIPBooklet" ---

int BookletChoice::GetBookletSelFromOptionKey(const CStdStr<wchar_t>& value)
{
    if (IsUnknownSetting(value))
        return -1;
    if (value == L"False")
        return 0;
    // The table decides between the two layouts: a value for which it yields no type counts as
    // gang-up. Empty text must therefore be caught beforehand, which ChoiceOfSetting does.
    KeyValue type(L"", L"");
    BookletTypeTable::GetType(value, type);
    return type.value.empty() ? 2 : 1;
}

bool BookletChoice::IsGangup(const wxString& value)
{
    return value == wxS("Speed") || value == wxS("Double");
}

CStdStr<wchar_t> BookletChoice::GetBookletSetting(long session, int job)
{
    const QnControlInfo& model = ModelOf(session);
    if (job == -1) {
        CStdStr<wchar_t> value;
        model.GetControlCurrentSetting(BookletKey, value);
        return value;
    }
    KeyValue pair(BookletKey, L"");
    // A negative result means the job has no value for the key; the empty text returned for it
    // later becomes choice 0.
    if (model.GetJobControlSetting(job, pair) < 0)
        return CStdStr<wchar_t>();
    return pair.value;
}

int BookletChoice::GetBookletUISetting(long session, int job)
{
    return ChoiceOfSetting(GetBookletSetting(session, job));
}

int BookletChoice::ChoiceOfSetting(const CStdStr<wchar_t>& setting)
{
    // No value at all: the printer has no "*QnRIPBooklet", so nothing is laid out as a booklet.
    return setting.empty() ? 0 : GetBookletSelFromOptionKey(setting);
}

wxString BookletChoice::BookletName(const CStdStr<wchar_t>& value)
{
    KeyValue type(L"", L"");
    KeyValue binding(L"", L"");
    BookletTypeTable::GetType(value, type);
    BookletTypeTable::GetBinding(value, binding);
    // Japanese and Chinese separate the two with their own comma.
    return wxString::Format(Tr("%s, %s"), Tr(wxString(type.value)), Tr(wxString(binding.value)));
}

wxString BookletChoice::GetBookletUISettingName(long session, int job)
{
    const CStdStr<wchar_t> value = GetBookletSetting(session, job);
    // Only a value of choice 1 has a type and a binding to join, so a gang-up takes the model's
    // own option name. The default covers 0 and also -1, so an unknown setting reads "None".
    switch (ChoiceOfSetting(value)) {
    case 1:
        return BookletName(value);
    case 2: {
        CStdStr<wchar_t> name;
        ModelOf(session).GetControlOptionNameFromKey(BookletKey, value, name, -1);
        return wxString(name);
    }
    default:
        return UILanguageManager::Localize1(wxS("None"));
    }
}

bool BookletChoice::IsOutputTrayBlocked(long session)
{
    const QnControlInfo& model = ModelOf(session);
    const std::vector<int32_t> jobs = SelectedJobs(model);
    // Both values must match within the same job; a cover tray in one job and an enabled cover in
    // another do not block. With no job selected the answer is false.
    return std::any_of(jobs.begin(), jobs.end(), [&](int32_t job) {
        KeyValue tray(L"*QnBookCoverTray", L"");
        KeyValue cover(L"*QnBookCoverEnabled", L"");
        model.GetJobControlSetting(job, tray);
        model.GetJobControlSetting(job, cover);
        return tray.value == L"Outbin12" && cover.value == L"True";
    });
}

// --- The memories ---

CStdStr<wchar_t> BookletChoice::GetBMSetting(const JPSettingsBackup& memory) const
{
    const std::size_t jobs = SelectedJobs(ModelOf(m_nSession)).size();
    const auto entry = memory.find(BookletKey);
    // A memory without "*QnRIPBooklet", such as a cleared one, gives the marker too, and
    // InitBMSettings takes that as a reason to reset. Surplus values beyond the number of selected
    // jobs are ignored.
    if (jobs == 0 || entry == memory.end() || entry->second.size() < jobs)
        return GetUnknownSetting();
    CStdStr<wchar_t> common = GetUnknownSetting();
    // Two jobs with "TwoUp" and "TwoUp" give "TwoUp"; "TwoUp" and "Speed" give the marker.
    for (std::size_t i = 0; i < jobs; ++i) {
        const CStdStr<wchar_t>& value = entry->second[i];
        if (IsUnknownSetting(common))
            common = value;
        else if (value != common)
            return GetUnknownSetting();
    }
    return common;
}

// This list fixes what a memory holds, so a key outside the subgroup is not remembered.
std::vector<CStdStr<wchar_t>> BookletChoice::BookletKeys() const
{
    std::vector<CStdStr<wchar_t>> keys;
    ModelOf(m_nSession).GetSubGroupControls(L"FPLayout", L"FPBookletMaker", keys);
    return keys;
}

void BookletChoice::BackupBMSettings(JPSettingsBackup& memory)
{
    // Cleared first, so that no value of an earlier job selection survives beside the new ones.
    memory.clear();
    for (const CStdStr<wchar_t>& key : BookletKeys())
        JPUIContainer::BackupSetting(m_nSession, key, memory);
    m_window.ResetScale();
}

bool BookletChoice::RestoreBMSettings(const JPSettingsBackup& memory)
{
    // The flag is up only while the window writes the memory back, so that code running inside
    // that call can tell a restore from a user's change through IsRestoring. An empty memory
    // counts as restored without asking the window.
    m_bRestoring = true;
    const bool restored = memory.empty() || m_window.RestoreSettings(memory);
    m_bRestoring = false;
    return restored;
}

void BookletChoice::UpdateBMSettings()
{
    const CStdStr<wchar_t> value = GetBookletSetting(m_nSession, -1);
    if (value.empty() || IsNothingChosen(value))
        return;
    // The value in the model picks the memory, not m_BookletSel, so the right one is filled even
    // when the radio buttons lag behind.
    BackupBMSettings(IsGangup(wxString(value)) ? m_GangupSettings : m_BookletSettings);
}

void BookletChoice::ForgetSettings()
{
    m_BookletSettings.clear();
    m_GangupSettings.clear();
}

// --- Changing the choice ---

void BookletChoice::ResetBookletControls()
{
    QnControlInfo& model = ModelOf(m_nSession);
    JPUISession& session = *GetControlData(static_cast<int32_t>(m_nSession));
    std::vector<KeyValue> defaults;
    if (const JPServer* server = session.GetServer())
        defaults = server->GetServerDefaults(session.GetDeviceIndex());
    // The server's defaults cover more than booklets; without this filter the reset would also
    // overwrite unrelated settings of the job.
    defaults.erase(std::remove_if(defaults.begin(), defaults.end(),
                                  [&](const KeyValue& pair) { return !model.IsBookletKey(pair.key); }),
                   defaults.end());

    int32_t result = kModelResultOk;
    {
        // The output bin is exempted only while the defaults are written. The block ends the
        // exemption before the constraint query below.
        EnforcementOff unenforced(model, {OutputBinKey});
        result = model.SetControlsSettings(defaults, /*checkJobs=*/true, /*convert=*/true);
        if (result >= 0) {
            for (const KeyValue& pair : defaults)
                m_window.RefreshEverywhere(pair.key);
        }
    }

    const auto choiceDefault = std::find_if(defaults.begin(), defaults.end(),
                                            [](const KeyValue& pair) { return pair.key == BookletKey; });
    const CStdStr<wchar_t> value =
        choiceDefault == defaults.end() ? CStdStr<wchar_t>() : choiceDefault->value;
    // If the default booklet value is still constrained, the output bin is what gives way: it
    // returns to its PPD default.
    bool constrained = false;
    model.IsControlOptionConstrained(KeyValue(BookletKey, value), constrained);
    if (constrained) {
        JPUIContainer::RestorePPDDefaults(m_nSession, {OutputBinKey});
        m_window.RefreshEverywhere(OutputBinKey);
    }
    // When the defaults could not be written as a set, at least "*QnRIPBooklet" itself is set and
    // shown.
    if (result < 0) {
        model.SetControlSetting(BookletKey, value);
        m_window.RefreshEverywhere(BookletKey);
    }
}

bool BookletChoice::SetChoiceValue(const CStdStr<wchar_t>& value)
{
    const int32_t result = ModelOf(m_nSession).SetControlSetting(BookletKey, value);
    // Only these two results lead to the dialog; other results, failures included, count as
    // accepted.
    if (result != kModelResultConstrained && result != kModelResultBlocked)
        return true;
    m_bDialogOpen = true;
    const bool accepted = m_window.ResolveConflicts();
    m_bDialogOpen = false;
    return accepted;
}

bool BookletChoice::InitBMSettings(bool booklet)
{
    QnControlInfo& model = ModelOf(m_nSession);
    CStdStr<wchar_t> value = GetBMSetting(booklet ? m_BookletSettings : m_GangupSettings);
    // The marker and a remembered "False" both lead to the default of the choice, but only the
    // marker resets the booklet keys first.
    const bool remembered = !IsNothingChosen(value);
    if (IsUnknownSetting(value))
        ResetBookletControls();
    if (!remembered) {
        CStdStr<wchar_t> paperSize;
        model.GetControlCurrentSetting(PageSizeKey, paperSize);
        if (model.GetAbsentPaperSize(paperSize) >= 0)
            model.SetControlSetting(PageSizeKey, paperSize);
        value = booklet ? L"TwoUp" : L"Speed";
        CStdStr<wchar_t> duplex;
        model.GetControlCurrentSetting(DuplexKey, duplex);
        // An unknown duplex setting is replaced by a definite "False" before a booklet value is
        // written; a known one is kept.
        if (booklet && IsUnknownSetting(duplex))
            model.SetControlSetting(DuplexKey, L"False");
    } else if (IsGangup(wxString(value)) == booklet) {
        value = booklet ? L"TwoUp" : L"Speed";
        ResetBookletControls();
    }
    // Written last, so that conflicts are judged against the paper size, duplex and reset values
    // set above.
    return SetChoiceValue(value);
}

void BookletChoice::SetBookletToNone()
{
    m_BookletSel = 0;
    m_window.ShowChoice(0);
    ResetBookletControls();
}

bool BookletChoice::SelectBooklet(int choice)
{
    if (choice == 0) {
        SetBookletToNone();
    } else {
        const bool booklet = choice == 1;
        JPSettingsBackup& memory = booklet ? m_BookletSettings : m_GangupSettings;
        if (!RestoreBMSettings(memory)) {
            choice = m_BookletSel;
        } else if (!InitBMSettings(booklet)) {
            // The restore may already have changed the model, so a refusal resets the booklet keys
            // and the radio buttons return to the last recorded choice.
            ResetBookletControls();
            m_window.ShowChoice(m_BookletSel);
            return false;
        } else {
            // Saved again because InitBMSettings or the conflict dialog may have changed what was
            // restored.
            BackupBMSettings(memory);
        }
    }
    m_window.ShowChoice(choice);
    SetBookletSummary();
    m_window.RefreshEverywhere(BookletKey);
    m_window.SettingChanged();
    return true;
}

void BookletChoice::SetRadioButton()
{
    m_BookletSel = GetBookletUISetting(m_nSession, -1);
    m_window.ShowChoice(m_BookletSel);
}

void BookletChoice::SetBookletSummary()
{
    const wxString none = UILanguageManager::Localize1(wxS("None"));
    wxString booklet = none;
    wxString gangup = none;
    // The texts come from the memories and not from the model, so both layouts can show a name
    // although at most one is in force.
    const CStdStr<wchar_t> bookletValue = GetBMSetting(m_BookletSettings);
    if (!IsNothingChosen(bookletValue))
        booklet = BookletName(bookletValue);
    const CStdStr<wchar_t> gangupValue = GetBMSetting(m_GangupSettings);
    if (!IsNothingChosen(gangupValue)) {
        CStdStr<wchar_t> name;
        ModelOf(m_nSession).GetControlOptionNameFromKey(BookletKey, gangupValue, name, -1);
        gangup = wxString(name);
        UILanguageManager::AddAmp(gangup);
    }
    m_window.ShowSummaries(booklet, gangup);
}
