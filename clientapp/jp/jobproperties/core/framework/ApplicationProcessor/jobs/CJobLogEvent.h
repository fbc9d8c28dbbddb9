#pragma once

#include "jobs/CJobEvent.h"

struct ConcordExtendedAccountingEvent;

namespace quarn_ap_internal_framework {

// A job-log (accounting) event, or one entry of a job-log request result, turned into a record
// and a store action (m_nLogAction). A temporary of the thread that applies it.
class CJobLogEvent : public CJobEvent
{
public:
    // Fills this object from an accounting event: its key is the record number's low 32 bits in
    // decimal. An event without one, or whose connection carries no host name, leaves it
    // unchanged with no action. The answer of AddAttributes, which callers may ignore.
    int32_t Set(const ConcordExtendedAccountingEvent* event);

    // Fills this object from the job-log record `index` of `dataSource`, whose job ID becomes
    // the index in decimal; no list leaves it unchanged. The answer of AddAttributes.
    int32_t NewJobLogRecord(const CStdStr<wchar_t>& dataSource, int64_t index,
                            const ConcordAttributes* list);

    int32_t m_nLogAction = kJobActionNone;
};

} // namespace quarn_ap_internal_framework
