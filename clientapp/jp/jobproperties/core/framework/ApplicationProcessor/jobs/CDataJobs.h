#pragma once

#include "jobs/CJobFilter.h"
#include "jobs/CJobInfo.h"
#include "CStdString.h"
#include "KeyValue.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct ConcordJobEvent;

namespace quarn_ap_internal_framework {

class CJobEvent;
struct CDataViewInfo;

// The jobs of every print server (data source) the client knows, by data-source name and job ID
// (both ordered as text, character by character), and the views built from them. The store owns
// its records. Threads: events arrive on the RPC runtime's threads, lookups and views on request
// and data-manager threads; every operation holds m_mutex from start to end.
class CDataJobs
{
public:
    using Rows = std::vector<std::vector<CStdStr<wchar_t>>>;

    CDataJobs() = default;
    CDataJobs(const CDataJobs&) = delete;
    CDataJobs& operator=(const CDataJobs&) = delete;
    virtual ~CDataJobs() = default;

    // Adds a copy unless the job ID is stored already (the stored record then stays as it was).
    void AddJob(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& jobId,
                const CJobInfo& job);
    // Updates the stored record's attributes from `job` (CJobInfo::Update); nothing when the job
    // is not stored.
    void UpdateJob(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& jobId,
                   const CJobInfo& job);
    // Removes one job; the data source's entry stays, empty or not.
    void RemoveJob(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& jobId);
    // Removes every job of the data source and its entry.
    void RemoveJobs(const CStdStr<wchar_t>& dataSource);

    // Applies the event's action: the data-source name, or the empty text when the event asked
    // for nothing.
    CStdStr<wchar_t> UpdateData(const CJobEvent& event);
    // A server job event, turned into a CJobEvent first (outside the lock).
    CStdStr<wchar_t> Update(const ConcordJobEvent* event);
    void UpdateProgress(const CStdStr<wchar_t>& /*dataSource*/, const CJobInfo& /*job*/) {}
    void UpdateRerouted(const CStdStr<wchar_t>& /*dataSource*/,
                        const CStdStr<wchar_t>& /*otherDataSource*/, const CJobInfo& /*job*/,
                        bool /*flag*/)
    {}

    // One attribute of one job: 0; kApDataSourceNotFound; kApJobIdNotFound;
    // kApJobAttributeNotFound when its value is empty (`value` is then empty and `displayValue`
    // untouched).
    int32_t GetJobAttribute(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& jobId,
                            const CStdStr<wchar_t>& key, CStdStr<wchar_t>& value,
                            CStdStr<wchar_t>& displayValue);
    // CJobInfo::GetProperties of one job: 0, kApDataSourceNotFound or kApJobIdNotFound.
    int32_t GetJobProperties(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& jobId,
                             std::vector<KeyValue>& properties, int32_t& deviceIndex,
                             std::string& pdl);

    // The rows of a view: the jobs of `dataSource` (of every data source when empty) that the
    // view type shows, sorted by the view's column and direction (stable), one row per job with
    // the display value of each requested column. Throws std::exception, with the lock
    // released, when the view's sort column is empty and two or more jobs are shown.
    void GetJobs(const CStdStr<wchar_t>& dataSource, const std::vector<CStdStr<wchar_t>>& columns,
                 Rows& rows, const CDataViewInfo* view);
    // Sorts by the view's column ("num pages" and "num copies" as integers) and direction.
    static void SortView(const CDataViewInfo& view, std::vector<CJobInfo*>& jobs);

protected:
    using JobsById = std::map<CStdStr<wchar_t>, std::unique_ptr<CJobInfo>>;

    // Applies a store action to the event's job: the data-source name, or the empty text for an
    // action that asks for nothing.
    CStdStr<wchar_t> ApplyAction(int32_t action, const CJobEvent& event);
    // The data source's jobs, an empty entry made when it has none. The caller holds m_mutex.
    JobsById& JobsOf(const CStdStr<wchar_t>& dataSource) { return m_mapJobs[dataSource]; }
    // Inserts a copy unless the ID is there. The caller holds m_mutex.
    static void InsertJob(JobsById& jobs, const CStdStr<wchar_t>& jobId, const CJobInfo& job);

    std::recursive_mutex m_mutex;

private:
    // The scratch list of a view type, made empty on first use; touched only under m_mutex.
    std::vector<CJobInfo*>& GetJobsView(const CStdStr<wchar_t>& viewType);
    // Appends the jobs the view shows, data sources and jobs in ID order. The records stay the
    // store's: the caller holds m_mutex while it uses them.
    void FilterView(const CStdStr<wchar_t>& dataSource, const CDataViewInfo* view,
                    std::vector<CJobInfo*>& jobs);
    void AppendVisible(const JobsById& jobs, std::vector<CJobInfo*>& visible) const;
    std::size_t CountJobs(const CStdStr<wchar_t>& dataSource) const;
    CJobInfo* FindJob(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& jobId,
                      int32_t& result);

    std::map<CStdStr<wchar_t>, JobsById> m_mapJobs;                // guarded by m_mutex
    std::map<CStdStr<wchar_t>, std::vector<CJobInfo*>> m_mapViews; // guarded by m_mutex
    CJobFilter m_filter;                                           // guarded by m_mutex
};

} // namespace quarn_ap_internal_framework
