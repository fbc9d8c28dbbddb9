#pragma once
// The c10 family's services, one registration function each, and what they share. A refused
// call answers with its code as the call's status; a call that succeeds replies with result 0
// and its outputs, in the reply formats of c10's tables (platform/c10/*.ops).

#include "printsim/ServiceRegistry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace printsim::c10 {

// Codes of the result table the services answer with.
constexpr int32_t BadParam = -1;
constexpr int32_t Busy = -6;
constexpr int32_t ProtocolError = -10;
constexpr int32_t InvalidHandle = -12;
constexpr int32_t ItemNotFound = -15;
constexpr int32_t BadDeviceIndex = -16;
constexpr int32_t KeyNotFound = -18;
constexpr int32_t JobNotFound = -50;
// The answer "all services are ready" to the readiness question (a control operation).
constexpr int32_t ServicesReady = -7246;

void RegisterReadiness(ServiceRegistry& registry);
void RegisterAuth(ServiceRegistry& registry);
void RegisterDevices(ServiceRegistry& registry);
void RegisterFileTransfer(ServiceRegistry& registry);
// FT_dirList over the file store (DirectoryListService.cpp).
void RegisterDirectoryListing(ServiceRegistry& registry);
// The discovery agent's answer: the servers of ServerData::discovery within a range.
void RegisterDiscovery(ServiceRegistry& registry);
void RegisterAttributes(ServiceRegistry& registry);
void RegisterJobManager(ServiceRegistry& registry);
void RegisterFeatures(ServiceRegistry& registry);
// The log-in and the sessions of the server-data services (ServerDataService.cpp).
void RegisterServerData(ServiceRegistry& registry);
// Requests on archives, job order, job actions and attributes, deletion by attributes, and an
// attribute key's values (JobRequestsService.cpp).
void RegisterJobRequests(ServiceRegistry& registry);
// Restart, reboot, device pause and resume (ServerControlService.cpp).
void RegisterServerControl(ServiceRegistry& registry);
// A download session's job id and file (DownloadService.cpp).
void RegisterDownloads(ServiceRegistry& registry);
// The job log's length, first index, portions and clearing (JobLogService.cpp).
void RegisterJobLog(ServiceRegistry& registry);
// The virtual printers' listings and changes (VirtualPrinterService.cpp).
void RegisterVirtualPrinters(ServiceRegistry& registry);
// What a connect reads: devices, server, RIPs, attribute keys and their defaults, localized
// strings (ConnectDataService.cpp).
void RegisterConnectData(ServiceRegistry& registry);

// The display texts of localization sessions and the server's encoding
// (LocalizedStringService.cpp).
void RegisterLocalizedStrings(ServiceRegistry& registry);

// The fonts of the devices and the font operations (FontService.cpp).
void RegisterFonts(ServiceRegistry& registry);
// The server's own pages, the devices' trays and their alignment (PageAndTrayService.cpp).
void RegisterPagesAndTrays(ServiceRegistry& registry);

// What a device holds in one of the device services' lists: none when the test gave it none;
// nullopt for a device the scenario lacks.
template <typename Entry>
std::optional<std::vector<Entry>> DeviceEntries(ServerState& state, int32_t device,
                                                std::vector<std::vector<Entry>> DeviceServicesData::*list)
{
    return state.With([&](ServerData& data) -> std::optional<std::vector<Entry>> {
        const auto index = static_cast<std::size_t>(device);
        if (device < 0 || index >= data.scenario.devices.size())
            return std::nullopt;
        const auto& kept = data.deviceServices.*list;
        return index < kept.size() ? kept[index] : std::vector<Entry>{};
    });
}

// <prefix>_openSession and <prefix>_closeSession of a service.
void ServeSessions(ServiceRegistry& registry, const std::string& prefix, Service service);
// <prefix>_closeSession alone, for a service whose sessions open with arguments.
void ServeClose(ServiceRegistry& registry, const std::string& prefix, Service service);

} // namespace printsim::c10
