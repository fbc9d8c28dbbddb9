#pragma once
// The C records of c10's server.ops and dev.ops over a scenario's data. Their texts point into
// the data, which must outlive them.

#include "printsim/Scenario.h"

#include "dev_stubs.h"
#include "server_stubs.h"

namespace printsim {

// The counts come from the scenario: its RIPs, devices and jobs.
ConcordServerInfo ServerInfoRecord(const ServerInfo& info, const Scenario& scenario);
ConcordRipInfo RipRecord(const Rip& rip, int32_t index);
ConcordDeviceInfo DeviceRecord(const Device& device, int32_t index);

} // namespace printsim
