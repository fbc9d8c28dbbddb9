#include "CSDMDataXMLWriter.h"

#include "CSDMData.h"
#include "SDMDataSections.h"
#include "SDMDocumentResults.h"
#include "WxText.h"

#include "StrFmt.h"

#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

namespace {

// Appends element after element under one parent without walking its child list each time (the
// toolkit's parent constructor would put each new element first).
class ElementAppender
{
public:
    explicit ElementAppender(wxXmlNode* parent) : m_parent(parent) {}

    wxXmlNode* Append(const wxString& name)
    {
        auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, name); // the parent takes it
        m_parent->InsertChildAfter(element, m_last);
        m_last = element;
        return element;
    }

private:
    wxXmlNode* m_parent;
    wxXmlNode* m_last = nullptr;
};

bool IsSelected(std::size_t index, int device)
{
    return device == kSDMAllDevices || static_cast<std::size_t>(device) == index;
}

// The toolkit cannot write control characters other than tab, line feed and carriage return
// (nor U+007F to U+009F): it drops the bytes of the block around one, which leaves the document
// unreadable. They are dropped here instead, so the rest of the value and the document stay.
bool IsWritable(wchar_t c)
{
    return c == L'\t' || c == L'\n' || c == L'\r' || (c >= 0x20 && c < 0x7F) || c > 0x9F;
}

void AddAttribute(wxXmlNode* element, const wxString& name, std::wstring_view value)
{
    if (std::all_of(value.begin(), value.end(), IsWritable)) {
        element->AddAttribute(name, ToWxString(value));
        return;
    }
    std::wstring writable;
    std::copy_if(value.begin(), value.end(), std::back_inserter(writable), IsWritable);
    element->AddAttribute(name, ToWxString(writable));
}

void AddNumber(wxXmlNode* element, const wxString& name, int32_t value)
{
    element->AddAttribute(name, wxString::Format("%d", value));
}

void AppendPair(ElementAppender& parent, const wxString& elementName, const KeyValue& pair)
{
    wxXmlNode* element = parent.Append(elementName);
    AddAttribute(element, "key", pair.key);
    AddAttribute(element, "value", pair.value);
}

// One element per pair, under a parent that has no children yet.
void AppendPairs(wxXmlNode* parent, const wxString& elementName, const std::vector<KeyValue>& pairs)
{
    ElementAppender elements(parent);
    for (const KeyValue& pair : pairs)
        AppendPair(elements, elementName, pair);
}

void AddLocations(wxXmlNode* configuration, const wxString& prefix,
                  const std::vector<CStdStr<wchar_t>>& locations, int device)
{
    for (std::size_t i = 0; i < locations.size(); ++i) {
        if (IsSelected(i, device))
            AddAttribute(configuration, prefix + wxString::Format("%zu", i), locations[i]);
    }
}

void WriteConfiguration(ElementAppender& root, const CSDMData& data, uint32_t sections, int device)
{
    wxXmlNode* configuration = root.Append("Configuration");
    AddAttribute(configuration, "locale", data.m_locale);
    AddAttribute(configuration, "encoding", data.m_encoding);
    if (sections & kSDMSectionLocations) {
        AddLocations(configuration, "ppdLocation", data.m_ppdLocations, device);
        AddLocations(configuration, "pddLocation", data.m_pddLocations, device);
    }
    if (sections & kSDMSectionConnection) {
        AddAttribute(configuration, "server", data.m_server);
        AddAttribute(configuration, "username", data.m_userName);
        AddAttribute(configuration, "password", data.m_password);
        AddAttribute(configuration, "appSessionID", data.m_sessionID);
        AddAttribute(configuration, "ControlScope", data.m_controlScope);
    }
}

void WriteDefaults(ElementAppender& device, const SDMDeviceData& record)
{
    AppendPairs(device.Append("PPDDefaults"), "DefaultKeyValue", record.m_serverDefaults);
}

// Keywords with an empty list are left out.
void WriteTintwell(ElementAppender& device, const SDMDeviceData& record)
{
    ElementAppender keywords(device.Append("TintwellDynamic"));
    for (const auto& [keyword, values] : record.m_dynamicKeywords) {
        if (values.empty())
            continue;
        wxXmlNode* element = keywords.Append("PPDKeyword");
        AddAttribute(element, "key", keyword);
        AppendPairs(element, "PPDKeyValue", values);
    }
}

