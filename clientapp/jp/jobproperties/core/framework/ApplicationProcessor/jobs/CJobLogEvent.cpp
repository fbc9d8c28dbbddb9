/*
 * Fills the record and job ID from an accounting event or from one entry of a job log. Both ways
 * end in the attribute reader inherited from CJobEvent. Only Set chooses an action, and it goes
 * into m_nLogAction; the inherited m_nAction is not touched.
 */
#include "jobs/CJobLogEvent.h"

#include "gateway/ApResultCodes.h"
#include "data/CDictionary.h"
#include "gateway/SingletonHolderMod.h"
#include "StrFmt.h"

#include <c10_types.h>

namespace quarn_ap_internal_framework {

namespace {

int32_t ActionOfAccountingEvent(int32_t type)
{
    switch (type) {
    case 0:
        return kJobActionAdd;
    case 1:
        return kJobActionUpdate;
    case 2:
        return kJobActionKeep;
    default:
        return kJobActionNone;
    }
}

} // namespace

int32_t CJobLogEvent::Set(const ConcordExtendedAccountingEvent* event)
{
    if (event == nullptr)
        return kApOk;
    if (!SetDataSourceFrom(event->server))
        return kApNullParameter;
    // The low 32 bits are read as a signed number, so low bits of 0xFFFFFFFF give the key "-1".
    const auto lowBits = static_cast<int32_t>(static_cast<uint32_t>(event->recordNumber));
    m_strJobID = StrFmt::GetTxt(static_cast<int>(lowBits));
    // Stored before the attributes are read, so an event without a list still has its key and
    // action.
    m_nLogAction = ActionOfAccountingEvent(event->type);
    return AddAttributes(*SingletonHolderMod<CDictionary>::GetInstance(), event->attributes,
                         nullptr);
}

int32_t CJobLogEvent::NewJobLogRecord(const CStdStr<wchar_t>& dataSource, int64_t index,
                                      const ConcordAttributes* list)
{
    if (list == nullptr)
        return kApOk;
    m_strJobID = StrFmt::GetTxt(static_cast<long>(index));
    m_strDataSource = dataSource;
    m_job.SetDataSourceID(dataSource);
    return AddAttributes(*SingletonHolderMod<CDictionary>::GetInstance(), list, nullptr);
}

} // namespace quarn_ap_internal_framework
