/*
 * Turns a server-data set into a single XML text. WriteXMLChanges opens the root element, then
 * tests the section bits one after another and lets a helper per section append its elements to
 * the same XMLTextWriter. Nesting comes purely from the order of calls: a helper must close what
 * it opened, and must write an element's attributes before its children, because attributes belong
 * to the start tag. The set is only read, and the caller's string is assigned at the very end.
 */
#include "CSDMDataXMLWriter.h"

#include "CSDMData.h"
#include "SDMDataSections.h"
#include "SDMDocumentResults.h"
#include "XMLTextWriter.h"

#include <string>

namespace {

// Any negative filter other than kSDMAllDevices selects nothing: -2 cast to std::size_t is a huge
// number that no index reaches. A filter past the last device likewise matches nothing and is no
// error.
bool IsSelected(std::size_t index, int device)
{
    return device == kSDMAllDevices || static_cast<std::size_t>(device) == index;
}

void WritePair(XMLTextWriter& xml, const wchar_t* elementName, std::wstring_view key,
               std::wstring_view value)
{
    xml.Open(elementName);
    xml.Attribute(L"key", key);
    xml.Attribute(L"value", value);
    xml.Close();
}

// One element holding one child element per pair.
void WritePairs(XMLTextWriter& xml, const wchar_t* elementName, const wchar_t* pairName,
                const std::vector<KeyValue>& pairs)
{
    // An empty list still yields the outer element, just without children.
    xml.Open(elementName);
    for (const KeyValue& pair : pairs)
        WritePair(xml, pairName, pair.key, pair.value);
    xml.Close();
}

// The attribute name carries the index in the full list, not a running count. With three locations
// and device 2, the one attribute written is ppdLocation2, so a filtered document still tells
// which device the location belongs to.
void WriteLocations(XMLTextWriter& xml, const wchar_t* prefix,
                    const std::vector<CStdStr<wchar_t>>& locations, int device)
{
    for (std::size_t i = 0; i < locations.size(); ++i) {
        if (IsSelected(i, device))
            xml.Attribute(prefix + std::to_wstring(i), locations[i]);
    }
}

// The element, with its locale and encoding, is written whatever the section bits are; the bits
// add further attributes to this same element, so they must be tested before Close.
void WriteConfiguration(XMLTextWriter& xml, const CSDMData& data, uint32_t sections, int device)
{
    xml.Open(L"Configuration");
    xml.Attribute(L"locale", data.m_locale);
    xml.Attribute(L"encoding", data.m_encoding);
    if (sections & kSDMSectionLocations) {
        WriteLocations(xml, L"ppdLocation", data.m_ppdLocations, device);
        WriteLocations(xml, L"pddLocation", data.m_pddLocations, device);
    }
    if (sections & kSDMSectionConnection) {
        xml.Attribute(L"server", data.m_server);
        xml.Attribute(L"username", data.m_userName);
        xml.Attribute(L"password", data.m_password);
        xml.Attribute(L"appSessionID", data.m_sessionID);
        xml.Attribute(L"ControlScope", data.m_controlScope);
    }
    xml.Close();
}

// Keywords with an empty list are left out.
void WriteTintwell(XMLTextWriter& xml, const SDMDeviceData& record)
{
    // The element appears even when every keyword is skipped.
    xml.Open(L"TintwellDynamic");
    for (const auto& [keyword, values] : record.m_dynamicKeywords) {
        if (values.empty())
            continue;
        xml.Open(L"PPDKeyword");
        xml.Attribute(L"key", keyword);
        for (const KeyValue& pair : values)
            WritePair(xml, L"PPDKeyValue", pair.key, pair.value);
        xml.Close();
    }
    xml.Close();
}

// Serves two sections that differ just in the installed options. A device that is filtered out
// leaves no placeholder, so an element's place in a filtered document is not the device's index.
void WriteDevices(XMLTextWriter& xml, const CSDMData& data, int device, bool withInstalledOptions)
{
    for (std::size_t i = 0; i < data.m_devices.size(); ++i) {
        if (!IsSelected(i, device))
            continue;
        const SDMDeviceData& record = data.m_devices[i];
        xml.Open(L"Device");
        xml.Attribute(L"deviceName", record.m_deviceName);
        xml.Attribute(L"deviceID", record.m_deviceID);
        WritePairs(xml, L"PPDDefaults", L"DefaultKeyValue", record.m_serverDefaults);
        WriteTintwell(xml, record);
        if (withInstalledOptions)
            WritePairs(xml, L"InstallableOptions", L"InstalledOptions", record.m_installedOptions);
        xml.Close();
    }
}

// Takes no device filter: a document asked for one device still lists all masters.
void WriteMasters(XMLTextWriter& xml, const CSDMData& data)
{
    xml.Open(L"LooseleafMasters");
    for (const auto& [jobID, master] : data.m_masters) {
        xml.Open(L"LLMaster");
        xml.Attribute(L"jobID", jobID);
        xml.Attribute(L"llName", master.m_name);
        xml.Attribute(L"llNumber", master.m_number);
        xml.Attribute(L"llTitle", master.m_title);
        xml.Close();
    }
    xml.Close();
}

void WriteMedium(XMLTextWriter& xml, const CStdStr<wchar_t>& mediaID, const CPCData& medium)
{
    xml.Open(L"PCMedia");
    xml.Attribute(L"mid", mediaID);
    xml.Attribute(L"name", medium.m_name);
    // The record holds a flag here rather than a tray number, so the attribute is either 1 or
    // empty.
    xml.Attribute(L"TrayNo", medium.m_trayGiven ? L"1" : L"");
    for (const KeyValue& pair : medium.m_ppdKeyValues)
        WritePair(xml, L"PCPPDKeyValue", pair.key, pair.value);
    for (const auto& [column, value] : medium.m_columnValues)
        WritePair(xml, L"ColumnValue", column, value);
    xml.Close();
}

void WritePaperCatalog(XMLTextWriter& xml, const CSDMData& data)
{
    xml.Open(L"PaperCatalog");
    xml.Attribute(L"Checksum", data.m_pcChecksum);
    for (const KeyValue& column : data.m_columns) {
        xml.Open(L"PCColumn");
        xml.Attribute(L"value", column.key);
        xml.Attribute(L"displayvalue", column.value);
        xml.Close();
    }
    // A media id filed with a null record is still written, with the fields of a
    // default-constructed record, so the id is not lost from the document.
    const CPCData emptyRecord;
    for (const auto& [mediaID, record] : data.m_media)
        WriteMedium(xml, mediaID, record ? *record : emptyRecord);
    xml.Close();
}

} // namespace

