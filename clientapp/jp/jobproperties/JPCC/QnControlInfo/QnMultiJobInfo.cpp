/*
 * Carries setting values between lists of key/value pairs and the model's controls, for one job or
 * a run of consecutive jobs. Writing finds the control of each pair, stores the value, then
 * finishes the job with its page range and mixed media. Reading asks a Qualifier which controls
 * belong in the list, appends their values, then adds custom sizes and mixed media. Jobs must be
 * created first, since job indexes are checked against the count kept here. The calls for several
 * jobs visit control by control or position by position where they can, and job by job where order
 * matters.
 */
#include "QnMultiJobInfo.h"

#include "QnControlInfo.h"
#include "QnGroupControl.h"
#include "QnMixedMediaInfo.h"
#include "QnMixedMediaSettings.h"
#include "QnSettingControl.h"
#include "QnUnknownSetting.h"
#include "StrFmt.h"
#include "StrUtl.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace {

// The reading side adds a pair under this key from the mixed media collection when no control has
// supplied one.
const wchar_t* const InUseKeyword = L"*QnMMInUse";
const wchar_t* const BookletCoverSizeKeyword = L"*QnBookCoverSize";

// The result points into `pairs`, so it is valid only until the vector grows, shrinks or is
// replaced. A missing key gives null.
KeyValue* FindPair(std::vector<KeyValue>& pairs, const std::wstring& key)
{
    const int index = StrUtl::FindKey(pairs, key.c_str(), /*byValue=*/false);
    return index >= 0 ? &pairs[static_cast<std::size_t>(index)] : nullptr;
}

// The offsets [first, second) of the lists given for the jobs from `firstJob` on whose jobs are
// among the model's `jobs`.
std::pair<std::size_t, std::size_t> ExistingJobs(int32_t firstJob, std::size_t lists, int32_t jobs)
{
    const auto count = static_cast<int64_t>(lists);
    // With firstJob -2, five lists and two jobs, begin is 2 and end is 4, so offsets 2 and 3 serve
    // jobs 0 and 1. The 64-bit arithmetic keeps negating the smallest 32-bit number from
    // overflowing.
    const int64_t begin = std::clamp(-int64_t{firstJob}, int64_t{0}, count);
    // The lower bound is `begin`, so a run that lies wholly outside the jobs gives an empty range
    // instead of a reversed one: firstJob 5 with two lists and three jobs gives 0 and 0.
    const int64_t end = std::clamp(int64_t{jobs} - firstJob, begin, count);
    return {static_cast<std::size_t>(begin), static_cast<std::size_t>(end)};
}

// The job of the list at `offset` (one that ExistingJobs counts among the model's jobs).
int32_t JobAt(int32_t firstJob, std::size_t offset)
{
    return static_cast<int32_t>(int64_t{firstJob} + static_cast<int64_t>(offset));
}

} // namespace

// `owner` must not be null. The mixed media pointer is fetched once here and may be null, which
// the methods using it test for.
QnMultiJobInfo::QnMultiJobInfo(QnControlInfo* owner)
    : m_pModel(owner), m_pMixedMediaInfo(owner->GetMixedMediaInfo())
{}

QnMultiJobInfo::~QnMultiJobInfo() = default;

// The control list is fetched anew for each walk. A visitor cannot end the walk early, so one that
// has its answer must ignore the remaining controls itself, as JobNeedsRerip does.
template <typename Visit> void QnMultiJobInfo::ForEachSettingControl(Visit visit) const
{
    std::vector<QnSettingControl*> controls;
    m_pModel->GetSettingControlList(controls);
    for (QnSettingControl* control : controls)
        visit(*control);
}

// Adds jobs to the mixed media collection and to each setting control in equal number, so that one
// job index fits all of them. m_nJobs grows last, by the same count. A count of zero or less
// changes nothing and also returns 0.
int32_t QnMultiJobInfo::CreateJobs(int32_t count)
{
    if (count <= 0)
        return 0;
    if (m_pMixedMediaInfo != nullptr) {
        for (int32_t job = 0; job < count; ++job)
            (void)m_pMixedMediaInfo->GetSettings().CreateJob();
    }
    ForEachSettingControl([count](QnSettingControl& control) { (void)control.CreateJobs(count); });
    m_nJobs += count;
    return 0;
}

