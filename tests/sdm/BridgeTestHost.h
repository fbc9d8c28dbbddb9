#pragma once

#include "BridgeScenarioFolder.h"
#include "PrintSimProcess.h"
#include "PropDeckLibrary.h"

#include <string>

// The host side of the bridge window tests: the bridge scenario served by printsimd on a free
// port (CONCORD_PORT names it to the connection layer) and the module loaded as a host loads
// it. Ready() is false, with Error(), when either cannot be had. Main thread only.
class BridgeTestHost
{
public:
    BridgeTestHost();

    bool Ready() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }
    const PropDeckBridgeApi& Api() const { return m_module.BridgeApi(); }
    // The Configuration attributes of a session on the server: its address, user and password,
    // English, and the scenario's folder for temporary files.
    std::wstring ServerAttributes() const;

private:
    BridgeScenarioFolder m_scenario;
    PrintSimProcess m_printsim;
    PropDeckLibrary m_module;
    std::string m_error;
};

// The golden text tests/fixtures/bridge/<name>.
std::string BridgeGolden(const std::string& name);
// The UTF-8 form of a text the module handed out.
std::string Utf8Of(const wchar_t* text);
