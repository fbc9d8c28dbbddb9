#pragma once

#include <cstdint>

// Sections of the server-data document, the bits of CSDMDataXMLWriter::WriteXMLChanges.
enum SDMDataSection : uint32_t
{
    kSDMSectionLocations = 1,     // PPD and PDD locations (filtered by device)
    kSDMSectionConnection = 2,    // server, user, password, session id, control scope
    kSDMSectionDevices = 4,       // devices with defaults, dynamic and installed options (filtered)
    kSDMSectionTintwell = 8,      // devices with defaults and dynamic options only (filtered)
    kSDMSectionMasters = 16,      // Looseleaf masters
    kSDMSectionPaperCatalog = 32, // columns and media
};

// The whole document as the server-data manager hands it out: every bit but the Tintwell one,
// which would repeat every device.
constexpr uint32_t kSDMFullDocument = ~static_cast<uint32_t>(kSDMSectionTintwell);

// The device filter that selects every device; any other value selects one device index.
constexpr int kSDMAllDevices = -1;
