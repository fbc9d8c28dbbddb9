/*
 * Serves the TCP/IP settings, as a whole record and as its state field alone, from the single
 * member NetcfgState::tcpip. A write through one form is therefore seen by reads through the
 * other.
 */
#include "printsim/netcfg/NetcfgServices.h"
#include "printsim/netcfg/RecordHandlers.h"

namespace printsim::netcfg {

void RegisterTcpip(ServiceRegistry& registry, std::shared_ptr<NetcfgState> state)
{
    const std::string prefix = "CONCORD_NETCFG_netcfg";
    // Both names get a handler built from the same member, so they answer alike.
    for (const char* name : {"GetTCPIP", "ReadTCPIP"})
        registry.Serve(prefix + name, GetOnlyRecordHandler(state, &NetcfgState::tcpip));
    for (const char* name : {"SetTCPIP", "SaveTCPIP"})
        registry.Serve(prefix + name, SetOnlyRecordHandler(state, &NetcfgState::tcpip));
    // The state is the settings' field `state`: what either Set sends, both Gets read.
    registry.Serve(prefix + "GetTCPIPState",
                   GetPartHandler(state, &NetcfgState::tcpip, &CONCORD_NETCFG_TCPIP_CFG::state,
                                  g_CONCORD_NETCFG_TCPIP_CFG_DYN_fmt,
                                  g_CONCORD_NETCFG_TCPIP_CFG_DYN_offsets));
    // The field pointer, format and offsets match those of the get above, so both handlers work on
    // the same part of the record.
    registry.Serve(prefix + "SetTCPIPState",
                   SetPartHandler(state, &NetcfgState::tcpip, &CONCORD_NETCFG_TCPIP_CFG::state,
                                  g_CONCORD_NETCFG_TCPIP_CFG_DYN_fmt,
                                  g_CONCORD_NETCFG_TCPIP_CFG_DYN_offsets));
}

} // namespace printsim::netcfg
