/*
 * Prints parsed server data as a readable UTF-8 report: session details first, then devices,
 * looseleaf masters and the paper catalog. It only reads the data and writes to the given stream,
 * and the small helpers at the top convert wide text and mark empty values.
 */
#include "ServerDataSummary.h"

#include "CSDMData.h"
#include "StrFmt.h"

#include <ostream>
#include <string_view>

namespace {

std::string Utf8(std::wstring_view text)
{
    return StrFmt::String2string(text, /*keepByteOrderMark=*/false);
}

// Writes "(none)" for empty text, so a missing value can be told from a line that was cut short.
std::string Shown(std::wstring_view text)
{
    return text.empty() ? "(none)" : Utf8(text);
}

void PrintPairs(const char* title, const std::vector<KeyValue>& pairs, std::ostream& out)
{
    out << "    " << title << ":";
    if (pairs.empty())
        out << " (none)";
    for (const KeyValue& pair : pairs)
        out << ' ' << Utf8(pair.key) << '=' << Utf8(pair.value);
    out << '\n';
}

void PrintDevices(const CSDMData& data, std::ostream& out)
{
    out << "Devices: " << data.m_devices.size() << '\n';
    for (std::size_t i = 0; i < data.m_devices.size(); ++i) {
        const SDMDeviceData& device = data.m_devices[i];
        out << "  [" << i << "] " << Shown(device.m_deviceName) << " (id " << device.m_deviceID
            << ")\n";
        // Locations belong to devices by position: entry 1 describes device 1. Either list may be
        // shorter than the device list, so each index is checked on its own and the line is left
        // out when there is no entry.
        if (i < data.m_ppdLocations.size())
            out << "    PPD: " << Shown(data.m_ppdLocations[i]) << '\n';
        if (i < data.m_pddLocations.size())
            out << "    PDD: " << Shown(data.m_pddLocations[i]) << '\n';
        PrintPairs("Installed options", device.m_installedOptions, out);
        PrintPairs("Server defaults", device.m_serverDefaults, out);
        // Each keyword gets its own line, titled "Choices of" and its name. The temporary title
        // string lives until the call returns, so passing its c_str() is valid.
        for (const auto& [keyword, values] : device.m_dynamicKeywords)
            PrintPairs(("Choices of " + Utf8(keyword)).c_str(), values, out);
    }
}

void PrintMasters(const CSDMData& data, std::ostream& out)
{
    out << "Looseleaf masters: " << data.m_masters.size() << '\n';
    for (const auto& [jobID, master] : data.m_masters) {
        out << "  job " << Utf8(jobID) << ": " << Utf8(master.m_name) << " (number "
            << Utf8(master.m_number) << ") " << Utf8(master.m_title) << '\n';
    }
}

void PrintPaperCatalog(const CSDMData& data, std::ostream& out)
{
    out << "Paper catalog: " << data.m_media.size() << " media\n  Columns:";
    // The column's value comes first and its key follows in brackets, so key "k" with value "Name"
    // prints as "Name [k]".
    for (const KeyValue& column : data.m_columns)
        out << ' ' << Utf8(column.value) << " [" << Utf8(column.key) << ']';
    out << '\n';
    for (const auto& [mediaID, medium] : data.m_media) {
        // A catalog entry may have no medium behind it. It is still listed by its id, with
        // "(none)" as the name, and the pointer is tested again before the tray flag is read.
        out << "  " << Utf8(mediaID) << ": " << Shown(medium ? medium->m_name : L"")
            << (medium && medium->m_trayGiven ? " (in a tray)" : "") << '\n';
    }
}

} // namespace

void PrintServerDataSummary(const CSDMData& data, std::ostream& out)
{
    out << "Server: " << Shown(data.m_server) << '\n'
        << "User: " << Shown(data.m_userName) << '\n'
        << "Session: " << Shown(data.m_sessionID) << ", locale " << Shown(data.m_locale)
        << ", encoding " << Shown(data.m_encoding) << ", control scope "
        << Shown(data.m_controlScope) << '\n'
        << "Current description file: " << Shown(data.m_currentPDLFile) << '\n';
    PrintDevices(data, out);
    PrintMasters(data, out);
    PrintPaperCatalog(data, out);
}
