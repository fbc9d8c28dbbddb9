#pragma once

#include "CStdString.h"
#include "KeyValue.h"

#include <cstdint>
#include <map>
#include <vector>

// What the server-data set knows of one device of the server.
struct SDMDeviceData
{
    // The id of a record that no filler has given one.
    static constexpr int32_t NoDeviceID = -1;

    int32_t m_deviceID = NoDeviceID; // the server's number for the device
    CStdStr<wchar_t> m_deviceName;
    std::vector<KeyValue> m_serverDefaults; // the server's default value per option keyword
    // Options outside the device's PPD, per keyword; kept in memory only, never in the document.
    std::map<CStdStr<wchar_t>, std::vector<KeyValue>> m_outsidePPDOptions;
    // Options whose choices the server supplies at run time (the Tintwell colour options among
    // them): per keyword its option values.
    std::map<CStdStr<wchar_t>, std::vector<KeyValue>> m_dynamicKeywords;
    std::vector<KeyValue> m_installedOptions; // installable-option keyword, installed value
};
