/*
 * Holds the table of module functions that the host bridges call and lets another table take its
 * place. GetJPBridgeApi answers the installed table when there is one and otherwise a default
 * built from the module's own functions.
 */
#include "JPBridgeApi.h"

#include <atomic>

namespace {

// A member added to JPBridgeApi has to be assigned here too, or it stays null in the default
// table.
JPBridgeApi ModuleApi()
{
    JPBridgeApi api;
    api.beginSession = &JP1_1BeginSession;
    api.isServerReady = &JP1_1IsServerReady;
    api.setJobKeyValues = &JP1_1SetJobKeyValues;
    api.setJobLockedKeys = &JP1_1SetJobLockedKeys;
    api.openUI = &JP1_1OpenUI;
    api.openMixedMediaUI = &JP1_1OpenMixedMediaUI;
    api.getJobCount = &JP1_1GetJobCount;
    api.getJobKeyValues = &JP1_1GetJobKeyValues;
    api.getJobLockedKeys = &JP1_1GetJobLockedKeys;
    api.free = &JP1_1Free;
    api.endUISession = &JP1_1EndUISession;
    api.endSession = &JP1_1EndSession;
    api.dllEnd = &JP1_1DllEnd;
    api.sdmInitialize = &SDMInitialize;
    api.sdmTerminate = &SDMTerminate;
    api.sdmSetUserData = &SDMSetUserData;
    api.sdmDisconnect = &SDMDisconnect;
    api.sdmGetJobProperties = &SDMGetJobProperties;
    api.sdmSaveJobProperties = &SDMSaveJobProperties;
    api.sdmFreeMemory = &SDMFreeMemory;
    api.sdmDllEnd = &SDMDllEnd;
    api.qnwxInit = &QnwxInit;
    api.qnwxTerminate = &QnwxTerminate;
    return api;
}

std::atomic<const JPBridgeApi*> g_installed{nullptr};

} // namespace

const JPBridgeApi& GetJPBridgeApi()
{
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static const JPBridgeApi moduleApi = ModuleApi();
    const JPBridgeApi* installed = g_installed.load(std::memory_order_acquire);
    return installed != nullptr ? *installed : moduleApi;
}

void SetJPBridgeApi(const JPBridgeApi* api)
{
    // The release store pairs with the acquire load in GetJPBridgeApi: whoever sees the pointer
    // also sees the table filled in before it was installed.
    g_installed.store(api, std::memory_order_release);
}
