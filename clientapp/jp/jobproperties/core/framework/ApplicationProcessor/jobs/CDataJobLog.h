#pragma once

#include "jobs/CDataJobs.h"

struct ConcordAttributes;
struct ConcordExtendedAccountingEvent;

namespace quarn_ap_internal_framework {

class CJobLogEvent;

// The job-log entries of every print server, by data-source name and entry key, filled from
// accounting events and job-log results. Threads as CDataJobs.
class CDataJobLog : public CDataJobs
{
public:
    ~CDataJobLog() override = default;

    // Applies the event's log action: an addition, or nothing for action 3; the data-source name
    // for actions 1, 3 and 5, else the empty text.
    CStdStr<wchar_t> UpdateData(const CJobLogEvent& event);
    // An accounting event, turned into a CJobLogEvent first (outside the lock).
    CStdStr<wchar_t> Update(const ConcordExtendedAccountingEvent* event);
    // Adds entry `index` of a job-log result; nothing, and the empty text, without a list.
    CStdStr<wchar_t> Add(const CStdStr<wchar_t>& dataSource, int32_t index,
                         const ConcordAttributes* list);
    // Adds record i under key i, keeping any entry stored under that key already; records
    // without a key are not added. The data source gets an entry, even an empty one.
    void AddJobs(const CStdStr<wchar_t>& dataSource, const std::vector<CStdStr<wchar_t>>& keys,
                 const std::vector<CJobInfo>& records);
};

} // namespace quarn_ap_internal_framework
