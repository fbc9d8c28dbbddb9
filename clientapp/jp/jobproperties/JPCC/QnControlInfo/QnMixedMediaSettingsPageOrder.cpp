// Page order and several jobs of QnMixedMediaSettings: the current settings in the order the
// pages of a job run, loading the current settings from what several jobs have in common, and
// checking a page range against every selected job.

#include "QnMixedMediaSettings.h"

#include "QnControlInfo.h"
#include "QnMixedMediaInfo.h"
#include "QnModelResult.h"
#include "QnUnknownSetting.h"
#include "StrFmt.h"
#include "StrUtl.h"

#include <algorithm>
#include <cwctype>
#include <limits>

namespace {

// The pair under this key holds the print position that CalculateTabPosition writes as "x:y".
// GetSettingWithPageIndex drops it, so a listed tab does not show it.
const wchar_t* const CoordKey = L"*Coord";

// The first page of a range string, read as a 32-bit strtoul reads it (porting.md): leading
// blanks and a sign allowed, no digits give 0, a negative number wraps ("-1", the end of the
// job, gives 4294967295 and so sorts after every page), a number too large gives 4294967295.
uint32_t FirstPage(const std::wstring& range)
{
    constexpr uint64_t Largest = std::numeric_limits<uint32_t>::max();
    std::size_t at = 0;
    while (at < range.size() && std::iswspace(range[at]))
        ++at;
    const bool negative = at < range.size() && range[at] == L'-';
    if (at < range.size() && (range[at] == L'-' || range[at] == L'+'))
        ++at;
    uint64_t number = 0;
    bool overflow = false;
    // Reading stops at the first character that is not a digit, so "12-20" gives 12 and "3,7"
    // gives 3.
    for (; at < range.size() && range[at] >= L'0' && range[at] <= L'9'; ++at) {
        number = number * 10 + static_cast<uint64_t>(range[at] - L'0');
        // Holding the number at the 32-bit maximum keeps the next multiplication by ten well
        // inside 64 bits, however many digits follow.
        if (number > Largest) {
            overflow = true;
            number = Largest;
        }
    }
    // This comes before the sign is applied: negating the held maximum would give 1, and a hugely
    // negative number would then sort near the front instead of last.
    if (overflow)
        return static_cast<uint32_t>(Largest);
    const auto magnitude = static_cast<uint32_t>(number);
    return negative ? 0u - magnitude : magnitude;
}

// Drops the keys and keeps order and duplicates. GetJobsCommonSettings uses it to compare tab sets
// by their values alone.
std::vector<CStdStr<wchar_t>> Values(const std::vector<KeyValue>& pairs)
{
    std::vector<CStdStr<wchar_t>> values;
    for (const KeyValue& pair : pairs)
        values.push_back(pair.value);
    return values;
}

} // namespace

// Builds m_pageOrder by insertion: each setting is placed among those already placed by its first
// page, and the covers are held back for the two ends. The entries are indexes into the current
// setting list, so they describe that list as it stands during this call.
void QnMixedMediaSettings::SortSettingsByPageOrder()
{
    m_pageOrder.clear();
    std::vector<uint32_t> firstPages; // parallel to m_pageOrder
    int32_t frontCover = -1;
    int32_t backCover = -1;
    const std::vector<QnMMSetting>& settings = m_currentSettings.GetSettingList();
    for (std::size_t index = 0; index < settings.size(); ++index) {
        const QnMMSetting& setting = settings[index];
        // Covers have their own places, so their ranges are not read. If the list holds two covers
        // of one kind, the later index replaces the earlier and just one appears in the order.
        if (setting.GetType() == MMSettingFrontCover) {
            frontCover = static_cast<int32_t>(index);
            continue;
        }
        if (setting.GetType() == MMSettingBackCover) {
            backCover = static_cast<int32_t>(index);
            continue;
        }
        const uint32_t firstPage = FirstPage(setting.GetRange());
        std::size_t place = 0;
        for (; place < firstPages.size(); ++place) {
            // Only a greater first page stops the search here, so settings that start on the same
            // page keep their list order.
            if (firstPages[place] > firstPage)
                break;
            const bool placedBefore =
                settings[static_cast<std::size_t>(m_pageOrder[place])].IsInsertBefore();
            // An insert before a page must precede whatever else starts on that page, but it stays
            // behind earlier inserts of the same kind. With first pages 5, 1 and 5, the last being
            // an insert before, the order grows as [0], [1, 0], [1, 2, 0].
            if (firstPages[place] == firstPage && setting.IsInsertBefore() && !placedBefore)
                break;
        }
        // Both vectors get their entry at the same place. Otherwise the comparisons above would
        // pair a page with the wrong setting.
        m_pageOrder.insert(m_pageOrder.begin() + static_cast<std::ptrdiff_t>(place),
                           static_cast<int32_t>(index));
        firstPages.insert(firstPages.begin() + static_cast<std::ptrdiff_t>(place), firstPage);
    }
    // The back cover goes behind everything, including a range such as "-1" that sorts after all
    // pages.
    if (backCover >= 0)
        m_pageOrder.push_back(backCover);
    if (frontCover >= 0)
        m_pageOrder.insert(m_pageOrder.begin(), frontCover);
}