// Forgets the selection and the count only. Values that controls and the mixed media collection
// hold for jobs are not touched here.
void QnMultiJobInfo::ResetJobs()
{
    m_selectedJobs.clear();
    m_nJobs = 0;
}

// --- A job's settings in and out ---

void QnMultiJobInfo::SetPageRangeUnknown(int32_t job, bool setting, bool defaultSetting)
{
    CStdStr<wchar_t> range;
    // Only jobs with a VDP range are affected. The range text itself is not used; the call needs
    // somewhere to put it.
    if (!m_pModel->IsJobVDPRangeDefined(range, job))
        return;
    // AppendJobSetting skips unknown values when reading, and FinishJobSettings then supplies the
    // page range pair for such a job.
    const KeyValue unknown(m_pModel->GetPageRangeKey(), GetUnknownSetting());
    if (setting)
        (void)m_pModel->SetJobControlSetting(job, unknown);
    if (defaultSetting)
        (void)m_pModel->SetJobControlDefaultSetting(job, unknown);
}

int32_t QnMultiJobInfo::SetJobSettings(int32_t job, const std::vector<KeyValue>& settings,
                                       const std::vector<KeyValue>& mixedMedia, bool asDefault,
                                       const QnListControls* resolved)
{
    if (!CheckJobIndex(job))
        return kModelResultFailed;
    // Setting a pair may change the store (constraints of a loaded job): look at it each time.
    for (std::size_t index = 0; index < settings.size(); ++index) {
        // Resolved controls count only while the store still has the version they were found in.
        // Once a pair changes the store, the remaining pairs are looked up by key.
        const QnListControls* held =
            resolved != nullptr &&
                    resolved->storeVersion == m_pModel->GetGroupControl().GetVersion()
                ? resolved
                : nullptr;
        // A pair whose key has no setting control is passed over without affecting the result.
        if (QnSettingControl* control = FindSettingControl(index, settings[index], held))
            SetJobPair(*control, job, settings[index].value, asDefault);
    }
    return FinishSettingJob(job, mixedMedia, asDefault);
}

QnSettingControl* QnMultiJobInfo::FindSettingControl(std::size_t position, const KeyValue& pair,
                                                     const QnListControls* resolved)
{
    // A resolved list is read by position without comparing keys, so its controls must line up
    // with the pairs. Positions past its end are looked up by key.
    if (resolved != nullptr && position < resolved->controls.size())
        return resolved->controls[position];
    return QnControlInfo::ToSettingControl(
        m_settingSlots.Find(m_pModel->GetGroupControl(), position, pair.key));
}

const QnListControls* QnMultiJobInfo::Resolved(const std::vector<QnListControls>* resolved,
                                               std::size_t list, std::size_t lists) const
{
    // The resolved lists are used only if there is one for each settings list and the store has
    // not changed since. Null sends the caller to the lookup by key.
    if (resolved == nullptr || resolved->size() != lists)
        return nullptr;
    const QnListControls& controls = (*resolved)[list];
    return controls.storeVersion == m_pModel->GetGroupControl().GetVersion() ? &controls : nullptr;
}

void QnMultiJobInfo::SetJobPair(QnSettingControl& control, int32_t job,
                                const CStdStr<wchar_t>& setting, bool asDefault)
{
    if (asDefault)
        control.SetJobSettingAndDefault(job, setting);
    else
        (void)control.SetJobSetting(job, setting);
}

int32_t QnMultiJobInfo::FinishSettingJob(int32_t job, const std::vector<KeyValue>& mixedMedia,
                                         bool asDefault)
{
    // This must follow the pairs, since one of them may have set the page range and would
    // otherwise replace the unknown value.
    SetPageRangeUnknown(job, /*setting=*/true, /*defaultSetting=*/asDefault);
    (void)m_pModel->UpdateLooseleafMasters(job);
    return SetJobMixedMediaSettings(job, mixedMedia, asDefault);
}

