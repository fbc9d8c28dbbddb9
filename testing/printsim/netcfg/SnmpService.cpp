/*
 * Serves the SNMP records kept in the shared NetcfgState: each record has one name that reads it
 * and one that saves it. The two handlers of a pair come from separate factories but are given the
 * same member pointer, which is what makes a save visible to the get. The version 3 record also
 * has a reset, which is written by hand and takes the state's mutex itself.
 */
#include "printsim/netcfg/NetcfgServices.h"
#include "printsim/netcfg/RecordHandlers.h"

namespace printsim::netcfg {

namespace {

// The reset forgets the version 3 settings: the Get answers a zero record after it.
int32_t ResetVersion3(NetcfgState& state, loopback::ServerCall& call)
{
    // The check comes before the lock, so a refused call leaves the stored version 3 record as it
    // was.
    if (call.HasRequest()) // the empty request
        return ProtocolError;
    {
        // The inner block releases the mutex before the reply is built, so the lock covers the
        // change to the record and nothing else.
        std::lock_guard<std::mutex> lock(state.mutex);
        state.snmpV3.Forget(0);
    }
    call.Reply("%n", 0);
    return 0;
}

} // namespace

void RegisterSnmp(ServiceRegistry& registry, std::shared_ptr<NetcfgState> state)
{
    // Each name is this prefix plus a suffix: "GetSnmpCfg" is served as
    // "CONCORD_NETCFG_netcfgGetSnmpCfg".
    const std::string prefix = "CONCORD_NETCFG_netcfg";
    registry.Serve(prefix + "GetSnmpCfg", GetOnlyRecordHandler(state, &NetcfgState::snmp));
    registry.Serve(prefix + "SaveSnmpCfg", SetOnlyRecordHandler(state, &NetcfgState::snmp));
    registry.Serve(prefix + "GetSnmpV3Cfg", GetOnlyRecordHandler(state, &NetcfgState::snmpV3));
    registry.Serve(prefix + "SaveSnmpV3Cfg", SetOnlyRecordHandler(state, &NetcfgState::snmpV3));
    // The lambda holds its own shared_ptr, so the state lives at least as long as this handler.
    registry.Serve(prefix + "ResetSnmpV3Cfg",
                   [state](loopback::ServerCall& call) { return ResetVersion3(*state, call); });
    registry.Serve(prefix + "GetSnmpCommunities",
                   GetOnlyRecordHandler(state, &NetcfgState::snmpCommunities));
    registry.Serve(prefix + "SaveSnmpCommunities",
                   SetOnlyRecordHandler(state, &NetcfgState::snmpCommunities));
}

// A new record needs both registrations to name the same member, or its get would not show what
// was saved.
void RegisterSnmpMibs(ServiceRegistry& registry, std::shared_ptr<NetcfgState> state)
{
    const std::string prefix = "CONCORD_NETCFG_netcfg";
    registry.Serve(prefix + "GetSnmpPrtMibCfg",
                   GetOnlyRecordHandler(state, &NetcfgState::printerMib));
    registry.Serve(prefix + "SaveSnmpPrtMibCfg",
                   SetOnlyRecordHandler(state, &NetcfgState::printerMib));
    registry.Serve(prefix + "GetSnmpQuarnMibCfg",
                   GetOnlyRecordHandler(state, &NetcfgState::quarnMib));
    registry.Serve(prefix + "SaveSnmpQuarnMibCfg",
                   SetOnlyRecordHandler(state, &NetcfgState::quarnMib));
    registry.Serve(prefix + "GetSnmpOrvanMibCfg",
                   GetOnlyRecordHandler(state, &NetcfgState::orvanMib));
    registry.Serve(prefix + "SaveSnmpOrvanMibCfg",
                   SetOnlyRecordHandler(state, &NetcfgState::orvanMib));
    registry.Serve(prefix + "GetSnmpTarselMibCfg",
                   GetOnlyRecordHandler(state, &NetcfgState::tarselMib));
    registry.Serve(prefix + "SaveSnmpTarselMibCfg",
                   SetOnlyRecordHandler(state, &NetcfgState::tarselMib));
    registry.Serve(prefix + "GetSnmpBelvarMibCfg",
                   GetOnlyRecordHandler(state, &NetcfgState::belvarMib));
    registry.Serve(prefix + "SaveSnmpBelvarMibCfg",
                   SetOnlyRecordHandler(state, &NetcfgState::belvarMib));
}

} // namespace printsim::netcfg
