#include "printsim/netcfg/NetcfgServices.h"
#include "printsim/netcfg/RecordHandlers.h"

namespace printsim::netcfg {

namespace {

// The state is the settings' field `state`: what either Set sends, both Gets read.
int32_t AnswerState(NetcfgState& state, loopback::ServerCall& call)
{
    if (call.HasRequest()) // "%O" sends nothing
        return ProtocolError;
    std::lock_guard<std::mutex> lock(state.mutex);
    call.Reply("%n%0{", 0, &state.tcpip.Get(0).state, g_CONCORD_NETCFG_TCPIP_CFG_DYN_fmt,
               g_CONCORD_NETCFG_TCPIP_CFG_DYN_offsets);
    return 0;
}

int32_t KeepState(NetcfgState& state, loopback::ServerCall& call)
{
    CONCORD_NETCFG_TCPIP_CFG_DYN* sent = nullptr;
    if (call.Read("%08*{", &sent, g_CONCORD_NETCFG_TCPIP_CFG_DYN_fmt,
                  g_CONCORD_NETCFG_TCPIP_CFG_DYN_offsets) != 0)
        return ProtocolError;
    if (sent != nullptr) {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.tcpip.Edit(0).state = *sent; // the state holds no pointer
    }
    call.Reply("%n", sent != nullptr ? 0 : BadArgument);
    return 0;
}

} // namespace

void RegisterTcpip(ServiceRegistry& registry, std::shared_ptr<NetcfgState> state)
{
    const std::string prefix = "CONCORD_NETCFG_netcfg";
    for (const char* name : {"GetTCPIP", "ReadTCPIP"})
        registry.Serve(prefix + name, GetOnlyRecordHandler(state, &NetcfgState::tcpip));
    for (const char* name : {"SetTCPIP", "SaveTCPIP"})
        registry.Serve(prefix + name, SetOnlyRecordHandler(state, &NetcfgState::tcpip));
    registry.Serve(prefix + "GetTCPIPState",
                   [state](loopback::ServerCall& call) { return AnswerState(*state, call); });
    registry.Serve(prefix + "SetTCPIPState",
                   [state](loopback::ServerCall& call) { return KeepState(*state, call); });
}

} // namespace printsim::netcfg
