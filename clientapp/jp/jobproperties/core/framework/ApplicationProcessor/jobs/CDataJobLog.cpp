/*
 * Turns accounting events and job-log results into CJobLogEvent records and applies them to the
 * job map inherited from CDataJobs. Update and Add build the event outside the lock and pass it to
 * UpdateData, which filters the log action before ApplyAction locks and changes the map. AddJobs
 * needs no event and inserts a whole batch under one lock.
 */
#include "jobs/CDataJobLog.h"

#include "jobs/CJobLogEvent.h"
#include "jobs/JobModelTexts.h"

#include <algorithm>

namespace quarn_ap_internal_framework {

CStdStr<wchar_t> CDataJobLog::UpdateData(const CJobLogEvent& event)
{
    // ApplyAction would also accept the update and keep-also actions, so they are screened out
    // here.
    const int32_t action = event.m_nLogAction;
    const bool isLogAction =
        action == kJobActionAdd || action == kJobActionKeep || action == kJobActionRemove;
    return isLogAction ? ApplyAction(action, event) : CStdStr<wchar_t>(EMPTYSTRING);
}

CStdStr<wchar_t> CDataJobLog::Update(const ConcordExtendedAccountingEvent* event)
{
    CJobLogEvent logEvent;
    (void)logEvent.Set(event);
    return UpdateData(logEvent);
}

CStdStr<wchar_t> CDataJobLog::Add(const CStdStr<wchar_t>& dataSource, int32_t index,
                                  const ConcordAttributes* list)
{
    if (list == nullptr)
        return EMPTYSTRING;
    CJobLogEvent logEvent;
    (void)logEvent.NewJobLogRecord(dataSource, index, list);
    logEvent.m_nLogAction = kJobActionAdd;
    return UpdateData(logEvent);
}

void CDataJobLog::AddJobs(const CStdStr<wchar_t>& dataSource,
                          const std::vector<CStdStr<wchar_t>>& keys,
                          const std::vector<CJobInfo>& records)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    JobsById& entries = JobsOf(dataSource);
    // The shorter list decides: with 3 keys and 2 records, only the first 2 pairs are taken.
    const std::size_t count = std::min(keys.size(), records.size());
    for (std::size_t i = 0; i < count; ++i)
        InsertJob(entries, keys[i], records[i]);
}

} // namespace quarn_ap_internal_framework