// Positions count from 1, as pages do, while m_pageOrder counts from 0. With the order [1, 2, 0],
// position 2 gives setting 2. A position outside the order, or any position while the order is
// empty, gives -1.
int32_t QnMixedMediaSettings::GetSettingIndexFromPageIndex(int32_t position) const
{
    if (position < 1 || static_cast<std::size_t>(position) > m_pageOrder.size())
        return -1;
    return m_pageOrder[static_cast<std::size_t>(position) - 1];
}

bool QnMixedMediaSettings::GetSettingWithPageIndex(enumMMSettingType& type, CStdStr<wchar_t>& text,
                                                   std::vector<KeyValue>& properties,
                                                   int32_t position, bool pageSizeMode) const
{
    const int32_t index = GetSettingIndexFromPageIndex(position);
    if (index < 0)
        return false;
    // In this mode the caller wants just the type, the properties and the page size as text. The
    // range is not read.
    if (pageSizeMode) {
        type = m_currentSettings.GetSettingType(index);
        // Tabs take their page size from the tab set they share, not from the properties of the
        // single tab.
        if (type == MMSettingTab)
            properties = m_currentSettings.GetTabSetProperties();
        else
            (void)GetPropSetting(index, properties, CurrentJob, /*fromDefaults=*/false);
        const int pageSize = StrUtl::FindKey(properties, QnMixedMediaInfo::GetPageSizeKey().c_str(),
                                             /*byValue=*/false);
        // A setting without a page size still counts as found. `text` then keeps what the caller
        // passed in.
        if (pageSize < 0)
            return true;
        // For a custom size the pair itself does not give the text; it is looked up in the same
        // list under the custom page size key.
        const KeyValue& pair = properties[static_cast<std::size_t>(pageSize)];
        text = m_model->IsCustomPageSizeSetting(pair)
                   ? StrUtl::GetValue(properties, QnControlInfo::GetCustomPageSizeKey().c_str())
                   : pair.value;
        return true;
    }
    CStdStr<wchar_t> range;
    bool before = true;
    if (!GetSetting(index, type, properties, range, before, CurrentJob))
        return false;
    // Blank inserts and tabs stand before or after a page, so their text must carry `before` as
    // well. Other types show the range as it is stored.
    const bool isInsert = type == MMSettingBlankInsert || type == MMSettingTab;
    text = isInsert ? QnMMSetting::ConvertInsertRange(range, before) : range;
    if (type == MMSettingTab) {
        properties.erase(std::remove_if(properties.begin(), properties.end(),
                                        [](const KeyValue& pair) { return pair.key == CoordKey; }),
                         properties.end());
        // The finished list for a tab runs TotalCuts first, then the tab's own properties, then
        // those of the tab set, so one list describes the tab completely.
        const std::vector<KeyValue>& tabSet = m_currentSettings.GetTabSetProperties();
        properties.insert(properties.end(), tabSet.begin(), tabSet.end());
        properties.insert(properties.begin(),
                          KeyValue(L"TotalCuts", StrFmt::GetTxt(static_cast<int>(
                                                     m_currentSettings.GetTotalCuts()))));
    }
    return true;
}

