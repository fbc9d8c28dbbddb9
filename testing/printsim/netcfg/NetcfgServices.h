#pragma once
// The network-configuration family's services (cquarn's CONCORD_NETCFG interface), one
// registration function each. A refused call answers with its code as the call's status; a
// call that succeeds replies in the reply format of cquarn's netcfg.ops.

#include "printsim/ServiceRegistry.h"

#include <cstdint>

namespace printsim::netcfg {

constexpr int32_t ProtocolError = -10;

// The version of the interface this server speaks.
constexpr int32_t VersionMajor = 7;
constexpr int32_t VersionMinor = 0;

void RegisterSessions(ServiceRegistry& registry);
void RegisterVersion(ServiceRegistry& registry);

} // namespace printsim::netcfg
