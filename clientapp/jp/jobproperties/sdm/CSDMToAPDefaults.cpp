// The server's defaults of a device's options and its options outside the PPD.
#include "CSDMToAP.h"

#include "SDMKeyValueLists.h"
#include "SDMGateway.h"
#include "SDMResultCodes.h"

#include "gateway/ApResultCodes.h"
#include "gateway/CApplicationProcessor.h"
#include "comm/requests/devicekeys/CDataDeviceKeys.h"
#include "SDMMutex.h"
#include "gateway/SingletonHolderMod.h"
#include "StrFmt.h"

#include <algorithm>
#include <cwchar>
#include <mutex>
#include <set>

using namespace quarn_ap_internal_framework;

namespace {

// Fills a caller's key/value list with a device's defaults and keeps the options a server reports
// outside the PPD, both stored in the device's SDMDeviceData record. A defaults request asks the
// server just for the keys the record lacks, adds the answers to the record and then fills the
// list from it. Outside-PPD options take two calls: one queries the server and replaces the stored
// options, the other hands out what is stored without asking the server. Queries run through a
// helper that connects and repeats them when the data source is not found, and the records are
// used under g_GetSetSDMMutex.
const KeyValue* FindDefault(const std::vector<KeyValue>& defaults, const wchar_t* key)
{
    for (const KeyValue& entry : defaults) {
        if (entry.key == key)
            return &entry;
    }
    return nullptr;
}

// The list's pairs; a list without its pair array has none.
SDMKeyValue* PairsEnd(SDMKeyValueList& list)
{
    // A null array or a count of zero or less gives an end equal to pKeyValues, so loops over the
    // list run no times.
    return list.pKeyValues + (list.pKeyValues != nullptr && list.nCount > 0 ? list.nCount : 0);
}

// The keys of the list that the device holds no default for, each once.
std::set<CStdStr<wchar_t>> MissingKeys(SDMKeyValueList& list, const std::vector<KeyValue>& defaults)
{
    std::set<CStdStr<wchar_t>> missing;
    for (SDMKeyValue* pair = list.pKeyValues; pair != PairsEnd(list); ++pair) {
        if (pair->szKey != nullptr && FindDefault(defaults, pair->szKey) == nullptr)
            missing.insert(pair->szKey);
    }
    return missing;
}

// Writes each pair's value from the defaults; false when a text cannot be allocated.
bool FillValues(SDMKeyValueList& list, const std::vector<KeyValue>& defaults)
{
    bool allocated = true;
    for (SDMKeyValue* pair = list.pKeyValues; pair != PairsEnd(list); ++pair) {
        const KeyValue* found =
            pair->szKey != nullptr ? FindDefault(defaults, pair->szKey) : nullptr;
        // A key without a default keeps the szValue it came with and is no failure. A failed
        // allocation does not end the loop, so the pairs after it are still filled.
        if (found != nullptr && !SDMAllocWFromString(found->value, &pair->szValue))
            allocated = false;
    }
    return allocated;
}

} // namespace

// The index must lie below both m_nDeviceCount and the number of records: with a count of 2 and
// three records, device 2 gives null. The pointer goes into the vector, so use it only while the
// records stay in place; the callers here hold g_GetSetSDMMutex meanwhile.
SDMDeviceData* CSDMToAP::DeviceRecord(uint32_t device) const
{
    // A negative count is raised to 0 before the cast; -1 cast directly would become 4294967295
    // and let nearly any index pass this test.
    if (m_pSDMData == nullptr || device >= static_cast<uint32_t>(std::max(m_nDeviceCount, 0)) ||
        device >= m_pSDMData->m_devices.size())
        return nullptr;
    return &m_pSDMData->m_devices[device];
}

// Connects and repeats the query only when the first run gives kApDataSourceNotFound. `opened` is
// false just when that connect failed, and `code` is then the connect's result instead of a
// query's. The callable may run twice, so it has to bear being repeated on the same query record.
CSDMToAP::LightQuery CSDMToAP::RunWithLightRetry(const std::function<int32_t()>& query)
{
    const int32_t first = query();
    if (first != kApDataSourceNotFound)
        return {first, true};
    CStdStr<wchar_t> user;
    CStdStr<wchar_t> password;
    CopySetCredentials(user, password);
    const int32_t connected =
        Gateway().BlockConnectJPLight(m_strServer, user, password, m_AppSettings.m_nTimeout);
    if (connected < 0)
        return {connected, false};
    const int32_t second = query();
    // Ends the connection made above whatever the second query gave; the query's code is the one
    // returned.
    Gateway().Disconnect(m_strServer, /*block=*/true);
    return {second, true};
}

