#include "printsim/netcfg/NetcfgServices.h"
#include "printsim/netcfg/RecordHandlers.h"

namespace printsim::netcfg {

namespace {

using NetSets = std::map<int32_t, NetSet> NetcfgSettings::*;

bool IsNet(int32_t net)
{
    return net >= 0 && net < 32;
}

NetSet NetsOf(const NetcfgState& state, NetSets sets, int32_t protocol)
{
    const auto& byProtocol = state.*sets;
    const auto nets = byProtocol.find(protocol);
    return nets == byProtocol.end() ? 0 : nets->second;
}

// The physical and the logical network of one net: "%O%O%n", reply "%n%0{%0{" (logical first).
int32_t AnswerNetwork(NetcfgState& state, loopback::ServerCall& call)
{
    int32_t net = 0;
    if (call.Read("%O%O%n", nullptr, nullptr, nullptr, nullptr, &net) != 0)
        return ProtocolError;
    std::lock_guard<std::mutex> lock(state.mutex);
    call.Reply("%n%0{%0{", 0, &state.logicalNets.Get(net), state.logicalNets.Format(),
               state.logicalNets.Offsets(), &state.physicalNets.Get(net),
               state.physicalNets.Format(), state.physicalNets.Offsets());
    return 0;
}

// A protocol's identifier: the protocol in the high word, the second selector in the low one,
// so that it fills all 64 bits. "%O%n%n", reply "%n%0l".
int32_t AnswerProtocolId(loopback::ServerCall& call)
{
    int32_t selector = 0;
    int32_t protocol = 0;
    if (call.Read("%O%n%n", nullptr, nullptr, &selector, &protocol) != 0)
        return ProtocolError;
    const int64_t identifier = static_cast<int64_t>((static_cast<uint64_t>(protocol) << 32) |
                                                    static_cast<uint32_t>(selector));
    call.Reply("%n%0l", 0, &identifier);
    return 0;
}

// Bind or unbind a protocol and a net: "%n%n", reply "%n".
ServiceRegistry::Handler BindHandler(std::shared_ptr<NetcfgState> state, bool bind)
{
    return [state, bind](loopback::ServerCall& call) {
        int32_t net = 0;
        int32_t protocol = 0;
        if (call.Read("%n%n", &net, &protocol) != 0)
            return ProtocolError;
        if (!IsNet(net)) {
            call.Reply("%n", BadArgument);
            return 0;
        }
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            NetSet& nets = state->boundNets[protocol];
            nets = bind ? nets | (NetSet{1} << net) : nets & ~(NetSet{1} << net);
        }
        call.Reply("%n", 0);
        return 0;
    };
}

// A set of nets of a protocol: "%O%n", reply "%n%0n".
ServiceRegistry::Handler NetsHandler(std::shared_ptr<NetcfgState> state, NetSets sets)
{
    return [state, sets](loopback::ServerCall& call) {
        int32_t protocol = 0;
        if (call.Read("%O%n", nullptr, nullptr, &protocol) != 0)
            return ProtocolError;
        std::lock_guard<std::mutex> lock(state->mutex);
        const auto nets = static_cast<int32_t>(NetsOf(*state, sets, protocol));
        call.Reply("%n%0n", 0, &nets);
        return 0;
    };
}

// Whether a net is in a protocol's set: "%O%n%n", reply "%n%0b".
ServiceRegistry::Handler InNetsHandler(std::shared_ptr<NetcfgState> state, NetSets sets)
{
    return [state, sets](loopback::ServerCall& call) {
        int32_t net = 0;
        int32_t protocol = 0;
        if (call.Read("%O%n%n", nullptr, nullptr, &net, &protocol) != 0)
            return ProtocolError;
        if (!IsNet(net)) {
            call.Reply("%n", BadArgument);
            return 0;
        }
        std::lock_guard<std::mutex> lock(state->mutex);
        const uint8_t answer = (NetsOf(*state, sets, protocol) >> net) & 1;
        call.Reply("%n%0b", 0, &answer);
        return 0;
    };
}

int32_t KeepNetsToBind(NetcfgState& state, loopback::ServerCall& call)
{
    int32_t nets = 0;
    int32_t protocol = 0;
    if (call.Read("%n%n", &nets, &protocol) != 0)
        return ProtocolError;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.netsToBind[protocol] = static_cast<NetSet>(nets);
    }
    call.Reply("%n", 0);
    return 0;
}

} // namespace

void RegisterProtocols(ServiceRegistry& registry, std::shared_ptr<NetcfgState> state)
{
    const std::string prefix = "CONCORD_NETCFG_netcfg";
    registry.Serve(prefix + "GetNetwork",
                   [state](loopback::ServerCall& call) { return AnswerNetwork(*state, call); });
    registry.Serve(prefix + "GetProtocol", GetRecordHandler(state, &NetcfgState::protocols));
    registry.Serve(prefix + "SetProtocol", SetRecordHandler(state, &NetcfgState::protocols));
    registry.Serve(prefix + "SaveProtocol", AcceptNumberHandler());
    registry.Serve(prefix + "GetProtocolID", AnswerProtocolId);
    registry.Serve(prefix + "BindProtocol", BindHandler(state, /*bind=*/true));
    registry.Serve(prefix + "UnbindProtocol", BindHandler(state, /*bind=*/false));
    // Every protocol may be bound to the NEST interface here.
    registry.Serve(prefix + "ProtocolIsNESTBindable", AnswerYesHandler());
    // The nets a protocol will bind to are the nets it is to bind to.
    registry.Serve(prefix + "ProtocolGetNetsWillBind", NetsHandler(state, &NetcfgState::netsToBind));
    registry.Serve(prefix + "ProtocolGetNetsToBind", NetsHandler(state, &NetcfgState::netsToBind));
    registry.Serve(prefix + "ProtocolSetNetsToBind",
                   [state](loopback::ServerCall& call) { return KeepNetsToBind(*state, call); });
    registry.Serve(prefix + "ProtocolGetNetsBound", NetsHandler(state, &NetcfgState::boundNets));
    registry.Serve(prefix + "ProtocolMustBindTo", InNetsHandler(state, &NetcfgState::netsToBind));
    registry.Serve(prefix + "ProtocolIsBoundTo", InNetsHandler(state, &NetcfgState::boundNets));
}

} // namespace printsim::netcfg
