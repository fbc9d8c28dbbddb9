/*
 * Keeps one setting, one default and one enabled bit per job for a control, and supplies the base
 * answers that derived controls override. A new value goes to the current option first, then
 * through HandleConstraints and ValidSetting into the job's entry; loading jobs runs the other
 * way, merging their entries into one current option. The enabled bits and the values lie in two
 * lists indexed by the same job number, so creating, deleting and resetting must change both
 * together. A change of a job's setting raises the settings version; a change of its default alone
 * does not.
 */
#include "QnSettingControl.h"

#include "QnControlInfo.h"
#include "QnCustomPageSizeInfo.h"
#include "QnUnknownSetting.h"

#include <algorithm>
#include <string_view>

namespace {

// A view: a keyword of another length is told apart without a character compared.
constexpr std::wstring_view PageSizeKeyword = L"*PageSize";

bool IsNoneOrFalse(const std::wstring& key)
{
    return key == L"None" || key == L"False";
}

} // namespace

QnSettingControl::QnSettingControl(QnControlInfo* owner, const CStdStr<wchar_t>& groupKeyword,
                                   const KeyValue& keywordAndName, CTRL_UITYPE uiType,
                                   const CStdStr<wchar_t>& flags)
    : QnControl(owner, groupKeyword, keywordAndName, uiType, flags),
      m_ppdDefaultKey(GetUnknownSetting())
{
    (void)m_owner->GetControlIconInfo(GetKeyword(), m_optionIcons);
}

void QnSettingControl::Reset()
{
    QnControl::Reset();
    m_jobEnabled.clear();
    m_jobValues.Clear();
    // The version is raised, not set back to zero, so a number remembered from before the reset
    // cannot match again by accident.
    SettingsChanged();
    m_locked = false;
    m_defaultLocked = false;
}

bool QnSettingControl::Enabled() const
{
    // The -1 makes the disabling conditions look at the current settings instead of those of a
    // job.
    return Enabled(-1) && IsEnabledField();
}

int32_t QnSettingControl::GetDefaultSetting(CStdStr<wchar_t>& setting) const
{
    setting = GetUnknownSetting();
    return kModelResultOk;
}

int32_t QnSettingControl::SetDefaultSetting(const CStdStr<wchar_t>&)
{
    return kModelResultOk;
}

int32_t QnSettingControl::GetOptionName(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& name) const
{
    name = key;
    return kModelResultOk;
}

int32_t QnSettingControl::GetOptionKey(const CStdStr<wchar_t>& name, CStdStr<wchar_t>& key) const
{
    key = name;
    return kModelResultOk;
}

// The base holds no current option and refuses, so SetSetting stops before it touches a job unless
// a derived control overrides this.
int32_t QnSettingControl::SetCurrentOption(const CStdStr<wchar_t>&)
{
    return kModelResultFailed;
}

int32_t QnSettingControl::GetCurrentOption(CStdStr<wchar_t>&) const
{
    return kModelResultFailed;
}

int32_t QnSettingControl::SetSetting(const CStdStr<wchar_t>& setting)
{
    const int32_t result = SetCurrentOption(setting);
    if (result < 0)
        return result;
    std::vector<int32_t> jobs;
    m_owner->GetJobSelected(jobs);
    // The first job's check answers for every job: the loop changes only this control's
    // settings, and the constraints of an option name other controls.
    for (std::size_t index = 0; index < jobs.size(); ++index) {
        // SetJobSetting runs HandleConstraints and StoreJobSetting does not. For selected jobs 2,
        // 5 and 6, the check runs once, for job 2; if it refuses, none of the three is changed,
        // though the current option already is.
        const int32_t jobResult = index == 0 ? SetJobSetting(jobs[index], setting)
                                             : StoreJobSetting(jobs[index], setting);
        if (jobResult < 0)
            return jobResult;
    }
    return kModelResultOk;
}

