/*
 * Loads a propdeck module and collects its exported functions into three tables of typed pointers,
 * which callers use instead of linking against the module. Open() has to succeed first: it loads
 * the module, looks up the job-properties functions, then hands over to two helpers for the bridge
 * and server-data groups. The lookups form one chain that ends at the first missing name, so a
 * single error message travels back to the caller.
 */
#include "PropDeckLibrary.h"

namespace {

// Function is deduced from the field passed in, so each pointer keeps the exact signature declared
// in propdeck.h and needs no cast at the call site.
template <typename Function>
bool Resolve(const SharedLibrary& module, const char* name, Function& function, std::string& error)
{
    if (module.LookUp(name, function))
        return true;
    error = std::string("the module does not export ") + name;
    return false;
}

} // namespace

bool PropDeckLibrary::Open(const std::string& path, std::string& error)
{
    if (!m_module.Open(path, SharedLibrary::Symbols::Local, SharedLibrary::Unloading::AtExit)) {
        // The loader may give no reason; the colon is then left out, so the message does not end
        // in an empty clause.
        const std::string& reason = m_module.Error();
        error = "cannot load " + path + (reason.empty() ? "" : ": " + reason);
        return false;
    }
    const SharedLibrary& module = m_module;
    // && stops at the first failure, so error names that function, and the fields after it stay
    // null while those before it are already set. The tables are complete only when Open()
    // returned true.
    return Resolve(module, "JP1_1BeginSession", m_api.beginSession, error) &&
           Resolve(module, "JP1_1IsServerReady", m_api.isServerReady, error) &&
           Resolve(module, "JP1_1BeginUISession", m_api.beginUISession, error) &&
           Resolve(module, "JP1_1SetJobKeyValues", m_api.setJobKeyValues, error) &&
           Resolve(module, "JP1_1SetJobLockedKeys", m_api.setJobLockedKeys, error) &&
           Resolve(module, "JP1_1SetWatermarks", m_api.setWatermarks, error) &&
           Resolve(module, "JP1_1OpenUI", m_api.openUI, error) &&
           Resolve(module, "IsKeyValueConstrained", m_api.isKeyValueConstrained, error) &&
           Resolve(module, "JP1_1GetJobCount", m_api.getJobCount, error) &&
           Resolve(module, "JP1_1GetJobKeyValues", m_api.getJobKeyValues, error) &&
           Resolve(module, "JP1_1GetJobLockedKeys", m_api.getJobLockedKeys, error) &&
           Resolve(module, "JP1_1GetWatermarks", m_api.getWatermarks, error) &&
           Resolve(module, "JP1_1Free", m_api.free, error) &&
           Resolve(module, "JP1_1DeleteUISession", m_api.deleteUISession, error) &&
           Resolve(module, "JP1_1EndUISession", m_api.endUISession, error) &&
           Resolve(module, "JP1_1EndSession", m_api.endSession, error) &&
           Resolve(module, "JP1_1DllEnd", m_api.dllEnd, error) && ResolveBridge(error) &&
           ResolveServerData(error);
}

// Runs only once the job-properties lookups have succeeded. The reference makes each lookup write
// straight into m_bridgeApi; the fields ending in 10 take the exports without the W, which are
// version 1.0.
bool PropDeckLibrary::ResolveBridge(std::string& error)
{
    const SharedLibrary& module = m_module;
    PropDeckBridgeApi& api = m_bridgeApi;
    return Resolve(module, "JPWDllLoad", api.dllLoad, error) &&
           Resolve(module, "JPWDllUnLoad", api.dllUnLoad, error) &&
           Resolve(module, "JPWBeginSession", api.beginSession, error) &&
           Resolve(module, "JPWOpenUI", api.openUI, error) &&
           Resolve(module, "JPWDisconnect", api.disconnect, error) &&
           Resolve(module, "JPWEndSession", api.endSession, error) &&
           Resolve(module, "JPBeginSession", api.beginSession10, error) &&
           Resolve(module, "JPOpenUI", api.openUI10, error) &&
           Resolve(module, "JPEndSession", api.endSession10, error);
}

bool PropDeckLibrary::ResolveServerData(std::string& error)
{
    const SharedLibrary& module = m_module;
    PropDeckServerDataApi& api = m_serverDataApi;
    return Resolve(module, "SDMInitialize", api.initialize, error) &&
           Resolve(module, "SDMTerminate", api.terminate, error) &&
           Resolve(module, "SDMDllEnd", api.dllEnd, error);
}