int32_t QnMultiJobInfo::SetJobsSettings(int32_t firstJob,
                                        const std::vector<std::vector<KeyValue>>& settings,
                                        const std::vector<std::vector<KeyValue>>& mixedMedia,
                                        bool asDefault, const std::vector<QnListControls>* resolved)
{
    if (mixedMedia.size() != settings.size())
        return kModelResultFailed;
    const auto [begin, end] = ExistingJobs(firstJob, settings.size(), m_nJobs);
    // Lists that fall outside the existing jobs make the result a failure from the start, but the
    // lists that do have a job are still written.
    int32_t result = begin == 0 && end == settings.size() ? kModelResultOk : kModelResultFailed;
    const auto keepFirstFailure = [&result](int32_t jobResult) {
        // Once the result is negative, later failures do not replace it, and the remaining jobs
        // are still processed.
        if (result >= 0 && jobResult < 0)
            result = jobResult;
    };
    // With jobs selected, setting a pair may change the store, so each list is written completely
    // before the next and the store version is compared before each pair.
    if (!m_pModel->SelectedJobs().empty()) {
        for (std::size_t offset = begin; offset < end; ++offset) {
            keepFirstFailure(SetJobSettings(JobAt(firstJob, offset), settings[offset],
                                            mixedMedia[offset], asDefault,
                                            Resolved(resolved, offset, settings.size())));
        }
        return result;
    }
    // For each job, collects the positions that must not be set in the joint pass because their
    // controls affect more than the one job value.
    std::vector<std::vector<std::size_t>> alone(end - begin);
    SetPositionsTogether(firstJob, begin, end, settings, asDefault, resolved, alone);
    for (std::size_t offset = begin; offset < end; ++offset) {
        const int32_t job = JobAt(firstJob, offset);
        // The deferred pairs are set in list order, after all the others. Controls are found
        // afresh each time because such a pair may change the store and make earlier pointers
        // stale.
        for (std::size_t position : alone[offset - begin]) {
            const KeyValue& pair = settings[offset][position];
            if (QnSettingControl* control =
                    FindSettingControl(position, pair, Resolved(resolved, offset, settings.size())))
                SetJobPair(*control, job, pair.value, asDefault);
        }
        // Finishing waits until the job has all its pairs, including the deferred ones.
        keepFirstFailure(FinishSettingJob(job, mixedMedia[offset], asDefault));
    }
    return result;
}

void QnMultiJobInfo::SetPositionsTogether(int32_t firstJob, std::size_t begin, std::size_t end,
                                          const std::vector<std::vector<KeyValue>>& settings,
                                          bool asDefault,
                                          const std::vector<QnListControls>* resolved,
                                          std::vector<std::vector<std::size_t>>& alone)
{
    // Each list's controls are found walking the list, whose keys are read in their order; the
    // positions are then set with the controls found (setting a control for its job alone
    // changes no control of the store).
    std::vector<std::vector<QnSettingControl*>> controls(end - begin);
    std::size_t longest = 0;
    for (std::size_t offset = begin; offset < end; ++offset) {
        const std::vector<KeyValue>& list = settings[offset];
        std::vector<QnSettingControl*>& found = controls[offset - begin];
        found.reserve(list.size());
        const QnListControls* listControls = Resolved(resolved, offset, settings.size());
        for (std::size_t position = 0; position < list.size(); ++position) {
            QnSettingControl* control = FindSettingControl(position, list[position], listControls);
            // The traits found with the resolved controls answer without asking the control.
            // Without them the control decides, and a missing control is not deferred but simply
            // skipped later.
            const bool withOthers =
                listControls != nullptr && position < listControls->controls.size()
                    ? (listControls->traits[position] & QnListControls::SetWithOthers) != 0
                    : control != nullptr && !control->IsSetForJobAlone();
            if (withOthers) {
                alone[offset - begin].push_back(position);
                control = nullptr;
            }
            // A null entry is stored for deferred and unknown pairs too, so that an index in
            // `found` remains the position in the list.
            found.push_back(control);
        }
        longest = std::max(longest, list.size());
    }
    const uint64_t storeVersion = m_pModel->GetGroupControl().GetVersion();
    // Sets the first pair of each list, then the second, and so on. For a list A of two pairs and
    // a list B of three, the order is A0, B0, A1, B1, B2, so lists with equal key order set the
    // same control for one job after another.
    for (std::size_t position = 0; position < longest; ++position) {
        for (std::size_t offset = begin; offset < end; ++offset) {
            const std::vector<QnSettingControl*>& found = controls[offset - begin];
            if (position < found.size() && found[position] != nullptr) {
                SetJobPair(*found[position], JobAt(firstJob, offset),
                           settings[offset][position].value, asDefault);
            }
        }
    }
    // The pointers collected above hold only while the store keeps its controls, which is why
    // deferred pairs are excluded from this pass. The cast below keeps the variable used in builds
    // without assertions.
    assert(storeVersion == m_pModel->GetGroupControl().GetVersion() &&
           "setting a job's value for the job alone changed the store's controls");
    (void)storeVersion;
}

