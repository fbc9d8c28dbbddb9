/*
 * Fills a table of free functions that stand in for the module. Being plain function pointers they
 * carry no object, so they find the one live recorder through g_current, which the constructor
 * sets and the destructor clears. Calls note their arguments in the recorder's record members and
 * answer from its script members. Lists and strings given to a caller come from HandOut, which
 * files a deleter under the block's address in m_blocks, and the two free functions go through
 * Release. Nothing here locks, so calls from several threads must be ordered from outside.
 */
#include "RecordingBridgeApi.h"

#include <cstdint>
#include <cstring>

namespace {

// Not owned. It is null outside a recorder's lifetime, and a table function called then would
// dereference null.
RecordingBridgeApi* g_current = nullptr;

RecordingBridgeApi& R()
{
    return RecordingBridgeApi::Current();
}

// A handle is a small number carried in a pointer and is never dereferenced. With serverHandle at
// 3, BeginSession hands out 3 and a later end is recorded as "JP1_1EndSession 3".
int32_t HandleIndex(void* handle)
{
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(handle));
}

void Record(const std::string& name, void* handle)
{
    R().calls.push_back(name + " " + std::to_string(HandleIndex(handle)));
}

uint32_t BeginSession(SDMFuncList* list, void** handle)
{
    R().calls.push_back("JP1_1BeginSession");
    R().table = list;
    *handle = reinterpret_cast<void*>(static_cast<intptr_t>(R().serverHandle));
    return R().beginResult;
}

uint32_t IsServerReady(void*)
{
    // Counted before the comparison: with notReadyPolls at 2, polls one and two answer 0 and the
    // third answers 1. With 0 the first poll already answers 1.
    ++R().readyPolls;
    return R().readyPolls > R().notReadyPolls ? 1 : 0;
}

uint32_t SetJobKeyValues(void* handle, const SDMKeyValueList* job)
{
    Record("JP1_1SetJobKeyValues", handle);
    // Read gives no pairs for a null list as well as for an empty one, so null gets a marker pair
    // to keep the two apart.
    R().jobsHandedOver.push_back(job == nullptr ? RecordingBridgeApi::Pairs{{L"(defaults)", L""}}
                                                : RecordingBridgeApi::Read(job));
    return 0;
}

uint32_t SetJobLockedKeys(void* handle, const SDMKeyValueList* keys)
{
    Record("JP1_1SetJobLockedKeys", handle);
    for (const auto& pair : RecordingBridgeApi::Read(keys))
        R().lockedKeysHandedOver.push_back(pair.first);
    return 0;
}

uint32_t Open(void* handle, const JPUIInfo* info, JPUIScope scope, bool isMixedMedia, bool kind,
              void* hostWindow, JPRETURN_CODE* returnCode)
{
    // The window is recorded before the hook runs, so the hook can inspect it. The return code is
    // read after the hook, so the hook can still choose it.
    R().windows.push_back({*info, scope, hostWindow, isMixedMedia, kind});
    if (R().whileWindowOpen)
        R().whileWindowOpen();
    *returnCode = R().returnCode;
    (void)handle;
    return 0;
}

uint32_t OpenUI(void* handle, const JPUIInfo* info, JPUIScope scope, void* hostWindow,
                JPRETURN_CODE* returnCode)
{
    Record("JP1_1OpenUI", handle);
    return Open(handle, info, scope, false, false, hostWindow, returnCode);
}

uint32_t OpenMixedMediaUI(void* handle, const JPUIInfo* info, JPUIScope scope, bool flag,
                          void* hostWindow, JPRETURN_CODE* returnCode)
{
    Record("JP1_1OpenMixedMediaUI", handle);
    return Open(handle, info, scope, true, flag, hostWindow, returnCode);
}

uint32_t GetJobCount(void*, int32_t* count)
{
    *count = static_cast<int32_t>(R().moduleJobs.size());
    return 0;
}