// The first listed job sets the value to match, and the first job that differs ends the search. A
// job that does not exist counts as having an empty setting, so with plain text equality a missing
// job next to one set to "A4" gives the unknown setting.
CStdStr<wchar_t> QnSettingControl::GetMultipleJobsSetting(const std::vector<int32_t>& jobs) const
{
    CStdStr<wchar_t> common;
    (void)GetCurrentOption(common);
    bool first = true;
    const CStdStr<wchar_t> none;
    const bool byEntry = IsSameSettingSameText();
    int32_t commonJob = -1; // the job whose entry `common` is, when it is one
    for (int32_t job : jobs) {
        const bool exists = CheckJob(job);
        if (first) {
            common = exists ? m_jobValues[static_cast<std::size_t>(job)] : none;
            commonJob = exists ? job : -1;
            first = false;
            continue;
        }
        // Comparing the two entries is only a shortcut for equal texts. It needs both jobs to
        // exist, and when it does not succeed the settings themselves are still compared below.
        if (byEntry && exists && commonJob >= 0 &&
            m_jobValues.Same(static_cast<std::size_t>(commonJob), static_cast<std::size_t>(job)))
            continue;
        const CStdStr<wchar_t>& setting = exists ? m_jobValues[static_cast<std::size_t>(job)] : none;
        if (!IsSameSetting(setting, common))
            return GetUnknownSetting();
    }
    return common;
}

int32_t QnSettingControl::HandleConstraints(const CStdStr<wchar_t>&)
{
    return kModelResultOk;
}

int32_t QnSettingControl::GetJobEnabled(int32_t job, bool& enabled) const
{
    if (!CheckJob(job))
        return kModelResultFailed;
    // The conditions are evaluated afresh for this job, since the stored bit does not follow later
    // changes in the settings of other controls.
    enabled = Enabled(job) && m_jobEnabled[job];
    return kModelResultOk;
}

int32_t QnSettingControl::SetJobSetting(int32_t job, const CStdStr<wchar_t>& setting)
{
    if (!CheckJob(job))
        return kModelResultFailed;
    // Only a negative result refuses the setting; any other result lets it be stored and is handed
    // back to the caller.
    const int32_t result = HandleConstraints(setting);
    if (result < 0)
        return result;
    (void)StoreJobSetting(job, setting);
    return result;
}

int32_t QnSettingControl::StoreJobSetting(int32_t job, const CStdStr<wchar_t>& setting)
{
    if (!CheckJob(job))
        return kModelResultFailed;
    if (const CStdStr<wchar_t>* valid = ValidSetting(setting, m_validScratch))
        m_jobValues.Set(static_cast<std::size_t>(job), *valid);
    // The version rises even when ValidSetting gave null and the stored setting stayed as it was.
    SettingsChanged();
    return kModelResultOk;
}

int32_t QnSettingControl::SetJobDefaultSetting(int32_t job, const CStdStr<wchar_t>& setting)
{
    if (!CheckJob(job))
        return kModelResultFailed;
    if (const CStdStr<wchar_t>* valid = ValidSetting(setting, m_validScratch))
        m_jobValues.SetDefault(static_cast<std::size_t>(job), *valid);
    return kModelResultOk;
}

// A constraint that refuses the setting does not keep it from becoming the default: the job then
// keeps its old setting and only the default changes. When ValidSetting gives null, neither is
// written.
void QnSettingControl::SetJobSettingAndDefault(int32_t job, const CStdStr<wchar_t>& setting)
{
    if (!CheckJob(job))
        return;
    const bool taken = HandleConstraints(setting) >= 0;
    const CStdStr<wchar_t>* valid = ValidSetting(setting, m_validScratch);
    if (taken)
        SettingsChanged();
    if (valid == nullptr)
        return;
    const auto entry = static_cast<std::size_t>(job);
    if (!taken) {
        m_jobValues.SetDefault(entry, *valid);
        return;
    }
    m_jobValues.Set(entry, *valid);
    // Has to follow Set, because the default is taken from the value the entry holds at this
    // moment.
    m_jobValues.SetDefaultToValue(entry);
}

bool QnSettingControl::IsSameSetting(const CStdStr<wchar_t>& first,
                                     const CStdStr<wchar_t>& second) const
{
    return first == second;
}

void QnSettingControl::SetValidSetting(const CStdStr<wchar_t>& setting,
                                       CStdStr<wchar_t>& stored) const
{
    // A local scratch, as this const method cannot write to m_validScratch.
    CStdStr<wchar_t> scratch;
    if (const CStdStr<wchar_t>* valid = ValidSetting(setting, scratch))
        stored = *valid;
}

const CStdStr<wchar_t>* QnSettingControl::ValidSetting(const CStdStr<wchar_t>& setting,
                                                       CStdStr<wchar_t>&) const
{
    // The result points at the caller's own text, so it is valid only as long as that argument is.
    return &setting;
}