int32_t QnMultiJobInfo::SetJobDefaultSettings(int32_t job, const std::vector<KeyValue>& settings,
                                              const std::vector<KeyValue>& mixedMedia)
{
    if (!CheckJobIndex(job))
        return kModelResultFailed;
    // Only the defaults of the controls change here; the jobs' current values are not set by this
    // loop.
    for (const KeyValue& pair : settings)
        (void)m_pModel->SetJobControlDefaultSetting(job, pair);
    SetPageRangeUnknown(job, /*setting=*/false, /*defaultSetting=*/true);
    return SetJobMixedMediaSettings(job, mixedMedia, /*asDefault=*/true);
}

int32_t QnMultiJobInfo::SetJobMixedMediaSettings(int32_t job,
                                                 const std::vector<KeyValue>& mixedMedia,
                                                 bool asDefault)
{
    // An empty list means there is nothing to apply, not that the job's mixed media should be
    // cleared, so it counts as success.
    if (m_pMixedMediaInfo == nullptr || mixedMedia.empty())
        return kModelResultOk;
    QnMixedMediaSettings& collection = m_pMixedMediaInfo->GetSettings();
    if (asDefault) {
        (void)collection.SetDefaultSettings(mixedMedia, job);
        // The defaults have to be in the collection before they are restored for the job, so these
        // two calls cannot change places.
        collection.RestoreDefaultSettings(job);
        (void)m_pMixedMediaInfo->SetDefaultMixedMediaInUse(job);
    } else {
        (void)collection.SetSettings(mixedMedia, job);
    }
    (void)m_pMixedMediaInfo->SetMixedMediaInUse(job);
    // Results of the calls on the collection are discarded, so a list it refuses does not show up
    // in what the callers get.
    return kModelResultOk;
}

int32_t QnMultiJobInfo::GetJobSettings(int32_t job, std::vector<KeyValue>& settings,
                                       std::vector<KeyValue>& mixedMedia, bool changedOnly)
{
    if (!CheckJobIndex(job))
        return kModelResultFailed;
    (void)GetJobControlsSettings(job, settings, changedOnly);
    // Pairs already in `settings` stay, and those of the job are added behind them.
    FinishJobSettings(job, settings, mixedMedia);
    return kModelResultOk;
}

