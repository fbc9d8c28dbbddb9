/*
 * Turns a scan event from the server library into this object's own fields and a flat list of key
 * and value updates. UpdateFromConcordEvent empties that list and rewrites the IDs, then
 * AddAttributes checks the attribute list and AddEntries walks it, going down into nested lists.
 * Called on its own, AddAttributes adds to what the list already holds.
 */
#include "events/CScanEvent.h"

#include "gateway/ApResultCodes.h"
#include "comm/AttributeListDepth.h"
#include "comm/AttributeListEntries.h"
#include "data/CDictionary.h"
#include "gateway/SingletonHolderMod.h"
#include "StrFmt.h"

#include <cscan_stubs.h>

namespace quarn_ap_internal_framework {

namespace {

constexpr int32_t HighestScanEventCode = 9;

CStdStr<wchar_t> ServerNameOf(const ConcordServerHandle* server)
{
    if (server == nullptr || server->host == nullptr)
        return CStdStr<wchar_t>();
    return CStdStr<wchar_t>(server->host);
}

} // namespace

CStdStr<wchar_t> CScanEvent::UpdateFromConcordEvent(const ConcordScanEventEx* event)
{
    if (event == nullptr)
        return CStdStr<wchar_t>();
    // AddEntries only appends, so without this clear the previous event's attributes would stay in
    // front of the new ones.
    m_vUpdateData.clear();
    m_strSourceID = ServerNameOf(event->server);
    m_strSubjectID = StrFmt::GetTxt(static_cast<int>(event->subject));
    if (event->eventId >= 0 && event->eventId <= HighestScanEventCode)
        m_nScanEventType = event->eventId;
    (void)AddAttributes(*SingletonHolderMod<CDictionary>::GetInstance(), &event->attributes,
                        nullptr);
    return m_strSourceID;
}

int32_t CScanEvent::AddAttributes(CDictionary& dictionary, const ConcordAttributes* list,
                                  const std::string* /*context*/)
{
    if (list == nullptr)
        return kApNullParameter;
    AddEntries(dictionary, *list, 1);
    return kApOk;
}

void CScanEvent::AddEntries(CDictionary& dictionary, const ConcordAttributes& list, int depth)
{
    for (int32_t i = 0; i < list.count; ++i) {
        const char* key = NameAt(list, i);
        // A nameless entry is skipped along with its nested list but still uses up its index:
        // names a, null, b are numbered 0 and 2.
        if (key == nullptr)
            continue;
        const char* value = ValueAt(list, i);
        const std::string* pooled = nullptr;
        dictionary.AddWord(key, pooled);
        dictionary.AddWord(value ? value : "", pooled);
        const auto index = static_cast<int16_t>(i);
        AddKey(index, CStdStr<wchar_t>(key), CStdStr<wchar_t>());
        AddValue(index, CStdStr<wchar_t>(value ? value : ""), CStdStr<wchar_t>());
        const ConcordAttributes* nested = NestedAt(list, i);
        // The top list is depth 1; the limit bounds the recursion however deep the data nests.
        if (nested != nullptr && depth < kMaxAttributeListDepth)
            AddEntries(dictionary, *nested, depth + 1);
    }
}

} // namespace quarn_ap_internal_framework