int32_t QnSettingControl::IsValidValue(const CStdStr<wchar_t>&) const
{
    return kModelResultOk;
}

int32_t QnSettingControl::ConvertFromUI(CStdStr<wchar_t>&) const
{
    return kModelResultFailed;
}

int32_t QnSettingControl::ConvertToUI(CStdStr<wchar_t>&) const
{
    return kModelResultFailed;
}

int32_t QnSettingControl::CreateJob()
{
    return CreateJobs(1);
}

int32_t QnSettingControl::CreateJobs(int32_t count)
{
    if (count <= 0)
        return kModelResultOk;
    // Starts as the unknown setting, which is what new jobs get if GetDefaultSetting writes
    // nothing.
    CStdStr<wchar_t> setting = GetUnknownSetting();
    (void)GetDefaultSetting(setting);
    const std::size_t jobs = m_jobValues.Size() + static_cast<std::size_t>(count);
    // With 2 jobs and a count of 3 the list grows to 5, and only bits 2 to 4 take the enabled
    // field. Disabling conditions are left out here; GetJobEnabled adds them when asked.
    m_jobEnabled.resize(jobs, IsEnabledField());
    m_jobValues.Resize(jobs, setting);
    SettingsChanged();
    return kModelResultOk;
}

// Deleting job 1 of three makes the former job 2 the new job 1, so job numbers kept elsewhere
// above the deleted one are out of date afterwards.
int32_t QnSettingControl::DeleteJob(int32_t job)
{
    if (!CheckJob(job))
        return kModelResultFailed;
    m_jobEnabled.erase(m_jobEnabled.begin() + job);
    m_jobValues.Erase(static_cast<std::size_t>(job));
    SettingsChanged();
    return kModelResultOk;
}

bool QnSettingControl::CheckJob(int32_t job) const
{
    // The count comes from m_jobValues alone, yet it also guards m_jobEnabled, which holds only
    // while both lists have the same length. The -1 of the current setting is no job here.
    return job >= 0 && job < GetJobCount();
}

int32_t QnSettingControl::SetJobEnabled(int32_t job, bool enabled)
{
    if (!CheckJob(job))
        return kModelResultFailed;
    // Enabled() looks at the current settings, not at those of this job.
    m_jobEnabled[job] = enabled && Enabled();
    return kModelResultOk;
}

void QnSettingControl::SetJobsEnabled(const std::vector<int32_t>& jobs,
                                      const std::vector<bool>& flags, bool onlyDisable)
{
    const bool enabled = Enabled(); // reads no job's bit
    const std::size_t count = std::min(jobs.size(), flags.size());
    for (std::size_t i = 0; i < count; ++i) {
        // With onlyDisable and the flags true, false, the first job keeps its bit and the second
        // has its bit cleared.
        if ((onlyDisable && flags[i]) || !CheckJob(jobs[i]))
            continue;
        m_jobEnabled[static_cast<std::size_t>(jobs[i])] = flags[i] && enabled;
    }
}

int32_t QnSettingControl::GetJobSetting(int32_t job, CStdStr<wchar_t>& setting) const
{
    if (!CheckJob(job))
        return kModelResultFailed;
    setting = m_jobValues[static_cast<std::size_t>(job)];
    return kModelResultOk;
}

int32_t QnSettingControl::GetJobDefaultSetting(int32_t job, CStdStr<wchar_t>& setting) const
{
    if (!CheckJob(job))
        return kModelResultFailed;
    setting = m_jobValues.Default(static_cast<std::size_t>(job));
    return kModelResultOk;
}

bool QnSettingControl::IsJobSettingItsDefault(std::size_t job) const
{
    // The entry test is valid only where equal settings mean equal texts; a control with a looser
    // IsSameSetting has to compare the two values.
    if (IsSameSettingSameText())
        return m_jobValues.IsDefault(job);
    return IsSameSetting(m_jobValues[job], m_jobValues.Default(job));
}

