#pragma once
// The network-configuration family's services (cquarn's CONCORD_NETCFG interface), one
// registration function each. A request the handler cannot read with its operation's request
// format is refused with ProtocolError as the call's status; otherwise the handler replies in
// the operation's reply format, an argument it does not take answered by BadArgument as the
// reply's result. What the Set, Save and Enable operations send is kept for the operations that
// read it (NetcfgState).

#include "printsim/ServiceRegistry.h"

#include <cstdint>
#include <memory>

namespace printsim::netcfg {

constexpr int32_t ProtocolError = -10;
// A Set without its record, or a net outside 0 to 31 where a protocol is bound.
constexpr int32_t BadArgument = -1;

// The version of the interface this server speaks.
constexpr int32_t VersionMajor = 7;
constexpr int32_t VersionMinor = 0;

struct NetcfgState;

void RegisterSessions(ServiceRegistry& registry);
void RegisterVersion(ServiceRegistry& registry);
// Physical and logical networks, Ethernet and token ring.
void RegisterNetworks(ServiceRegistry& registry, std::shared_ptr<NetcfgState> state);
// Protocols, the network pair and the protocols' bindings.
void RegisterProtocols(ServiceRegistry& registry, std::shared_ptr<NetcfgState> state);
// TCP/IP settings and state.
void RegisterTcpip(ServiceRegistry& registry, std::shared_ptr<NetcfgState> state);
// AppleTalk, IPX and the network libraries.
void RegisterLibraries(ServiceRegistry& registry, std::shared_ptr<NetcfgState> state);
// Source routing, NetBIOS, SMB, port 9100, LPD, the DNS resolver and the language.
void RegisterPrintServices(ServiceRegistry& registry, std::shared_ptr<NetcfgState> state);
// SNMP settings, the version 3 reset and the community names; the MIBs' settings.
void RegisterSnmp(ServiceRegistry& registry, std::shared_ptr<NetcfgState> state);
void RegisterSnmpMibs(ServiceRegistry& registry, std::shared_ptr<NetcfgState> state);
// The NetWare print server.
void RegisterPrintServer(ServiceRegistry& registry, std::shared_ptr<NetcfgState> state);
// Existence queries, MAC address, interface speed, SNTP and the IPv6 state.
void RegisterNetworkBase(ServiceRegistry& registry, std::shared_ptr<NetcfgState> state);

} // namespace printsim::netcfg
