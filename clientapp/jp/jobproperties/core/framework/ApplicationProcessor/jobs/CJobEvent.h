#pragma once

#include "jobs/CJobInfo.h"
#include "CStdString.h"

#include <concord/ConcordAttributes.h>

#include <cstdint>
#include <string>

struct ConcordJobEvent;
struct ConcordServerHandle;

namespace quarn_ap_internal_framework {

class CDictionary;

// Store actions of a job event.
enum JobEventAction : int32_t
{
    kJobActionNone = 0,
    kJobActionAdd = 1,
    kJobActionUpdate = 2,
    kJobActionKeep = 3,         // changes nothing
    kJobActionKeepAlso = 4,     // changes nothing
    kJobActionRemove = 5,
};

// A server job event turned into a record and a store action. A temporary of the thread that
// applies the event; its texts are pooled in the dictionary.
class CJobEvent
{
public:
    // Fills this object from a job event; an event without one, or whose connection carries no
    // host name, leaves it unchanged with no action. The answer of AddAttributes (kApNullParameter
    // for a dropped event), which callers may ignore.
    int32_t Set(const ConcordJobEvent* event);

    // Appends the list's named entries to m_job, each followed by those of its nested list with
    // the entry's pooled key as their context. kApNullParameter for no list, else 0.
    int32_t AddAttributes(CDictionary& dictionary, const ConcordAttributes* list,
                          const std::string* context);

    CJobInfo m_job;
    CStdStr<wchar_t> m_strJobID;       // the job's ID; a job-log entry's key
    CStdStr<wchar_t> m_strDataSource;  // the host name of the event's connection
    int32_t m_nAction = kJobActionNone;

protected:
    // Sets the data source of this object and its record from the connection's host name; false
    // when there is none.
    bool SetDataSourceFrom(const ConcordServerHandle* server);

private:
    void AddEntries(CDictionary& dictionary, const ConcordAttributes& list,
                    const std::string* context, int depth);
};

} // namespace quarn_ap_internal_framework
