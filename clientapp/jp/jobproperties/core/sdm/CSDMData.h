#pragma once

#include "CPCData.h"
#include "LLMasterInfo.h"
#include "SDMDeviceData.h"

#include "CStdString.h"
#include "KeyValue.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// Everything the module knows about one print-server connection before any option model exists:
// the connection, the devices with their options and description-file locations, the paper
// catalog and the Looseleaf masters. The fields are public data, read and written directly by
// the server-data manager, the runtime and the document reader and writer. A set has no lock:
// the server-data manager guards its current set with g_GetSetSDMMutex, every other set is used
// by one thread at a time.
class CSDMData
{
public:
    CSDMData() = default;
    CSDMData(const CSDMData&) = delete; // a copy is made into a set with operator=
    CSDMData(CSDMData&&) = default;
    // Deep copy into this set after Clear(); the target keeps its current PDL file, its emptied
    // device records (the copies follow them) and the masters it already holds. Not for
    // assigning a set to itself.
    CSDMData& operator=(const CSDMData& source);

    // Empties the connection fields (to empty texts, not to the values of a new set), the
    // locations, the paper catalog and the option lists of every device. The control scope,
    // the current PDL file, the catalog version, the device records with their ids and names,
    // and the masters stay.
    void Clear();
    // Deletes every medium, empties the columns and sets the checksum to -1.
    void ClearPCData();
    // Empties the option lists of every device record; the records stay.
    void ClearDeviceData();
    // Sizes the set for `count` devices: `count` empty PPD and PDD locations, and at least
    // `count` device records (existing records stay, the list only grows; a new one has its
    // index as id).
    void InitDeviceData(int count);
    // The server defaults of the first device whose id is `id`; null when there is none.
    std::vector<KeyValue>* GetDeviceData(int id);

    CStdStr<wchar_t> m_sessionID = L"default"; // the application session id of the connection
    CStdStr<wchar_t> m_locale = L"en";         // language of the server data
    CStdStr<wchar_t> m_encoding;               // the server's text encoding, by name
    CStdStr<wchar_t> m_server;                 // server address
    CStdStr<wchar_t> m_userName;
    CStdStr<wchar_t> m_password; // as received; never written to a log or diagnostic output
    std::vector<CStdStr<wchar_t>> m_ppdLocations; // PPD file path per device index
    std::vector<CStdStr<wchar_t>> m_pddLocations; // PDD file path per device index
    // Names the client whose range of job options applies ("KRD" or "Driver").
    CStdStr<wchar_t> m_controlScope = L"KRD";
    // The first non-empty description-file location the document reader met.
    CStdStr<wchar_t> m_currentPDLFile;
    CStdStr<wchar_t> m_pcVersion; // version text of the server's paper catalog
    int32_t m_pcChecksum = -1;    // -1 while no catalog is held
    // The paper catalog by media id. Each record belongs to exactly one set; a null record
    // stands for an empty one.
    std::map<CStdStr<wchar_t>, std::unique_ptr<CPCData>> m_media;
    std::vector<KeyValue> m_columns;      // visible catalog columns: internal name, display text
    std::vector<SDMDeviceData> m_devices; // in device-index order
    std::map<CStdStr<wchar_t>, LLMasterInfo> m_masters; // by job id
};
