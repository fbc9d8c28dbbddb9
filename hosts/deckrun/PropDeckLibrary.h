#pragma once

#include "SharedLibrary.h"
#include "propdeck.h"

#include <string>

// The exported job-properties functions of a loaded propdeck module.
struct PropDeckApi
{
    decltype(&JP1_1BeginSession) beginSession = nullptr;
    decltype(&JP1_1IsServerReady) isServerReady = nullptr;
    decltype(&JP1_1BeginUISession) beginUISession = nullptr;
    decltype(&JP1_1SetJobKeyValues) setJobKeyValues = nullptr;
    decltype(&JP1_1SetJobLockedKeys) setJobLockedKeys = nullptr;
    decltype(&JP1_1SetWatermarks) setWatermarks = nullptr;
    decltype(&JP1_1OpenUI) openUI = nullptr;
    decltype(&IsKeyValueConstrained) isKeyValueConstrained = nullptr;
    decltype(&JP1_1GetJobCount) getJobCount = nullptr;
    decltype(&JP1_1GetJobKeyValues) getJobKeyValues = nullptr;
    decltype(&JP1_1GetJobLockedKeys) getJobLockedKeys = nullptr;
    decltype(&JP1_1GetWatermarks) getWatermarks = nullptr;
    decltype(&JP1_1Free) free = nullptr;
    decltype(&JP1_1DeleteUISession) deleteUISession = nullptr;
    decltype(&JP1_1EndUISession) endUISession = nullptr;
    decltype(&JP1_1EndSession) endSession = nullptr;
    decltype(&JP1_1DllEnd) dllEnd = nullptr;
};

// The exported host-bridge functions of a loaded propdeck module: version 1.1, then 1.0.
struct PropDeckBridgeApi
{
    decltype(&JPWDllLoad) dllLoad = nullptr;
    decltype(&JPWDllUnLoad) dllUnLoad = nullptr;
    decltype(&JPWBeginSession) beginSession = nullptr;
    decltype(&JPWOpenUI) openUI = nullptr;
    decltype(&JPWDisconnect) disconnect = nullptr;
    decltype(&JPWEndSession) endSession = nullptr;
    decltype(&JPBeginSession) beginSession10 = nullptr;
    decltype(&JPOpenUI) openUI10 = nullptr;
    decltype(&JPEndSession) endSession10 = nullptr;
};

// The exported server-data functions a host with a connection of the module's own uses.
struct PropDeckServerDataApi
{
    decltype(&SDMInitialize) initialize = nullptr;
    decltype(&SDMTerminate) terminate = nullptr;
    decltype(&SDMDllEnd) dllEnd = nullptr;
};

// The module, loaded as a host loads it. It stays mapped until the program ends, so that the
// module's own clean-up runs at exit with the program's.
class PropDeckLibrary
{
public:
    // False, with a message, when the module or one of its functions cannot be found.
    bool Open(const std::string& path, std::string& error);
    const PropDeckApi& Api() const { return m_api; }
    const PropDeckBridgeApi& BridgeApi() const { return m_bridgeApi; }
    const PropDeckServerDataApi& ServerDataApi() const { return m_serverDataApi; }

private:
    bool ResolveBridge(std::string& error);
    bool ResolveServerData(std::string& error);

    SharedLibrary m_module;
    PropDeckApi m_api;
    PropDeckBridgeApi m_bridgeApi;
    PropDeckServerDataApi m_serverDataApi;
};