// Replaces the current settings with what the jobs share and makes the result the defaults too. It
// returns kModelResultOk even when none of the jobs exists; both sets then hold the cleared state.
int32_t QnMixedMediaSettings::LoadMultiJobSettings(const std::vector<int32_t>& jobs)
{
    m_currentSettings.ClearSettings(/*reinitialise=*/true);
    std::vector<int32_t> existing;
    // The helpers below dereference JobData(job) without a test, so indexes without data have to
    // be dropped here.
    std::copy_if(jobs.begin(), jobs.end(), std::back_inserter(existing),
                 [this](int32_t job) { return job >= 0 && JobData(job) != nullptr; });
    if (!existing.empty()) {
        m_currentSettings.SetChapters(GetMultiJobChapterSetting(existing));
        m_currentSettings.SetFinishingSubset(GetMultiJobFinishingSubset(existing));
        if (CoverPagesEnabled()) {
            m_currentSettings.SetFrontCoverDefaults(
                GetMultiSettings(MMSettingFrontCover, existing));
            m_currentSettings.SetBackCoverDefaults(GetMultiSettings(MMSettingBackCover, existing));
        }
        if (TabsEnabled())
            m_currentSettings.SetTabSetProperties(GetMultiSettings(MMSettingTabSet, existing));
        // This runs last because for a single job it copies that job's settings over everything
        // set above. For several jobs it adds the shared settings to the values already in place.
        GetJobsCommonSettings(existing);
    }
    // The copy must wait until loading is complete, so that the defaults equal the current
    // settings at the start of an edit.
    m_defaultSettings.Copy(m_currentSettings);
    return kModelResultOk;
}

CStdStr<wchar_t>
QnMixedMediaSettings::GetMultiJobChapterSetting(const std::vector<int32_t>& jobs) const
{
    if (jobs.empty())
        return CStdStr<wchar_t>();
    // The first job serves as the reference. One job that differs is enough to return the unknown
    // marker in place of a chapter text.
    const CStdStr<wchar_t>& chapters = JobData(jobs.front())->GetChapters();
    const bool same = std::all_of(jobs.begin(), jobs.end(), [&](int32_t job) {
        return JobData(job)->HasChapterSetting(chapters);
    });
    return same ? chapters : GetUnknownSetting();
}

bool QnMixedMediaSettings::GetMultiJobFinishingSubset(const std::vector<int32_t>& jobs) const
{
    if (jobs.empty())
        return false;
    // The result is true only when the first job has the subset on and all the others agree. Jobs
    // with true and false give false, just as jobs that are all false do.
    const bool subset = JobData(jobs.front())->GetFinishingSubset();
    return std::all_of(jobs.begin(), jobs.end(),
                       [&](int32_t job) { return JobData(job)->HasFinishingSetting(subset); }) &&
           subset;
}

std::vector<KeyValue> QnMixedMediaSettings::GetMultiSettings(enumMMSettingType type,
                                                             const std::vector<int32_t>& jobs) const
{
    std::vector<KeyValue> common;
    std::vector<KeyValue> initial;
    GetInitSettings(type, initial);
    // The initial settings of the type are the fallback for an empty job list, for a type
    // GetSettingFromData does not handle, and for jobs that differ.
    if (jobs.empty() || GetSettingFromData(*JobData(jobs.front()), type, common) != kModelResultOk)
        return initial;
    for (int32_t job : jobs) {
        std::vector<KeyValue> properties;
        if (GetSettingFromData(*JobData(job), type, properties) == kModelResultOk &&
            !QnMMSetting::IsSameSettings(common, properties))
            return initial;
    }
    return common;
}

