/*
 * Turns a server structure of the framework into a record that owns its texts, so the record stays
 * usable after the framework's memory is gone. HCallbackDiscovery receives a server, has
 * DiscoveredServerOf build the record and hands that to the caller's callback. Pairs and
 * attributes are appended by index, and blank entries keep their place.
 */
#include "comm/requests/discovery/DiscoveredServers.h"

#include "processing/CDataTransaction.h"

namespace quarn_ap_internal_framework {

namespace {

bool HasText(const char* text)
{
    return text != nullptr && *text != '\0';
}

void AppendPairs(const ConcordDiscoveredCalderEx& server, CDiscoveredDataSrcInfo& info)
{
    for (int32_t i = 0; i < server.entryCount; ++i) {
        // The pair is added before its texts are checked, so positions match the framework's
        // arrays: first texts "a", "", "c" give three pairs, the middle one blank.
        auto& pair = info.m_vNamePairs.emplace_back();
        if (server.firstTexts == nullptr || !HasText(server.firstTexts[i]))
            continue;
        pair.first = server.firstTexts[i];
        if (server.secondTexts != nullptr && HasText(server.secondTexts[i]))
            pair.second = server.secondTexts[i];
    }
}

void AppendAttributes(const ConcordAttributes* list, CDiscoveredDataSrcInfo& info)
{
    if (list == nullptr || list->count <= 0)
        return;
    // Declared outside the loop so that a value can carry over; without a flag array it stays
    // false for the whole list.
    bool flag = false;
    for (int32_t i = 0; i < list->count; ++i) {
        CDataSrcAttribute& attribute = info.m_vAttributes.emplace_back();
        if (list->names != nullptr && list->values != nullptr && HasText(list->names[i])) {
            attribute.m_sKey = list->names[i];
            if (list->values[i] != nullptr)
                attribute.m_sValue = list->values[i];
        }
        if (list->flags != nullptr)
            flag = list->flags[i] != 0;
        attribute.m_bFlag = flag;
    }
}

} // namespace

CDiscoveredDataSrcInfo DiscoveredServerOf(const ConcordDiscoveredCalderEx& server)
{
    CDiscoveredDataSrcInfo info;
    if (HasText(server.firstText))
        info.m_sID = server.firstText;
    if (HasText(server.secondText))
        info.m_sDisplayName = server.secondText;
    AppendPairs(server, info);
    AppendAttributes(server.attributes, info);
    return info;
}

void HCallbackDiscovery(ConcordDiscoveredCalderEx* server, void* userData)
{
    if (server == nullptr || userData == nullptr)
        return;
    try {
        (*static_cast<const DiscoveryCallback*>(userData))(DiscoveredServerOf(*server));
    } catch (...) {
        // The server is not reported; the discovery goes on with the next one.
    }
}

} // namespace quarn_ap_internal_framework