void WriteDevices(ElementAppender& root, const CSDMData& data, int device,
                  bool withInstalledOptions)
{
    for (std::size_t i = 0; i < data.m_devices.size(); ++i) {
        if (!IsSelected(i, device))
            continue;
        const SDMDeviceData& record = data.m_devices[i];
        wxXmlNode* element = root.Append("Device");
        AddAttribute(element, "deviceName", record.m_deviceName);
        AddNumber(element, "deviceID", record.m_deviceID);
        ElementAppender parts(element);
        WriteDefaults(parts, record);
        WriteTintwell(parts, record);
        if (withInstalledOptions)
            AppendPairs(parts.Append("InstallableOptions"), "InstalledOptions",
                        record.m_installedOptions);
    }
}

void WriteMasters(ElementAppender& root, const CSDMData& data)
{
    ElementAppender masters(root.Append("LooseleafMasters"));
    for (const auto& [jobID, master] : data.m_masters) {
        wxXmlNode* element = masters.Append("LLMaster");
        AddAttribute(element, "jobID", jobID);
        AddAttribute(element, "llName", master.m_name);
        AddAttribute(element, "llNumber", master.m_number);
        AddAttribute(element, "llTitle", master.m_title);
    }
}

void WritePaperCatalog(ElementAppender& root, const CSDMData& data)
{
    wxXmlNode* catalog = root.Append("PaperCatalog");
    AddNumber(catalog, "Checksum", data.m_pcChecksum);
    ElementAppender entries(catalog);
    for (const KeyValue& column : data.m_columns) {
        wxXmlNode* element = entries.Append("PCColumn");
        AddAttribute(element, "value", column.key);
        AddAttribute(element, "displayvalue", column.value);
    }
    const CPCData emptyRecord;
    for (const auto& [mediaID, record] : data.m_media) {
        const CPCData& medium = record ? *record : emptyRecord;
        wxXmlNode* element = entries.Append("PCMedia");
        AddAttribute(element, "mid", mediaID);
        AddAttribute(element, "name", medium.m_name);
        AddAttribute(element, "TrayNo", medium.m_trayGiven ? L"1" : L"");
        ElementAppender values(element);
        for (const KeyValue& pair : medium.m_ppdKeyValues)
            AppendPair(values, "PCPPDKeyValue", pair);
        for (const auto& [column, pair] : medium.m_columnValues)
            AppendPair(values, "ColumnValue", pair);
    }
}

// The toolkit writes a tab, line feed or carriage return inside an attribute value as a
// numeric character reference, which the module's reader does not decode. Every '&' in the
// saved text starts a reference the toolkit wrote, so turning these three back into the
// characters is exact, and the reader then gets every value as it was.
void RestoreControlCharacters(CStdStr<wchar_t>& xml)
{
    xml.Replace(L"&#x9;", L"\t");
    xml.Replace(L"&#xA;", L"\n");
    xml.Replace(L"&#xD;", L"\r");
}

} // namespace

int CSDMDataXMLWriter::WriteXMLChanges(CStdStr<wchar_t>& text, uint32_t sections, int device) const
{
    if (m_data == nullptr)
        return kSDMDocumentNoSet;

    wxXmlDocument document;
    document.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, "SDMData"));
    ElementAppender root(document.GetRoot());
    WriteConfiguration(root, *m_data, sections, device);
    if (sections & kSDMSectionDevices)
        WriteDevices(root, *m_data, device, /*withInstalledOptions=*/true);
    if (sections & kSDMSectionTintwell)
        WriteDevices(root, *m_data, device, /*withInstalledOptions=*/false);
    if (sections & kSDMSectionMasters)
        WriteMasters(root, *m_data);
    if (sections & kSDMSectionPaperCatalog)
        WritePaperCatalog(root, *m_data);

    // The toolkit writes UTF-8 in many small pieces: they go to memory as they are and are
    // decoded once.
    wxMemoryOutputStream output;
    if (!document.Save(output))
        return kSDMDocumentWriteFailed;
    const wxStreamBuffer& written = *output.GetOutputStreamBuffer();
    CStdStr<wchar_t> xml = StrFmt::string2String(std::string_view(
        static_cast<const char*>(written.GetBufferStart()), written.GetIntPosition()));
    RestoreControlCharacters(xml);
    text = std::move(xml);
    return kSDMDocumentOk;
}