int32_t QnSettingControl::HasBeenChanged(int32_t job, bool& changed) const
{
    changed = false;
    if (!CheckJob(job))
        return kModelResultFailed;
    const auto entry = static_cast<std::size_t>(job);
    const CStdStr<wchar_t>& setting = m_jobValues[entry];
    if (!IsJobSettingItsDefault(entry) && !IsUnknownSetting(setting)) {
        changed = true;
        return kModelResultOk;
    }
    // A job can hold the custom size option both as setting and as default while the size itself
    // was edited, so the page-size control asks the custom size as well.
    const QnCustomPageSizeInfo* customSize = m_owner->GetCustomPageSizeInfo();
    if (customSize != nullptr && std::wstring_view(GetKeyword()) == PageSizeKeyword &&
        setting == m_owner->GetCustomPageSizeOptionKey())
        changed = customSize->HasBeenChanged(job);
    return kModelResultOk;
}

bool QnSettingControl::MayHaveChangedForSomeJob() const
{
    // Without text equality the quick test proves nothing, so the answer is true and the caller
    // has to ask HasBeenChanged job by job.
    if (!IsSameSettingSameText() || m_jobValues.AnyNotDefault())
        return true;
    // The custom page size changes apart from the page-size setting.
    return m_owner->GetCustomPageSizeInfo() != nullptr &&
           std::wstring_view(GetKeyword()) == PageSizeKeyword;
}

int32_t QnSettingControl::LoadMultipleJobs(const std::vector<int32_t>& jobs)
{
    (void)SetCurrentOption(GetMultipleJobsSetting(jobs));
    SetEnabled(GetMultipleJobsEnabled(jobs));
    return kModelResultOk;
}

bool QnSettingControl::Enabled(int32_t job) const
{
    for (const KeyValue& condition : m_disablingConditions) {
        if (ConditionHolds(condition, job))
            return false;
    }
    return true;
}

bool QnSettingControl::ConditionHolds(const KeyValue& condition, int32_t job) const
{
    // Starting from the condition's own value means that a lookup which supplies no setting leaves
    // the condition holding, unless that value is the unknown setting.
    CStdStr<wchar_t> setting = condition.value;
    if (job == -1) {
        (void)m_owner->GetControlCurrentSetting(condition.key, setting);
    } else {
        KeyValue jobSetting(condition.key, condition.value);
        if (m_owner->GetJobControlSetting(job, jobSetting) == kModelResultOk)
            setting = jobSetting.value;
    }
    // An unknown setting, such as the one given for jobs that differ, never disables the control.
    if (IsUnknownSetting(setting))
        return false;
    // With an empty value, "None" and "False" leave the control enabled and any other known
    // setting disables it. With the value "A", only "A" does.
    if (condition.value.empty())
        return !IsNoneOrFalse(setting);
    return setting == condition.value;
}

bool QnSettingControl::GetMultipleJobsEnabled(const std::vector<int32_t>& jobs) const
{
    // Tells a list whose existing jobs are all enabled from one without an existing job, where the
    // control's own state decides.
    bool anyJob = false;
    for (int32_t job : jobs) {
        if (!CheckJob(job))
            continue;
        if (!m_jobEnabled[job])
            return false;
        anyJob = true;
    }
    return anyJob || Enabled();
}

bool QnSettingControl::IsJobOption(const CStdStr<wchar_t>& setting) const
{
    // Defaults count too, so an option may be reported as held although no job has it as its
    // setting.
    return m_jobValues.IsHeld(setting);
}

int32_t QnSettingControl::GetPPDDefault(KeyValue& keyAndName) const
{
    keyAndName = KeyValue(m_ppdDefaultKey, m_ppdDefaultName);
    return kModelResultOk;
}

int32_t QnSettingControl::GetPPDDefaultKey(CStdStr<wchar_t>& key) const
{
    key = m_ppdDefaultKey;
    return kModelResultOk;
}

// Only records the pair; jobs that already exist keep their settings and defaults.
int32_t QnSettingControl::SetPPDDefault(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& name)
{
    m_ppdDefaultKey = key;
    m_ppdDefaultName = name;
    return kModelResultOk;
}

int32_t QnSettingControl::GetOptionIconId(const CStdStr<wchar_t>& optionKey, int32_t& iconId) const
{
    if (m_optionIcons.empty())
        return kModelResultFailed;
    iconId = m_optionIcons.front().iconId;
    // Order decides: with B (icon 5) before A (icon 7), option A gets 7 and option C falls back to
    // 5. A "*" entry placed before A would win for A too.
    for (const ICON_INFO& icon : m_optionIcons) {
        if (icon.optionKey == optionKey || icon.optionKey == L"*") {
            iconId = icon.iconId;
            break;
        }
    }
    return kModelResultOk;
}