int32_t QnMultiJobInfo::GetJobsSettings(int32_t firstJob,
                                        std::vector<std::vector<KeyValue>>& settings,
                                        std::vector<std::vector<KeyValue>>& mixedMedia,
                                        bool changedOnly, bool overwrite)
{
    if (mixedMedia.size() != settings.size()) {
        // On failure a caller that reuses its lists must not take the old pairs for values of
        // these jobs.
        if (overwrite) {
            for (std::vector<KeyValue>& list : settings)
                list.clear();
        }
        return kModelResultFailed;
    }
    // Plain variables: a lambda may not capture structured bindings in C++17.
    const std::pair<std::size_t, std::size_t> existing =
        ExistingJobs(firstJob, settings.size(), m_nJobs);
    const std::size_t begin = existing.first;
    const std::size_t end = existing.second;
    // Counts the pairs at the front of each list that are to be kept. Starting at 0 lets old pairs
    // be overwritten in place; without `overwrite` it starts at the list's size, so that new pairs
    // are appended.
    std::vector<std::size_t> written(settings.size(), 0); // each list's pairs of its job
    if (!overwrite) {
        for (std::size_t offset = 0; offset < settings.size(); ++offset)
            written[offset] = settings[offset].size();
    }
    // Controls form the outer loop so that what a Qualifier finds out about a control is worked
    // out once and serves all jobs.
    ForEachSettingControl([&](const QnSettingControl& control) {
        const Qualifier qualifier(*this, control, changedOnly);
        if (qualifier.QualifiesNoJob())
            return;
        for (std::size_t offset = begin; offset < end; ++offset)
            AppendJobSetting(qualifier, JobAt(firstJob, offset), settings[offset], written[offset]);
    });
    // Cuts off old pairs that were not overwritten: five old pairs and three written ones leave
    // three. It must precede the finishing steps, which search the lists by key and would find the
    // leftovers. Lists without a job are emptied here when overwriting.
    for (std::size_t offset = 0; offset < settings.size(); ++offset)
        settings[offset].erase(settings[offset].begin() +
                                   static_cast<std::ptrdiff_t>(written[offset]),
                               settings[offset].end());
    for (std::size_t offset = begin; offset < end; ++offset) {
        const int32_t job = JobAt(firstJob, offset);
        FinishControlsSettings(job, settings[offset]);
        FinishJobSettings(job, settings[offset], mixedMedia[offset]);
    }
    return begin == 0 && end == settings.size() ? kModelResultOk : kModelResultFailed;
}

void QnMultiJobInfo::FinishJobSettings(int32_t job, std::vector<KeyValue>& settings,
                                       std::vector<KeyValue>& mixedMedia)
{
    CStdStr<wchar_t> range;
    if (m_pModel->IsJobVDPRangeDefined(range, job)) {
        const CStdStr<wchar_t> pageRangeKey = m_pModel->GetPageRangeKey();
        // The page range control may have been left out because its value is unknown, so the pair
        // is added when it is not there to be cleared.
        if (KeyValue* pageRange = FindPair(settings, pageRangeKey))
            pageRange->value.clear();
        else
            settings.emplace_back(pageRangeKey, L"");
    }
    if (m_pMixedMediaInfo == nullptr)
        return;
    QnMixedMediaSettings& collection = m_pMixedMediaInfo->GetSettings();
    // Tab positions are stored in the tabs' properties, so they have to be calculated before the
    // collection is read out.
    collection.CalculateTabPosition(job);
    (void)collection.GetSettings(mixedMedia, job);
    // A pair supplied by a control takes precedence over what the collection would say.
    if (FindPair(settings, InUseKeyword) != nullptr)
        return;
    // A job that has no mixed media gets "False" only if that is a change. An untouched job gets
    // no pair at all.
    if (collection.HasSettings(job))
        settings.emplace_back(InUseKeyword, L"True");
    else if (collection.HasBeenChanged(job))
        settings.emplace_back(InUseKeyword, L"False");
}

int32_t QnMultiJobInfo::GetJobControlsSettings(int32_t job, std::vector<KeyValue>& settings,
                                               bool changedOnly) const
{
    ForEachSettingControl([&](const QnSettingControl& control) {
        AppendJobSetting(control, job, settings, changedOnly);
    });
    FinishControlsSettings(job, settings);
    return kModelResultOk;
}

void QnMultiJobInfo::FinishControlsSettings(int32_t job, std::vector<KeyValue>& settings) const
{
    // In driver scope the page size's custom pair starts with "Option", which GetCustomSizeSetting
    // translates into an option key instead of asking for the job's custom size.
    const bool isDriver = m_pModel->GetScope() == ScopeDriver;
    (void)GetCustomSizeSetting(
        settings, L"*PageSize", job,
        KeyValue(QnControlInfo::GetCustomPageSizeKey(), isDriver ? L"Option" : L""));
    (void)GetCustomSizeSetting(settings, L"*QnPrintSize", job, KeyValue(L"*CustomPrintSize", L""));
    // Sizes must read the same wherever the list is used, so the cover size gets a decimal point
    // just as the custom sizes do.
    if (KeyValue* coverSize = FindPair(settings, BookletCoverSizeKeyword))
        StrFmt::UseDotDecimalPoint(coverSize->value);
}