uint32_t GetJobKeyValues(void*, int32_t job, wchar_t** id, SDMKeyValueList** settings)
{
    // at() throws for an index past the scripted jobs. A negative job becomes a huge index and
    // throws too. The id and the settings are separate blocks, each needing its own release.
    const auto& moduleJob = R().moduleJobs.at(static_cast<std::size_t>(job));
    *id = R().HandOut(moduleJob.id);
    *settings = R().HandOut(moduleJob.settings);
    return 0;
}

uint32_t GetJobLockedKeys(void*, SDMKeyValueList** keys)
{
    RecordingBridgeApi::Pairs pairs;
    // Keys travel in a key-value list, so each one is paired with an empty value.
    for (const auto& key : R().moduleLockedKeys)
        pairs.emplace_back(key, L"");
    *keys = R().HandOut(pairs);
    return 0;
}

uint32_t Free(void** block)
{
    // The caller's pointer is nulled after the release, so freeing it a second time passes null,
    // which Release ignores. SdmFreeMemory leaves the pointer as it was.
    R().Release(*block);
    *block = nullptr;
    return 0;
}

uint32_t EndUISession(void* handle)
{
    Record("JP1_1EndUISession", handle);
    return 0;
}

uint32_t EndSession(void* handle)
{
    Record("JP1_1EndSession", handle);
    return 0;
}

uint32_t DllEnd()
{
    R().calls.push_back("JP1_1DllEnd");
    return 0;
}

int32_t SdmInitialize(const SDMSettings* settings, SDMFuncList* list, SDMNBTicket* ticket,
                      void** handle)
{
    R().calls.push_back(ticket != nullptr ? "SDMInitialize ticket" : "SDMInitialize");
    R().settings = *settings;
    R().table = list;
    R().ticket = ticket;
    if (R().handOutSdmHandle)
        *handle = R().sdmHandle;
    // Runs once the settings, ticket and handle are in place, so the hook can use them.
    // initializeResult is read afterwards, so the hook can also set the answer.
    if (R().onInitialize)
        R().onInitialize(ticket);
    return R().initializeResult;
}

int32_t SdmTerminate(void*)
{
    R().calls.push_back("SDMTerminate");
    return 0;
}

int32_t SdmSetUserData(void*, void*)
{
    R().calls.push_back("SDMSetUserData");
    return 0;
}

int32_t SdmDisconnect(void*)
{
    R().calls.push_back("SDMDisconnect");
    return 0;
}

int32_t SdmGetJobProperties(void*, const char* jobID, SDMKeyValueList** properties)
{
    R().fetchedIds.push_back(jobID);
    // A scripted error wins over scripted properties and leaves the output pointer untouched. An
    // id found in neither map gets an empty list and success, because operator[] inserts an empty
    // entry.
    const auto error = R().fetchErrors.find(jobID);
    if (error != R().fetchErrors.end())
        return error->second;
    *properties = R().HandOut(R().serverJobs[jobID]);
    return 0;
}

int32_t SdmSaveJobProperties(void*, const wchar_t* jobID, const SDMKeyValueList* properties)
{
    R().calls.push_back("SDMSaveJobProperties");
    // Taken before the append so that the first save matches saveResults[0]. With results {5}, the
    // first save answers 5 and later ones answer 0.
    const std::size_t index = R().saved.size();
    R().saved.emplace_back(jobID, RecordingBridgeApi::Read(properties));
    return index < R().saveResults.size() ? R().saveResults[index] : 0;
}

int32_t SdmFreeMemory(void*, void** block)
{
    R().Release(*block);
    return 0;
}

int32_t SdmDllEnd()
{
    R().calls.push_back("SDMDllEnd");
    return 0;
}

void QnwxInitStandIn(int, bool& started)
{
    R().calls.push_back("QnwxInit");
    started = true;
}

void QnwxTerminateStandIn(bool started)
{
    R().calls.push_back(started ? "QnwxTerminate started" : "QnwxTerminate");
}

} // namespace

