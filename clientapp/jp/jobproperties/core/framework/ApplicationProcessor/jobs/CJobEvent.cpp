/*
 * Turns a server job event into a record, a job ID and a store action. Set takes the data source
 * from the connection first, then the ID and the action, and last flattens the tree of attribute
 * lists into m_job. Names and values pass through the dictionary, which lets a later update match
 * keys by pointer alone.
 */
#include "jobs/CJobEvent.h"

#include "gateway/ApResultCodes.h"
#include "comm/AttributeListDepth.h"
#include "comm/AttributeListEntries.h"
#include "data/CDictionary.h"
#include "gateway/SingletonHolderMod.h"

#include <c10_types.h>

namespace quarn_ap_internal_framework {

namespace {

int32_t ActionOfJobEvent(int32_t type)
{
    switch (type) {
    case 0:
    case 1:
        return kJobActionAdd;
    case 2:
        return kJobActionRemove;
    case 3:
    case 6:
        return kJobActionUpdate;
    case 8:
        return kJobActionKeep;
    case 9:
        return kJobActionKeepAlso;
    default:
        return kJobActionNone;
    }
}

} // namespace

int32_t CJobEvent::Set(const ConcordJobEvent* event)
{
    if (event == nullptr)
        return kApOk;
    if (!SetDataSourceFrom(event->server))
        return kApNullParameter;
    if (event->jobId != nullptr)
        m_strJobID = CStdStr<wchar_t>(event->jobId);
    // Set before the attributes are read: a remove event (type 2) without a list keeps its action,
    // although the answer is then kApNullParameter.
    m_nAction = ActionOfJobEvent(event->type);
    return AddAttributes(*SingletonHolderMod<CDictionary>::GetInstance(), event->attributes,
                         nullptr);
}

bool CJobEvent::SetDataSourceFrom(const ConcordServerHandle* server)
{
    if (server == nullptr || server->host == nullptr || server->host[0] == '\0')
        return false;
    m_strDataSource = CStdStr<wchar_t>(server->host);
    m_job.SetDataSourceID(m_strDataSource);
    return true;
}

int32_t CJobEvent::AddAttributes(CDictionary& dictionary, const ConcordAttributes* list,
                                 const std::string* context)
{
    if (list == nullptr)
        return kApNullParameter;
    AddEntries(dictionary, *list, context, 1);
    return kApOk;
}

void CJobEvent::AddEntries(CDictionary& dictionary, const ConcordAttributes& list,
                           const std::string* context, int depth)
{
    for (int32_t i = 0; i < list.count; ++i) {
        const char* name = NameAt(list, i);
        // An entry without a name is dropped together with its nested list, whose entries would
        // have no key as their context.
        if (name == nullptr)
            continue;
        const char* value = ValueAt(list, i);
        const std::string* key = nullptr;
        const std::string* pooledValue = nullptr;
        dictionary.AddWord(name, key);
        // A missing value is stored as the empty text, so the attribute exists and a later update
        // can fill it.
        dictionary.AddWord(value ? value : "", pooledValue);
        m_job.AddAttribute(CJobAttribute(context, key, pooledValue));
        const ConcordAttributes* nested = NestedAt(list, i);
        // The top list has depth 1. Entries at the greatest depth are still stored but their
        // nested lists are not, which bounds the recursion.
        if (nested != nullptr && depth < kMaxAttributeListDepth)
            AddEntries(dictionary, *nested, key, depth + 1);
    }
}

} // namespace quarn_ap_internal_framework