int32_t CSDMToAP::SDMGetPPDDefaults(uint32_t device, SDMKeyValueList* list)
{
    if (list == nullptr)
        return kSDMNullParameter;
    int32_t code = kSDMOk;
    if (!IsConnectFinished(code))
        return code;
    {
        // Held across the query, so the device's defaults cannot change under it.
        std::lock_guard<std::recursive_mutex> lock(g_GetSetSDMMutex);
        SDMDeviceData* record = DeviceRecord(device);
        if (record == nullptr)
            return kSDMBadDeviceIndex;
        const std::set<CStdStr<wchar_t>> missing = MissingKeys(*list, record->m_serverDefaults);
        // When the record holds every key, the server is not asked. For the keys A, B, B, C with A
        // held, the query carries B and C.
        if (!missing.empty()) {
            CDataDeviceKeysDefaultValues query;
            query.m_nDevice = static_cast<int32_t>(device);
            // operator[] creates an entry with an empty value for each key; the answers are read
            // back from the same map.
            for (const CStdStr<wchar_t>& key : missing)
                query.m_mapDefaults[key];
            const LightQuery outcome = RunWithLightRetry(
                [&] { return Gateway().BlockGetKeysDefaultValues(m_strServer, &query); });
            // A failed connect leaves before the text is marked dirty, as the record has not
            // changed.
            if (!outcome.opened)
                return ConvertResult(outcome.code);
            code = ConvertResult(outcome.code);
            if (code == kSDMOk) {
                // Each requested key gets an entry, even if its value is still empty, so a later
                // call finds it and does not ask again.
                for (const CStdStr<wchar_t>& key : missing)
                    record->m_serverDefaults.emplace_back(key, query.m_mapDefaults[key]);
            }
        }
        // After a failed query the list is not filled at all, not even for keys the record already
        // held.
        if (code == kSDMOk && !FillValues(*list, record->m_serverDefaults))
            code = kSDMOutOfMemory;
        m_bTextDirty = true;
    }
    UpdateXML(m_strServerData);
    return code;
}

// `keywords` is a run of null-terminated strings closed by an empty one. The mutex is held for the
// index check and for the store but not during the query, so a slow server does not block other
// users of the data.
int32_t CSDMToAP::SDMUpdateOutsidePPDOptions(const wchar_t* keySetName, uint32_t device,
                                             const wchar_t* keywords)
{
    int32_t code = WaitForConnection();
    if (code != kSDMOk)
        return code;
    if (keySetName == nullptr || keywords == nullptr)
        return kSDMNullParameter;
    CDataDeviceKeys query;
    {
        std::lock_guard<std::recursive_mutex> lock(g_GetSetSDMMutex);
        // Turns a bad index away before the server is asked; the record itself is looked up again
        // after the query.
        if (DeviceRecord(device) == nullptr)
            return kSDMBadDeviceIndex;
    }
    query.m_strGroup = StrFmt::String2string(keySetName, /*keepByteOrderMark=*/false);
    query.m_nDevice = static_cast<int32_t>(device);
    // For "AB", "C" and the closing empty string the pointer moves 2 + 1, then 1 + 1, and stops:
    // two keywords. Without the closing empty string the loop would run past the buffer.
    for (const wchar_t* keyword = keywords; *keyword != L'\0'; keyword += std::wcslen(keyword) + 1)
        query.m_mapKeys[keyword];
    code = ConvertResult(RunWithLightRetry([&] {
                             return Gateway().BlockGetKeysOptionsOutsidePPD(m_strServer, &query,
                                                                            /*restricted=*/true);
                         }).code);
    if (code != kSDMOk)
        return code;
    std::lock_guard<std::recursive_mutex> lock(g_GetSetSDMMutex);
    // Looked up afresh because the lock was released during the query and the records may have
    // changed since.
    SDMDeviceData* record = DeviceRecord(device);
    if (record == nullptr)
        return kSDMBadDeviceIndex;
    // Cleared only after a successful query, so a failed one keeps the old options. The new set
    // replaces everything, including keywords this request did not name.
    record->m_outsidePPDOptions.clear();
    for (auto& [keyword, options] : query.m_mapKeys) {
        // A keyword without options is not stored, so SDMGetOutsidePPDOptions answers
        // kSDMNoEntries for it.
        if (!options.empty())
            record->m_outsidePPDOptions.emplace(keyword, std::move(options));
    }
    return kSDMOk;
}

int32_t CSDMToAP::SDMGetOutsidePPDOptions(uint32_t device, const wchar_t* keyword,
                                          SDMKeyValueList** options)
{
    int32_t code = HandleConnecting();
    if (code != kSDMOk)
        return code;
    if (keyword == nullptr || options == nullptr)
        return kSDMNullParameter;
    if (!IsConnectFinished(code))
        return code;
    std::lock_guard<std::recursive_mutex> lock(g_GetSetSDMMutex);
    const SDMDeviceData* record = DeviceRecord(device);
    if (record == nullptr)
        return kSDMBadDeviceIndex;
    auto found = record->m_outsidePPDOptions.find(keyword);
    if (found == record->m_outsidePPDOptions.end() || found->second.empty())
        return kSDMNoEntries;
    return SDMAllocKeyValueListFromKeyValueSet(found->second, options);
}
