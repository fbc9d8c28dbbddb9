/*
 * Keeps jobs in a map of maps, by data-source name and then job id, and applies job events to it.
 * Update converts a server event into a CJobEvent, UpdateData passes its action on, and
 * ApplyAction picks the add, update or remove method. One recursive mutex guards the map;
 * InsertJob and FindJob do not take it and rely on their callers holding it.
 */
#include "jobs/CDataJobs.h"

#include "gateway/ApResultCodes.h"
#include "jobs/CJobEvent.h"
#include "jobs/JobModelTexts.h"

namespace quarn_ap_internal_framework {

void CDataJobs::InsertJob(JobsById& jobs, const CStdStr<wchar_t>& jobId, const CJobInfo& job)
{
    // One search serves both purposes: it finds the stored job, which is kept unchanged, or the
    // place where the new one belongs, passed on as the hint. The job is copied only when it is
    // really inserted.
    const auto found = jobs.lower_bound(jobId);
    if (found != jobs.end() && found->first == jobId)
        return;
    jobs.emplace_hint(found, jobId, std::make_unique<CJobInfo>(job));
}

void CDataJobs::AddJob(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& jobId,
                       const CJobInfo& job)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    InsertJob(JobsOf(dataSource), jobId, job);
}

void CDataJobs::UpdateJob(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& jobId,
                          const CJobInfo& job)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    int32_t result = kApOk;
    // An unknown data source or job id is ignored, so an update never adds a job.
    if (CJobInfo* stored = FindJob(dataSource, jobId, result))
        stored->Update(job);
}

void CDataJobs::RemoveJob(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& jobId)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto source = m_mapJobs.find(dataSource);
    // The data source keeps its entry even when its last job goes, so a later lookup gives
    // kApJobIdNotFound, not kApDataSourceNotFound.
    if (source != m_mapJobs.end())
        source->second.erase(jobId);
}

void CDataJobs::RemoveJobs(const CStdStr<wchar_t>& dataSource)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_mapJobs.erase(dataSource);
}

CStdStr<wchar_t> CDataJobs::UpdateData(const CJobEvent& event)
{
    return ApplyAction(event.m_nAction, event);
}

CStdStr<wchar_t> CDataJobs::ApplyAction(int32_t action, const CJobEvent& event)
{
    // The methods called below lock the same mutex again on this thread, which works only because
    // it is recursive.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    switch (action) {
    case kJobActionAdd:
        AddJob(event.m_strDataSource, event.m_strJobID, event.m_job);
        break;
    case kJobActionUpdate:
        UpdateJob(event.m_strDataSource, event.m_strJobID, event.m_job);
        break;
    // Nothing is changed, yet the data-source name is still returned; only an unknown action gives
    // the empty text.
    case kJobActionKeep:
    case kJobActionKeepAlso:
        break;
    case kJobActionRemove:
        RemoveJob(event.m_strDataSource, event.m_strJobID);
        break;
    default:
        return EMPTYSTRING;
    }
    return event.m_strDataSource;
}

CStdStr<wchar_t> CDataJobs::Update(const ConcordJobEvent* event)
{
    CJobEvent jobEvent;
    (void)jobEvent.Set(event);
    return UpdateData(jobEvent);
}

// The returned job still belongs to the map, so the pointer may be used only while the caller
// holds the lock. On null, result tells which of the two lookups failed.
CJobInfo* CDataJobs::FindJob(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& jobId,
                             int32_t& result)
{
    const auto source = m_mapJobs.find(dataSource);
    if (source == m_mapJobs.end()) {
        result = kApDataSourceNotFound;
        return nullptr;
    }
    const auto job = source->second.find(jobId);
    if (job == source->second.end()) {
        result = kApJobIdNotFound;
        return nullptr;
    }
    result = kApOk;
    return job->second.get();
}

int32_t CDataJobs::GetJobAttribute(const CStdStr<wchar_t>& dataSource,
                                   const CStdStr<wchar_t>& jobId, const CStdStr<wchar_t>& key,
                                   CStdStr<wchar_t>& value, CStdStr<wchar_t>& displayValue)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    int32_t result = kApOk;
    const CJobInfo* job = FindJob(dataSource, jobId, result);
    if (job == nullptr)
        return result;
    value = job->GetValue(key);
    // An empty value counts as a missing attribute. By then value has been overwritten, while
    // displayValue is left as the caller passed it.
    if (value.empty())
        return kApJobAttributeNotFound;
    displayValue = job->GetDisplayValue(key);
    return kApOk;
}

int32_t CDataJobs::GetJobProperties(const CStdStr<wchar_t>& dataSource,
                                    const CStdStr<wchar_t>& jobId,
                                    std::vector<KeyValue>& properties, int32_t& deviceIndex,
                                    std::string& pdl)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    int32_t result = kApOk;
    const CJobInfo* job = FindJob(dataSource, jobId, result);
    // When the lookup fails, the three outputs stay untouched and only the result code reports it.
    if (job != nullptr)
        job->GetProperties(properties, deviceIndex, pdl);
    return result;
}

} // namespace quarn_ap_internal_framework