// The device filter reaches the locations and the device sections, not the rest. For example,
// sections 17 (1 + 16) with device 1 gives the Configuration element with ppdLocation1 and
// pddLocation1, followed by every master.
int CSDMDataXMLWriter::WriteXMLChanges(CStdStr<wchar_t>& text, uint32_t sections, int device) const
{
    if (m_data == nullptr)
        return kSDMDocumentNoSet;

    XMLTextWriter xml;
    xml.Open(L"SDMData");
    WriteConfiguration(xml, *m_data, sections, device);
    if (sections & kSDMSectionDevices)
        WriteDevices(xml, *m_data, device, /*withInstalledOptions=*/true);
    // Tested independently of the devices bit: with both bits set, each selected device is written
    // twice, once with and once without installed options.
    if (sections & kSDMSectionTintwell)
        WriteDevices(xml, *m_data, device, /*withInstalledOptions=*/false);
    if (sections & kSDMSectionMasters)
        WriteMasters(xml, *m_data);
    if (sections & kSDMSectionPaperCatalog)
        WritePaperCatalog(xml, *m_data);
    xml.Close();
    // Taken once the root is closed. Until here `text` keeps its old content, so an exception
    // thrown while writing leaves it untouched.
    text = xml.Take();
    return kSDMDocumentOk;
}
