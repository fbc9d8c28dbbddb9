#include "printsim/netcfg/NetcfgServices.h"
#include "printsim/netcfg/RecordHandlers.h"

namespace printsim::netcfg {

namespace {

// The protocols, services and physical networks this server has: CONCORD_NETCFG_PROTOCOLTYPE
// up to its NOOF member (8), the network libraries up to theirs (17) and the physical networks
// up to theirs (2).
constexpr int32_t ProtocolCount = 8;
constexpr int32_t ServiceCount = 17;
constexpr int32_t PhysicalNetCount = 2;

// "%O%n", reply "%n%0b": whether the selector is below `count`.
ServiceRegistry::Handler ExistsHandler(int32_t count)
{
    return [count](loopback::ServerCall& call) {
        int32_t selector = 0;
        if (call.Read("%O%n", nullptr, nullptr, &selector) != 0)
            return ProtocolError;
        const uint8_t exists = selector >= 0 && selector < count ? 1 : 0;
        call.Reply("%n%0b", 0, &exists);
        return 0;
    };
}

// A locally administered address that ends in the interface's number: "%n", reply "%n%&i".
int32_t AnswerMacAddress(loopback::ServerCall& call)
{
    int32_t interfaceNumber = 0;
    if (call.Read("%n", &interfaceNumber) != 0)
        return ProtocolError;
    const auto number = static_cast<uint32_t>(interfaceNumber);
    const uint8_t address[6] = {0x02,
                                0x00,
                                static_cast<uint8_t>(number >> 24),
                                static_cast<uint8_t>(number >> 16),
                                static_cast<uint8_t>(number >> 8),
                                static_cast<uint8_t>(number)};
    call.Reply("%n%&i", 0, address, 1, 6);
    return 0;
}

// Interface 0 runs at 1000, every other one at 100: "%O%n", reply "%n%0n".
int32_t AnswerInterfaceSpeed(loopback::ServerCall& call)
{
    int32_t interfaceNumber = 0;
    if (call.Read("%O%n", nullptr, nullptr, &interfaceNumber) != 0)
        return ProtocolError;
    const int32_t speed = interfaceNumber == 0 ? 1000 : 100;
    call.Reply("%n%0n", 0, &speed);
    return 0;
}

// Every address of the state differs: address k of the 40 (in the record's order) is fd00::k,
// and the number beside an address is k.
CONCORD_NETCFG_IPV6_CFG_DYN MakeIpv6State()
{
    CONCORD_NETCFG_IPV6_CFG_DYN state{};
    uint8_t next = 0;
    auto place = [&next](uint8_t(&address)[16]) {
        address[0] = 0xfd;
        address[15] = next++;
    };
    for (CONCORD_NETCFG_IPV6_CFG_DYN_PHYS& physical : state.physical) {
        for (CONCORD_NETCFG_IPV6_OBJ& object : physical.addresses) {
            object.number = next;
            place(object.address);
        }
        for (CONCORD_NETCFG_IPV6_GW_OBJ& gateway : physical.gateways)
            place(gateway.address);
    }
    for (CONCORD_NETCFG_IPV6_ADDR_OBJ& address : state.addresses)
        place(address.address);
    return state;
}

int32_t AnswerIpv6State(loopback::ServerCall& call)
{
    if (call.HasRequest()) // "%O" sends nothing
        return ProtocolError;
    static const CONCORD_NETCFG_IPV6_CFG_DYN state = MakeIpv6State();
    call.Reply("%n%0{", 0, &state, g_CONCORD_NETCFG_IPV6_CFG_DYN_fmt,
               g_CONCORD_NETCFG_IPV6_CFG_DYN_offsets);
    return 0;
}

} // namespace

void RegisterNetworkBase(ServiceRegistry& registry, std::shared_ptr<NetcfgState> state)
{
    registry.Serve("CONCORD_NETCFG_netcfgProtocolExists", ExistsHandler(ProtocolCount));
    registry.Serve("CONCORD_NETCFG_netcfgServiceExists", ExistsHandler(ServiceCount));
    registry.Serve("CONCORD_NETCFG_netbasePhysicalNetExists", ExistsHandler(PhysicalNetCount));
    registry.Serve("CONCORD_NETCFG_netbaseGetMacAddress", AnswerMacAddress);
    registry.Serve("CONCORD_NETCFG_netbaseGetInterfaceSpeed", AnswerInterfaceSpeed);
    registry.Serve("CONCORD_NETCFG_netcfgGetSNTP",
                   GetOnlyRecordInEitherFormHandler(state, &NetcfgState::sntp,
                                                    ServerLogOf(registry)));
    registry.Serve("CONCORD_NETCFG_netcfgSaveSNTP",
                   SetOnlyRecordHandler(state, &NetcfgState::sntp));
    registry.Serve("CONCORD_NETCFG_netcfgGetIPV6State", AnswerIpv6State);
}

} // namespace printsim::netcfg