RecordingBridgeApi::RecordingBridgeApi()
{
    m_api.beginSession = &BeginSession;
    m_api.isServerReady = &IsServerReady;
    m_api.setJobKeyValues = &SetJobKeyValues;
    m_api.setJobLockedKeys = &SetJobLockedKeys;
    m_api.openUI = &OpenUI;
    m_api.openMixedMediaUI = &OpenMixedMediaUI;
    m_api.getJobCount = &GetJobCount;
    m_api.getJobKeyValues = &GetJobKeyValues;
    m_api.getJobLockedKeys = &GetJobLockedKeys;
    m_api.free = &Free;
    m_api.endUISession = &EndUISession;
    m_api.endSession = &EndSession;
    m_api.dllEnd = &DllEnd;
    m_api.sdmInitialize = &SdmInitialize;
    m_api.sdmTerminate = &SdmTerminate;
    m_api.sdmSetUserData = &SdmSetUserData;
    m_api.sdmDisconnect = &SdmDisconnect;
    m_api.sdmGetJobProperties = &SdmGetJobProperties;
    m_api.sdmSaveJobProperties = &SdmSaveJobProperties;
    m_api.sdmFreeMemory = &SdmFreeMemory;
    m_api.sdmDllEnd = &SdmDllEnd;
    m_api.qnwxInit = &QnwxInitStandIn;
    m_api.qnwxTerminate = &QnwxTerminateStandIn;
    // Set before the table is installed, so no call can arrive while the pointer is still null.
    g_current = this;
    SetJPBridgeApi(&m_api);
}

RecordingBridgeApi::~RecordingBridgeApi()
{
    // Uninstalled first, so that the bridges no longer reach these functions when the pointer
    // goes. Blocks still held by a caller are freed here and must not be used afterwards.
    SetJPBridgeApi(nullptr);
    g_current = nullptr;
    for (auto& block : m_blocks)
        block.second();
}

RecordingBridgeApi& RecordingBridgeApi::Current()
{
    return *g_current;
}

SDMKeyValueList* RecordingBridgeApi::HandOut(const Pairs& pairs)
{
    // The array has one zeroed element more than nCount reports, so it is never of length zero.
    auto* list = new SDMKeyValueList{new SDMKeyValue[pairs.size() + 1](),
                                     static_cast<int32_t>(pairs.size())};
    auto* texts = new std::vector<std::wstring>();
    // Room for both texts of each pair up front. If the vector grew while being filled, its
    // strings would move and the pointers already stored for short texts would dangle.
    texts->reserve(pairs.size() * 2);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        texts->push_back(pairs[i].first);
        list->pKeyValues[i].szKey = &texts->back()[0];
        texts->push_back(pairs[i].second);
        list->pKeyValues[i].szValue = &texts->back()[0];
    }
    // Only the list's address is a key. Its array and texts go with it, so releasing a single
    // szKey does nothing.
    m_blocks[list] = [list, texts] {
        delete[] list->pKeyValues;
        delete list;
        delete texts;
    };
    return list;
}

wchar_t* RecordingBridgeApi::HandOut(const std::wstring& text)
{
    auto* copy = new wchar_t[text.size() + 1];
    std::wcscpy(copy, text.c_str());
    m_blocks[copy] = [copy] { delete[] copy; };
    return copy;
}

void RecordingBridgeApi::Release(void* block)
{
    // An unknown address is ignored, which covers null and a block already released, so nothing is
    // deleted twice.
    const auto found = m_blocks.find(block);
    if (found == m_blocks.end())
        return;
    found->second();
    m_blocks.erase(found);
}

RecordingBridgeApi::Pairs RecordingBridgeApi::Read(const SDMKeyValueList* list)
{
    Pairs pairs;
    if (list == nullptr)
        return pairs;
    // Copies the texts, so a record outlives the caller's list. A null text reads as "(null)" and
    // stays distinct from an empty one.
    for (int32_t i = 0; i < list->nCount; ++i) {
        const SDMKeyValue& pair = list->pKeyValues[i];
        pairs.emplace_back(pair.szKey != nullptr ? pair.szKey : L"(null)",
                           pair.szValue != nullptr ? pair.szValue : L"(null)");
    }
    return pairs;
}