int32_t QnMixedMediaSettings::GetSettingFromData(const MMSettingData& data, enumMMSettingType type,
                                                 std::vector<KeyValue>& properties)
{
    switch (type) {
    case MMSettingFrontCover:
        properties = data.GetFrontCoverDefaults();
        return kModelResultOk;
    case MMSettingBackCover:
        properties = data.GetBackCoverDefaults();
        return kModelResultOk;
    case MMSettingTabSet:
        properties = data.GetTabSetProperties();
        return kModelResultOk;
    // Other types leave `properties` untouched, and the failure makes GetMultiSettings return the
    // initial settings.
    default:
        return kModelResultFailed;
    }
}

void QnMixedMediaSettings::GetJobsCommonSettings(const std::vector<int32_t>& jobs)
{
    if (jobs.empty())
        return;
    const MMSettingData& reference = *JobData(jobs.front());
    // With one job there is nothing to compare, so its data is taken over whole, including parts
    // the comparison below does not look at.
    if (jobs.size() == 1) {
        m_currentSettings.Copy(reference);
        return;
    }
    const std::vector<int32_t> others(jobs.begin() + 1, jobs.end());
    const auto allOthers = [&](auto predicate) {
        return std::all_of(others.begin(), others.end(),
                           [&](int32_t job) { return predicate(*JobData(job)); });
    };
    if (allOthers([&](const MMSettingData& data) {
            return data.HasChapterSetting(reference.GetChapters());
        }))
        m_currentSettings.SetChapters(reference.GetChapters());
    if (allOthers([&](const MMSettingData& data) {
            return data.HasFinishingSetting(reference.GetFinishingSubset());
        }))
        m_currentSettings.SetFinishingSubset(reference.GetFinishingSubset());

    const std::vector<CStdStr<wchar_t>> tabValues = Values(reference.GetTabSetProperties());
    // A setting shared by all jobs must be in the first job too, so walking its list is enough.
    // The shared settings are appended in the order they have there.
    for (const QnMMSetting& setting : reference.GetSettingList()) {
        const bool isCommon = allOthers([&](const MMSettingData& data) {
            const std::vector<CStdStr<wchar_t>> theirs = Values(data.GetTabSetProperties());
            // A tab also depends on the tab set of its job. Each value of the first job's set must
            // occur somewhere in the other job's set, whatever its key or place: {36, 5} matches
            // {5, 36, 7}.
            const bool tabValuesShared =
                setting.GetType() != MMSettingTab ||
                std::all_of(tabValues.begin(), tabValues.end(), [&](const CStdStr<wchar_t>& v) {
                    return std::find(theirs.begin(), theirs.end(), v) != theirs.end();
                });
            return tabValuesShared && data.HasSetting(&setting);
        });
        if (isCommon)
            m_currentSettings.AppendSetting(setting);
    }
}

// The setting being edited is a current setting; each job's own copy of it, found by content as
// an edit finds it, must not clash with the new range.
bool QnMixedMediaSettings::IsValidJobsPageRange(const CStdStr<wchar_t>& range, int32_t settingIndex)
{
    const QnMMSetting* edited =
        settingIndex != -1 ? m_currentSettings.GetSetting(settingIndex) : nullptr;
    // The selected jobs index m_jobSettings directly, so each must be the index of an existing
    // entry.
    for (int32_t job : SelectedJobs()) {
        const MMSettingData& data = m_jobSettings[static_cast<std::size_t>(job)];
        CStdStr<wchar_t> excluded;
        // The job's own copy is about to be replaced, so its old range must not count as a clash.
        // Changing "5-8" to "5-9" would otherwise collide with itself.
        if (const QnMMSetting* own = data.GetSetting(data.GetSettingIndex(edited)))
            excluded = own->GetRange();
        ERR_RANGECODE code = RangeValid;
        // The first job that refuses the range ends the check. Its code is kept in the current
        // settings as the reason; when all jobs accept, the stored code is left as it was.
        if (!data.IsValidPageRange(range, code, excluded)) {
            m_currentSettings.SetRangeCode(code);
            return false;
        }
    }
    return true;
}
