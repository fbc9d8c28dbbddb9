// The model's operations across jobs and across many controls: loading the selected jobs into
// the controls, enabling controls per job, the locks of many controls, ranges, and the checks
// whether a list of settings may be applied to the loaded jobs.

#include "QnControlInfo.h"

#include "QnMultiJobInfo.h"
#include "QnOptionControl.h"
#include "QnValueControl.h"
#include "StrUtl.h"

#include <algorithm>

namespace {

// Its values are never refused by the checks: the custom size is checked by its own dialog.
const wchar_t* const CustomPageSizeKeyword = L"*CustomPageSize";

} // namespace

// The methods from here to GetJobsProperties hand their work to m_multiJobInfo and fail when the
// model has none.
int32_t QnControlInfo::SetJobProperties(int32_t job, const std::vector<KeyValue>& settings,
                                        const std::vector<KeyValue>& mixedMedia, bool alsoDefaults)
{
    if (m_multiJobInfo == nullptr)
        return kModelResultFailed;
    return m_multiJobInfo->SetJobSettings(job, settings, mixedMedia, alsoDefaults);
}

int32_t QnControlInfo::SetJobsProperties(int32_t firstJob,
                                         const std::vector<std::vector<KeyValue>>& settings,
                                         const std::vector<std::vector<KeyValue>>& mixedMedia,
                                         bool alsoDefaults,
                                         const std::vector<QnListControls>* resolved)
{
    if (m_multiJobInfo == nullptr)
        return kModelResultFailed;
    return m_multiJobInfo->SetJobsSettings(firstJob, settings, mixedMedia, alsoDefaults, resolved);
}

int32_t QnControlInfo::SetJobDefaultProperties(int32_t job, const std::vector<KeyValue>& settings,
                                               const std::vector<KeyValue>& mixedMedia)
{
    if (m_multiJobInfo == nullptr)
        return kModelResultFailed;
    return m_multiJobInfo->SetJobDefaultSettings(job, settings, mixedMedia);
}

int32_t QnControlInfo::GetJobProperties(int32_t job, std::vector<KeyValue>& settings,
                                        std::vector<KeyValue>& mixedMedia, bool changedOnly)
{
    if (m_multiJobInfo == nullptr)
        return kModelResultFailed;
    return m_multiJobInfo->GetJobSettings(job, settings, mixedMedia, changedOnly);
}

int32_t QnControlInfo::GetJobsProperties(int32_t firstJob,
                                         std::vector<std::vector<KeyValue>>& settings,
                                         std::vector<std::vector<KeyValue>>& mixedMedia,
                                         bool changedOnly, bool overwrite)
{
    if (m_multiJobInfo == nullptr) {
        // With overwrite the caller expects old settings to be gone, so the lists are emptied even
        // though the call fails. The outer vector keeps its size, and so its number of lists.
        if (overwrite) {
            for (std::vector<KeyValue>& list : settings)
                list.clear();
        }
        return kModelResultFailed;
    }
    return m_multiJobInfo->GetJobsSettings(firstJob, settings, mixedMedia, changedOnly, overwrite);
}

// Without m_multiJobInfo the answer is false, the same as for a job that needs no new rip.
bool QnControlInfo::JobNeedsRerip(int32_t job) const
{
    return m_multiJobInfo != nullptr && m_multiJobInfo->JobNeedsRerip(job);
}

void QnControlInfo::ControlsHaveBeencChanged(std::vector<CStdStr<wchar_t>>& keywords,
                                             int32_t job) const
{
    if (m_multiJobInfo != nullptr)
        m_multiJobInfo->ControlsHaveBeencChanged(keywords, job);
}

// Reloads the setting controls from the selected jobs, with the selection emptied for the duration
// of the load.
void QnControlInfo::LoadSelectedJobs()
{
    std::vector<int32_t> jobs;
    // The selection has to be copied out before it is emptied below, otherwise there would be
    // nothing to load or to put back.
    GetJobSelected(jobs);
    std::vector<CStdStr<wchar_t>> keywords;
    GetSettingControls(keywords);
    // While the jobs load, no job counts as loaded, so no constraint refuses their settings.
    SetSelectedJobs({});
    LoadMultipleJobsControls(jobs, keywords);
    // Puts the selection back last. The list can be moved because nothing uses it afterwards.
    SetSelectedJobs(std::move(jobs));
}

// The selection should change through here so that the version follows. It goes up on each call,
// even for an equal list: one LoadSelectedJobs raises it by two, once for the empty list and once
// for the restored one.
void QnControlInfo::SetSelectedJobs(std::vector<int32_t> jobs)
{
    m_selectedJobs = std::move(jobs);
    ++m_selectionVersion;
}