int32_t QnMultiJobInfo::GetJobControlSetting(const std::wstring& keyword, int32_t job,
                                             std::vector<KeyValue>& settings,
                                             bool changedOnly) const
{
    // An unknown keyword adds nothing and still returns kModelResultOk, so callers have to look at
    // the list. Custom size pairs are not added on this path.
    if (const QnSettingControl* control = m_pModel->FindSettingControl(keyword))
        AppendJobSetting(*control, job, settings, changedOnly);
    return kModelResultOk;
}

void QnMultiJobInfo::AppendJobSetting(const QnSettingControl& control, int32_t job,
                                      std::vector<KeyValue>& settings, bool changedOnly) const
{
    // Starting at the list's size makes the shared overload append instead of overwriting a pair.
    std::size_t written = settings.size();
    AppendJobSetting(Qualifier(*this, control, changedOnly), job, settings, written);
}

void QnMultiJobInfo::AppendJobSetting(const Qualifier& qualifier, int32_t job,
                                      std::vector<KeyValue>& settings, std::size_t& written) const
{
    if (!qualifier.Qualifies(job))
        return;
    const QnSettingControl& control = qualifier.Control();
    const CStdStr<wchar_t>* setting = control.FindJobSetting(job);
    // A value that is missing or unknown is left out completely, so the reader of the list sees no
    // pair for that control.
    if (setting == nullptr || IsUnknownSetting(*setting))
        return;
    // `written` never exceeds the list's size: pairs below it belong to this job, and those from
    // it on are leftovers to reuse. Assigning to an old pair can reuse the memory of its strings.
    if (written < settings.size()) {
        KeyValue& pair = settings[written];
        pair.key = control.GetKeyword();
        pair.value = *setting;
    } else {
        settings.emplace_back(control.GetKeyword(), *setting);
    }
    ++written;
}

int32_t QnMultiJobInfo::GetCustomSizeSetting(std::vector<KeyValue>& settings,
                                             const std::wstring& sizeKeyword, int32_t job,
                                             KeyValue custom) const
{
    const int sizeIndex = StrUtl::FindKey(settings, sizeKeyword.c_str(), /*byValue=*/false);
    if (sizeIndex < 0)
        return kModelResultFailed;
    const KeyValue size = settings[static_cast<std::size_t>(sizeIndex)];
    // `settings` must already hold the size pair; without it the call fails above and adds
    // nothing. A named size gets the custom pair as well, with "False".
    if (!m_pModel->IsCustomPageSizeSetting(size)) {
        custom.value = L"False";
    } else if (custom.value.empty()) {
        custom.value = m_pModel->GetCustomPageSizeSetting(job);
    } else {
        CStdStr<wchar_t> name;
        CStdStr<wchar_t> key;
        // A value passed in names an option of the size control. It is translated to the option's
        // name and then to the key that name has under the custom keyword for this job. If either
        // step fails, no pair is inserted.
        if (m_pModel->GetControlOptionName(sizeKeyword, custom.value, name) != kModelResultOk ||
            m_pModel->GetControlOptionKeyFromName(custom.key, name, key, job) != kModelResultOk)
            return kModelResultFailed;
        custom.value = key;
    }
    StrFmt::UseDotDecimalPoint(custom.value);
    // The custom pair goes directly behind its size pair: a size at index 3 puts it at index 4 and
    // moves the rest back by one.
    settings.insert(settings.begin() + sizeIndex + 1, custom);
    return kModelResultOk;
}

bool QnMultiJobInfo::IsQualifiedControl(const QnSettingControl& control, int32_t job,
                                        bool changedOnly) const
{
    return Qualifier(*this, control, changedOnly).Qualifies(job);
}

// Gathers the answers that do not depend on a job, so that testing many jobs against one control
// does not repeat them. The flag is looked up only when unchanged controls are to be left out,
// since otherwise it makes no difference.
QnMultiJobInfo::Qualifier::Qualifier(const QnMultiJobInfo& jobs, const QnSettingControl& control,
                                     bool changedOnly)
    : m_jobs(jobs), m_control(control), m_internal(control.IsInternal()),
      m_changedOnly(changedOnly), m_forceSave(changedOnly && control.HasFlags(L"ForceSaveBM"))
{}

