#pragma once
// The data of the server-data events: each one marshalled block of its c10 record
// (ConcordServerEvent, ConcordDeviceEvent, ConcordAttrEvent, ConcordAccountingEventData).

#include "printsim/Scenario.h"

#include <cstdint>
#include <vector>

namespace printsim {

std::vector<uint8_t> ServerEventPayload(const ServerEvent& event, const Scenario& scenario);
// Empty for a device index the scenario does not hold.
std::vector<uint8_t> DeviceEventPayload(const DeviceEvent& event, const Scenario& scenario);
std::vector<uint8_t> AttrEventPayload(const AttrEvent& event);
std::vector<uint8_t> AccountingEventPayload(const AccountingEvent& event);

} // namespace printsim