// Unlike LoadSelectedJobs, this leaves the selection in place during the load and touches only the
// given keywords. Without m_multiJobInfo it does nothing.
void QnControlInfo::LoadSelectedJobsControls(const std::vector<CStdStr<wchar_t>>& keywords)
{
    if (m_multiJobInfo == nullptr)
        return;
    std::vector<int32_t> jobs;
    GetJobSelected(jobs);
    LoadMultipleJobsControls(jobs, keywords);
}

void QnControlInfo::LoadMultipleJobsControls(const std::vector<int32_t>& jobs,
                                             const std::vector<CStdStr<wchar_t>>& keywords)
{
    // Mixed media is loaded before the controls, and only when its key is among the keywords.
    // FindString gives an index, so a hit at position 0 counts too.
    if (m_mixedMediaInfo != nullptr &&
        StrUtl::FindString(keywords, GetMixedMediaKey().c_str()) >= 0)
        LoadMultipleJobsMixedMediaSettings(jobs);
    for (const CStdStr<wchar_t>& keyword : keywords) {
        // Keywords without a setting control are passed over, and a control that fails to load
        // does not stop the others.
        if (QnSettingControl* control = FindSettingControl(keyword))
            (void)control->LoadMultipleJobs(jobs);
    }
}

// Returns success even when no setting control has the keyword, so the result does not show that
// anything was changed.
int32_t QnControlInfo::SetJobsControlEnabled(const std::vector<int32_t>& jobs,
                                             const std::wstring& keyword,
                                             const std::vector<bool>& bits, bool onlyDisable)
{
    if (QnSettingControl* control = FindSettingControl(keyword))
        control->SetJobsEnabled(jobs, bits, onlyDisable);
    return kModelResultOk;
}

// The position in bits is the job number, counted from 0. With {true, false, true} the controls
// are disabled for job 1 only. A true bit leaves the job as it is; nothing is enabled here.
void QnControlInfo::DisabledJobsControls(const std::vector<CStdStr<wchar_t>>& keywords,
                                         const std::vector<bool>& bits)
{
    for (std::size_t job = 0; job < bits.size(); ++job) {
        if (bits[job])
            continue;
        for (const CStdStr<wchar_t>& keyword : keywords)
            (void)SetJobControlEnabled(static_cast<int32_t>(job), keyword, false);
    }
}

// The current lock is set in each case, the default lock only on request. Unknown keywords are
// skipped, and the call still succeeds.
int32_t QnControlInfo::SetControlsLocks(const std::vector<CStdStr<wchar_t>>& keywords, bool locked,
                                        bool alsoDefault)
{
    for (const CStdStr<wchar_t>& keyword : keywords) {
        (void)SetControlLocked(keyword, locked);
        if (alsoDefault)
            (void)SetControlDefaultLocked(keyword, locked);
    }
    return kModelResultOk;
}

// Internal controls keep their lock state, such as the colour mode that InitTintwellExpertInfo
// creates for a device without one. The locks of the default settings are not changed either.
int32_t QnControlInfo::SetAllControlLocked(bool locked)
{
    std::vector<CStdStr<wchar_t>> keywords;
    GetSettingControls(keywords);
    for (const CStdStr<wchar_t>& keyword : keywords) {
        if (!IsControlInternal(keyword))
            (void)SetControlLocked(keyword, locked);
    }
    return kModelResultOk;
}

// Appends to keywords and skips internal controls, which matches what SetAllControlLocked changes.
int32_t QnControlInfo::GetLockedKeys(std::vector<CStdStr<wchar_t>>& keywords) const
{
    std::vector<CStdStr<wchar_t>> settingControls;
    GetSettingControls(settingControls);
    for (CStdStr<wchar_t>& keyword : settingControls) {
        const QnSettingControl* control = FindSettingControl(keyword);
        // The keyword is moved out of a local list that is not read again.
        if (control != nullptr && !control->IsInternal() && control->IsLocked())
            keywords.push_back(std::move(keyword));
    }
    return kModelResultOk;
}

// The list is both input and output: the keys choose the controls and the values are replaced by
// their PPD defaults. A pair whose keyword has no setting control keeps the value it came with.
int32_t QnControlInfo::GetPPDDefaults(std::vector<KeyValue>& settings) const
{
    for (KeyValue& pair : settings)
        (void)GetControlPPDDefault(pair.key, pair.value);
    return kModelResultOk;
}

