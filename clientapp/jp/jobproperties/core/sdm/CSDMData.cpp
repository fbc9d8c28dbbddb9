/*
 * Copies, empties and sizes the data set of one server connection. Assignment clears the target
 * first, then copies field by field, cloning each paper record so that the two sets share none.
 * Clearing goes down from the whole set to the catalog and the device lists, but keeps the device
 * records themselves, so copied devices are appended behind those already there.
 */
#include "CSDMData.h"

#include "StrUtl.h"

#include <cassert>

namespace {

// Appends the pairs of `source` in order, skipping a pair whose key `target` already holds (the
// first of equal keys wins).
void AppendNewKeys(std::vector<KeyValue>& target, const std::vector<KeyValue>& source)
{
    for (const KeyValue& pair : source) {
        // The search also covers pairs added earlier in this loop, so repeats within `source`
        // collapse too: A=1, A=2 appended to an empty list leaves only A=1.
        if (StrUtl::FindKey(target, pair.key.c_str(), /*byValue=*/false) < 0)
            target.push_back(pair);
    }
}

std::unique_ptr<CPCData> CopyOf(const CPCData* record)
{
    // A null record becomes an empty one, so copied entries always point to a record.
    return record == nullptr ? std::make_unique<CPCData>() : std::make_unique<CPCData>(*record);
}

} // namespace

CSDMData& CSDMData::operator=(const CSDMData& source)
{
    assert(&source != this && "a set cannot be assigned to itself: Clear() would empty it");
    // Must come before the assignments: it would otherwise wipe the copied texts and reset the
    // checksum to -1.
    Clear();
    m_sessionID = source.m_sessionID;
    m_locale = source.m_locale;
    m_encoding = source.m_encoding;
    m_server = source.m_server;
    m_userName = source.m_userName;
    m_password = source.m_password;
    m_controlScope = source.m_controlScope;
    m_pcVersion = source.m_pcVersion;
    m_pcChecksum = source.m_pcChecksum;
    m_ppdLocations = source.m_ppdLocations;
    m_pddLocations = source.m_pddLocations;

    for (const auto& [mediaID, record] : source.m_media)
        m_media.emplace(mediaID, CopyOf(record.get()));
    AppendNewKeys(m_columns, source.m_columns);

    for (const SDMDeviceData& device : source.m_devices) {
        SDMDeviceData& copy = m_devices.emplace_back();
        copy.m_deviceID = device.m_deviceID;
        copy.m_deviceName = device.m_deviceName;
        copy.m_dynamicKeywords = device.m_dynamicKeywords;
        AppendNewKeys(copy.m_serverDefaults, device.m_serverDefaults);
        AppendNewKeys(copy.m_installedOptions, device.m_installedOptions);
        copy.m_outsidePPDOptions = device.m_outsidePPDOptions;
    }
    m_masters.insert(source.m_masters.begin(), source.m_masters.end()); // the target's win
    return *this;
}

void CSDMData::Clear()
{
    m_sessionID.clear();
    m_locale.clear();
    m_encoding.clear();
    m_server.clear();
    m_userName.clear();
    m_password.clear();
    m_ppdLocations.clear();
    m_pddLocations.clear();
    ClearPCData();
    ClearDeviceData();
}

void CSDMData::ClearPCData()
{
    m_media.clear();
    m_columns.clear();
    m_pcChecksum = -1;
}

void CSDMData::ClearDeviceData()
{
    for (SDMDeviceData& device : m_devices) {
        device.m_dynamicKeywords.clear();
        device.m_installedOptions.clear();
        device.m_serverDefaults.clear();
        device.m_outsidePPDOptions.clear();
    }
}

void CSDMData::InitDeviceData(int count)
{
    // Emptying before the resize drops old paths, which resizing alone would keep. A count below 1
    // leaves both lists empty.
    m_ppdLocations.clear();
    m_pddLocations.clear();
    if (count < 1)
        return;
    const auto size = static_cast<std::size_t>(count);
    // With 2 records and a count of 4, this adds ids 2 and 3.
    for (std::size_t index = m_devices.size(); index < size; ++index)
        m_devices.emplace_back().m_deviceID = static_cast<int32_t>(index);
    m_ppdLocations.resize(size);
    m_pddLocations.resize(size);
}

// The pointer refers into an element of `m_devices`, so adding devices can invalidate it.
std::vector<KeyValue>* CSDMData::GetDeviceData(int id)
{
    for (SDMDeviceData& device : m_devices) {
        if (device.m_deviceID == id)
            return &device.m_serverDefaults;
    }
    return nullptr;
}
