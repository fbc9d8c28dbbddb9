/*
 * Fills the C records for the server, a RIP and a device from scenario data. Numbers are copied,
 * but texts are borrowed pointers, so changing or destroying a source string invalidates the
 * record made from it.
 */
#include "printsim/ServerRecordsWire.h"

namespace printsim {

namespace {

char* Text(const std::string& text)
{
    return const_cast<char*>(text.c_str());
}

// The records hold signed 32-bit counts, so the size must not exceed 2147483647.
int32_t CountOf(std::size_t size)
{
    return static_cast<int32_t>(size);
}

} // namespace

ConcordServerInfo ServerInfoRecord(const ServerInfo& info, const Scenario& scenario)
{
    ConcordServerInfo record{};
    record.name = Text(info.name);
    record.version = Text(info.version);
    record.model = Text(info.model);
    record.serialNumber = Text(info.serialNumber);
    record.location = Text(info.location);
    record.majorVersion = info.majorVersion;
    record.minorVersion = info.minorVersion;
    // Both counts are taken from the lists themselves: two RIPs and three devices give 2 and 3.
    record.ripCount = CountOf(scenario.rips.size());
    record.deviceCount = CountOf(scenario.devices.size());
    record.capabilities = info.capabilities;
    record.uptimeSeconds = info.uptimeSeconds;
    return record;
}

ConcordRipInfo RipRecord(const Rip& rip, int32_t index)
{
    ConcordRipInfo record{};
    record.index = index;
    record.kind = rip.kind;
    record.name = Text(rip.name);
    record.state = rip.state;
    record.status = Text(rip.status);
    return record;
}

ConcordDeviceInfo DeviceRecord(const Device& device, int32_t index)
{
    ConcordDeviceInfo record{};
    // The device does not know its own position, so the caller supplies it; the RIP index comes
    // from the device.
    record.index = index;
    record.kind = device.kind;
    record.ripIndex = device.ripIndex;
    record.model = Text(device.model);
    record.name = Text(device.name);
    record.prettyName = Text(device.prettyName);
    record.state = device.state;
    record.speedPpm = device.speedPpm;
    record.queuedJobs = device.queuedJobs;
    return record;
}

} // namespace printsim