// The pair is used in an unusual way: key receives the minimum and value the maximum, both as
// text. Precision is optional and may be null. Nothing is written when the keyword is not that of
// a value control.
int32_t QnControlInfo::GetControlRange(const std::wstring& keyword, KeyValue& range, int32_t& step,
                                       int32_t* precision) const
{
    const QnControl* control = FindQnControlFromKeyword(keyword);
    if (control == nullptr || control->GetSettingType() != kSettingTypeValue)
        return kModelResultFailed;
    const auto& value = static_cast<const QnValueControl&>(*control);
    range.key = value.GetMinValueString();
    range.value = value.GetMaxValueString();
    step = value.GetStep();
    if (precision != nullptr)
        *precision = value.GetPrecision();
    return kModelResultOk;
}

// Takes plain integers, while GetControlRange gives the limits back as text. The setting type is
// tested first because the cast to QnValueControl depends on it.
int32_t QnControlInfo::SetControlRange(const std::wstring& keyword, int32_t minimum,
                                       int32_t maximum)
{
    QnControl* control = FindQnControlFromKeyword(keyword);
    if (control == nullptr || control->GetSettingType() != kSettingTypeValue)
        return kModelResultFailed;
    auto& value = static_cast<QnValueControl&>(*control);
    value.SetMinimum(minimum);
    value.SetMaximum(maximum);
    return kModelResultOk;
}

// An empty list is valid. The check stops at the first refused value and looks only at the
// controls, not at the loaded jobs; SettingsCanBeSet covers those.
bool QnControlInfo::IsValidPPDValues(const std::vector<KeyValue>& settings) const
{
    return std::all_of(settings.begin(), settings.end(), [this](const KeyValue& pair) {
        return pair.key == CustomPageSizeKeyword || IsControlValidValue(pair) >= 0;
    });
}

// Checks in two stages: first whether the control itself takes the value, then whether each
// selected job can take it. With no job selected the second stage has nothing to refuse, which
// LoadSelectedJobs makes use of.
bool QnControlInfo::JobsControlValueCanBeSet(const KeyValue& keywordAndValue) const
{
    const CStdStr<wchar_t>& keyword = keywordAndValue.key;
    const CStdStr<wchar_t>& value = keywordAndValue.value;
    if (keyword == CustomPageSizeKeyword)
        return true;
    const QnControl* control = FindQnControlFromKeyword(keyword);
    if (control == nullptr)
        return false;
    if (control->IsOptionControl()) {
        // A value that is no option of the control is not refused here.
        bool optionEnabled = true;
        if (GetControlOptionEnabled(keyword, value, optionEnabled) == kModelResultOk &&
            !optionEnabled)
            return false;
    } else if (IsControlValidValue(keywordAndValue) < 0) {
        return false;
    }
    // A job for which the control is disabled keeps its setting: only its own value fits it.
    for (int32_t job : m_selectedJobs) {
        bool enabled = false;
        // The job's own flag counts first and the flag of the control is the fallback. If neither
        // can be read, the control is treated as disabled for the job, which is the stricter case.
        if (GetJobControlEnabled(job, keyword, enabled) != kModelResultOk &&
            GetControlEnabled(keyword, enabled) != kModelResultOk)
            enabled = false;
        if (enabled)
            continue;
        // For a disabled control the wanted value is compared with the one the job has, or with
        // the current setting if the job's cannot be read. If the job holds A4, asking for A4
        // passes and asking for A3 is refused.
        KeyValue setting(keyword, value);
        if (GetJobControlSetting(job, setting) != kModelResultOk)
            (void)GetControlCurrentSetting(keyword, setting.value);
        if (setting.value != value)
            return false;
    }
    return true;
}

// Goes through the whole list even after a refusal, so that the caller learns of each refused
// keyword and not just the first.
bool QnControlInfo::SettingsCanBeSet(const std::vector<KeyValue>& settings,
                                     std::vector<KeyValue>& refused) const
{
    bool canBeSet = true;
    for (const KeyValue& pair : settings) {
        if (JobsControlValueCanBeSet(pair))
            continue;
        canBeSet = false;
        // A keyword is reported once, also when refused already holds it from an earlier call. The
        // result is false all the same, because canBeSet was cleared before this test.
        if (StrUtl::FindKey(refused, pair.key.c_str(), /*byValue=*/false) >= 0)
            continue;
        // The report starts with the keyword alone; its value is filled by the name lookup for the
        // refused option, not copied from the pair.
        KeyValue report(pair.key);
        (void)GetControlOptionNameFromKey(pair.key, pair.value, report.value, -1);
        refused.push_back(std::move(report));
    }
    return canBeSet;
}
