#pragma once

#include "propdeck.h"

#include "SDMToolkitStart.h"

// The module functions the host bridges call: the job-properties API, the server-data session
// functions and the toolkit start. By default the module's own; tests install a recording
// stand-in. GUI thread only.
struct JPBridgeApi
{
    decltype(&JP1_1BeginSession) beginSession = nullptr;
    decltype(&JP1_1IsServerReady) isServerReady = nullptr;
    decltype(&JP1_1SetJobKeyValues) setJobKeyValues = nullptr;
    decltype(&JP1_1SetJobLockedKeys) setJobLockedKeys = nullptr;
    decltype(&JP1_1OpenUI) openUI = nullptr;
    decltype(&JP1_1OpenMixedMediaUI) openMixedMediaUI = nullptr;
    decltype(&JP1_1GetJobCount) getJobCount = nullptr;
    decltype(&JP1_1GetJobKeyValues) getJobKeyValues = nullptr;
    decltype(&JP1_1GetJobLockedKeys) getJobLockedKeys = nullptr;
    decltype(&JP1_1Free) free = nullptr;
    decltype(&JP1_1EndUISession) endUISession = nullptr;
    decltype(&JP1_1EndSession) endSession = nullptr;
    decltype(&JP1_1DllEnd) dllEnd = nullptr;

    decltype(&SDMInitialize) sdmInitialize = nullptr;
    decltype(&SDMTerminate) sdmTerminate = nullptr;
    decltype(&SDMSetUserData) sdmSetUserData = nullptr;
    decltype(&SDMDisconnect) sdmDisconnect = nullptr;
    decltype(&SDMGetJobProperties) sdmGetJobProperties = nullptr;
    decltype(&SDMSaveJobProperties) sdmSaveJobProperties = nullptr;
    decltype(&SDMFreeMemory) sdmFreeMemory = nullptr;
    decltype(&SDMDllEnd) sdmDllEnd = nullptr;

    decltype(&QnwxInit) qnwxInit = nullptr;
    decltype(&QnwxTerminate) qnwxTerminate = nullptr;
};

// The table in use: the one installed, else the module's own functions.
const JPBridgeApi& GetJPBridgeApi();
// Installs a table (tests); null goes back to the module's own. The caller keeps it alive while
// installed.
void SetJPBridgeApi(const JPBridgeApi* api);