bool QnMultiJobInfo::Qualifier::Qualifies(int32_t job) const
{
    if (m_internal)
        return false;
    if (!m_changedOnly)
        return true;
    // Such a control is listed even when unchanged, unless the job's booklet setting is exactly
    // "False". A setting that cannot be read is cleared and so also leads to listing.
    if (m_forceSave) {
        KeyValue booklet(L"*QnRIPBooklet", L"");
        if (m_jobs.m_pModel->GetJobControlSetting(job, booklet) != kModelResultOk)
            booklet.value.clear();
        if (booklet.value != L"False")
            return true;
    }
    bool changed = false;
    // A control that cannot tell whether it has changed counts as unchanged.
    return m_control.HasBeenChanged(job, changed) == kModelResultOk && changed;
}

bool QnMultiJobInfo::Qualifier::QualifiesNoJob() const
{
    // May be true only if Qualifies would refuse each job, because GetJobsSettings then skips the
    // control altogether. A forced control is not ruled out here, as its answer depends on the
    // booklet setting of each job.
    return m_internal || (m_changedOnly && !m_forceSave && !m_control.MayHaveChangedForSomeJob());
}

// --- Changes ---

void QnMultiJobInfo::ControlsHaveBeencChanged(std::vector<CStdStr<wchar_t>>& keywords,
                                              int32_t job) const
{
    ForEachSettingControl([&](const QnSettingControl& control) {
        if (IsQualifiedControl(control, job, /*changedOnly=*/true))
            keywords.push_back(control.GetKeyword());
    });
    // Mixed media can change without its control reporting it. The search keeps the keyword from
    // being listed twice, also when the caller's list already held it.
    if (m_pMixedMediaInfo != nullptr &&
        std::find(keywords.begin(), keywords.end(), InUseKeyword) == keywords.end() &&
        m_pMixedMediaInfo->GetSettings().HasBeenChanged(job))
        keywords.push_back(InUseKeyword);
}

bool QnMultiJobInfo::JobNeedsRerip(int32_t job) const
{
    bool needsRerip = false;
    ForEachSettingControl([&](const QnSettingControl& control) {
        bool changed = false;
        // Once one changed control with the flag is found, the remaining ones are passed over
        // without being asked. Internal controls count here too, as no Qualifier is involved.
        if (!needsRerip && control.HasFlags(L"Rerip") &&
            control.HasBeenChanged(job, changed) == kModelResultOk && changed)
            needsRerip = true;
    });
    return needsRerip;
}

// --- Mixed media of the selected jobs ---

int32_t QnMultiJobInfo::UpdateMixedMediaInUse()
{
    if (m_pMixedMediaInfo == nullptr)
        return kModelResultFailed;
    // The state kept for the current job is updated as well as that of each selected job; failures
    // of single jobs are not reported.
    for (int32_t job : m_selectedJobs)
        (void)m_pMixedMediaInfo->SetMixedMediaInUse(job);
    (void)m_pMixedMediaInfo->SetMixedMediaInUse(QnMixedMediaInfo::CurrentJob);
    return kModelResultOk;
}

int32_t QnMultiJobInfo::ResetMixedMedia()
{
    if (m_pMixedMediaInfo == nullptr)
        return kModelResultFailed;
    for (int32_t job : m_selectedJobs)
        (void)m_pModel->ResetMixedMedia(job);
    bool enabled = false;
    // The selected jobs are reset in any case, but the current settings only while the control is
    // enabled. If its state cannot be read, they are left alone.
    if (m_pModel->GetControlEnabled(InUseKeyword, enabled) == kModelResultOk && enabled)
        m_pMixedMediaInfo->ResetMixedMedia(QnMixedMediaInfo::CurrentJob);
    return kModelResultOk;
}

int32_t QnMultiJobInfo::SetJobsControlEnabled(const std::vector<int32_t>& jobs,
                                              const std::wstring& keyword,
                                              const std::vector<bool>& flags, bool onlyDisable)
{
    // The jobs are passed on as given, without a check against m_nJobs or the selection.
    return m_pModel->SetJobsControlEnabled(jobs, keyword, flags, onlyDisable);
}
