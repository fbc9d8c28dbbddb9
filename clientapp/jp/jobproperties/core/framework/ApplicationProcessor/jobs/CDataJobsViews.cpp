// The views of a job store: filtering, sorting and the rows of a job list.
#include "jobs/CDataJobs.h"

#include "jobs/CDataViewInfo.h"
#include "jobs/SortJobs.h"

#include <algorithm>

namespace quarn_ap_internal_framework {

namespace {

// As text, "10" would sort before "9", so the page and copy counts are compared as numbers.
enumSortType SortTypeOf(const CStdStr<wchar_t>& column)
{
    return column == L"num pages" || column == L"num copies" ? kSortTypeInteger : kSortTypeText;
}

} // namespace

void CDataJobs::GetJobs(const CStdStr<wchar_t>& dataSource,
                        const std::vector<CStdStr<wchar_t>>& columns, Rows& rows,
                        const CDataViewInfo* view)
{
    // Cleared before the null check, so a call without a view gives no rows instead of the
    // caller's old ones.
    rows.clear();
    if (view == nullptr)
        return;
    // Held until the rows are built: the list below holds pointers into the store, and a job
    // removed meanwhile would leave one dangling.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<CJobInfo*>& jobs = GetJobsView(view->m_strViewType);
    // The list is kept per view type and still holds the pointers of the last build, perhaps to
    // records removed since; they must go before anything reads them.
    jobs.clear();
    FilterView(dataSource, view, jobs);
    SortView(*view, jobs);
    rows.reserve(jobs.size());
    for (const CJobInfo* job : jobs) {
        std::vector<CStdStr<wchar_t>>& row = rows.emplace_back();
        row.reserve(columns.size());
        for (const CStdStr<wchar_t>& column : columns)
            row.push_back(job->GetDisplayValue(column));
    }
}

std::vector<CJobInfo*>& CDataJobs::GetJobsView(const CStdStr<wchar_t>& viewType)
{
    return m_mapViews[viewType];
}

void CDataJobs::FilterView(const CStdStr<wchar_t>& dataSource, const CDataViewInfo* view,
                           std::vector<CJobInfo*>& jobs)
{
    // IsVisible reads the view through this pointer, so it has to be set before AppendVisible
    // runs.
    m_filter.SetFilter(view);
    // Counts the jobs before filtering, so this is an upper bound and the appends need no
    // reallocation.
    jobs.reserve(jobs.size() + CountJobs(dataSource));
    if (!dataSource.empty()) {
        // A lookup with find, as operator[] would add an entry for an unknown data source.
        const auto source = m_mapJobs.find(dataSource);
        if (source != m_mapJobs.end())
            AppendVisible(source->second, jobs);
        return;
    }
    for (const auto& source : m_mapJobs)
        AppendVisible(source.second, jobs);
}

void CDataJobs::AppendVisible(const JobsById& jobs, std::vector<CJobInfo*>& visible) const
{
    for (const auto& job : jobs) {
        if (m_filter.IsVisible(job.second.get()))
            visible.push_back(job.second.get());
    }
}

std::size_t CDataJobs::CountJobs(const CStdStr<wchar_t>& dataSource) const
{
    if (!dataSource.empty()) {
        const auto source = m_mapJobs.find(dataSource);
        return source == m_mapJobs.end() ? 0 : source->second.size();
    }
    std::size_t count = 0;
    for (const auto& source : m_mapJobs)
        count += source.second.size();
    return count;
}

void CDataJobs::SortView(const CDataViewInfo& view, std::vector<CJobInfo*>& jobs)
{
    const SortJobs order(view.m_strSortColumn, SortTypeOf(view.m_strSortColumn),
                         view.m_bAscending);
    using KeyedJob = std::pair<JobSortKey, CJobInfo*>;
    std::vector<KeyedJob> keyed;
    keyed.reserve(jobs.size());
    // Each record's attributes are scanned once here, not again at every comparison of the sort.
    for (CJobInfo* job : jobs)
        keyed.emplace_back(order.MakeKey(job), job);
    // Jobs that compare equal keep the order FilterView gave them.
    std::stable_sort(keyed.begin(), keyed.end(), [&order](const KeyedJob& a, const KeyedJob& b) {
        return order(a.first, b.first);
    });
    std::transform(keyed.begin(), keyed.end(), jobs.begin(),
                   [](const KeyedJob& entry) { return entry.second; });
}

} // namespace quarn_ap_internal_framework
