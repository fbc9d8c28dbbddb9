#include "printsim/netcfg/NetcfgServices.h"
#include "printsim/netcfg/RecordHandlers.h"

namespace printsim::netcfg {

namespace {

// The dynamic NetBIOS settings are the settings' field `dynamic`: what either store sends,
// both reads answer.
int32_t AnswerNetbiosDynamic(NetcfgState& state, loopback::ServerCall& call)
{
    if (call.HasRequest()) // "%O" sends nothing
        return ProtocolError;
    std::lock_guard<std::mutex> lock(state.mutex);
    call.Reply("%n%0{", 0, &state.netbios.Get(0).dynamic, g_CONCORD_NETCFG_NB_CFG_DYN_fmt,
               g_CONCORD_NETCFG_NB_CFG_DYN_offsets);
    return 0;
}

int32_t KeepNetbiosDynamic(NetcfgState& state, loopback::ServerCall& call)
{
    CONCORD_NETCFG_NB_CFG_DYN* sent = nullptr;
    if (call.Read("%08*{", &sent, g_CONCORD_NETCFG_NB_CFG_DYN_fmt,
                  g_CONCORD_NETCFG_NB_CFG_DYN_offsets) != 0)
        return ProtocolError;
    if (sent == nullptr) {
        call.Reply("%n", BadArgument);
        return 0;
    }
    std::lock_guard<std::mutex> lock(state.mutex);
    // The scope identifier is a string: the settings are kept again, as a whole, around it.
    CONCORD_NETCFG_NB_CFG settings = state.netbios.Get(0);
    settings.dynamic = *sent;
    call.Reply("%n", state.netbios.Keep(0, settings) == 0 ? 0 : ProtocolError);
    return 0;
}

int32_t AnswerLanguage(NetcfgState& state, loopback::ServerCall& call)
{
    if (call.HasRequest()) // "%O" sends nothing
        return ProtocolError;
    std::lock_guard<std::mutex> lock(state.mutex);
    call.Reply("%n%0n", 0, &state.language);
    return 0;
}

int32_t KeepLanguage(NetcfgState& state, loopback::ServerCall& call)
{
    int32_t language = 0;
    if (call.Read("%n", &language) != 0)
        return ProtocolError;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.language = language;
    }
    call.Reply("%n", 0);
    return 0;
}

} // namespace

void RegisterPrintServices(ServiceRegistry& registry, std::shared_ptr<NetcfgState> state)
{
    const std::string prefix = "CONCORD_NETCFG_netcfg";
    registry.Serve(prefix + "GetSourceRoute",
                   GetOnlyRecordHandler(state, &NetcfgState::sourceRoute));
    registry.Serve(prefix + "SaveSourceRoute",
                   SetOnlyRecordHandler(state, &NetcfgState::sourceRoute));
    registry.Serve(prefix + "GetNB", GetOnlyRecordHandler(state, &NetcfgState::netbios));
    registry.Serve(prefix + "SaveNB", SetOnlyRecordHandler(state, &NetcfgState::netbios));
    registry.Serve(prefix + "GetNBDyn", [state](loopback::ServerCall& call) {
        return AnswerNetbiosDynamic(*state, call);
    });
    registry.Serve(prefix + "SetNBDyn", [state](loopback::ServerCall& call) {
        return KeepNetbiosDynamic(*state, call);
    });
    registry.Serve(prefix + "GetSMB", GetOnlyRecordHandler(state, &NetcfgState::smb));
    registry.Serve(prefix + "SaveSMB", SetOnlyRecordHandler(state, &NetcfgState::smb));
    registry.Serve(prefix + "GetPort9100", GetOnlyRecordHandler(state, &NetcfgState::port9100));
    registry.Serve(prefix + "SavePort9100", SetOnlyRecordHandler(state, &NetcfgState::port9100));
    registry.Serve(prefix + "GetLPD", GetOnlyRecordHandler(state, &NetcfgState::lpd));
    registry.Serve(prefix + "SaveLPD", SetOnlyRecordHandler(state, &NetcfgState::lpd));
    registry.Serve(prefix + "GetDNSResolverCfg",
                   GetOnlyRecordHandler(state, &NetcfgState::dnsResolver));
    registry.Serve(prefix + "SaveDNSResolverCfg",
                   SetOnlyRecordHandler(state, &NetcfgState::dnsResolver));
    registry.Serve(prefix + "GetLanguage",
                   [state](loopback::ServerCall& call) { return AnswerLanguage(*state, call); });
    registry.Serve(prefix + "SaveLanguage",
                   [state](loopback::ServerCall& call) { return KeepLanguage(*state, call); });
}

} // namespace printsim::netcfg
