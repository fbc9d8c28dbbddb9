#include "CSDMDataXMLReader.h"

#include "CSDMData.h"
#include "SDMDocumentResults.h"
#include "XMLAttribute.h"
#include "XMLParser.h"

#include <cstdint>
#include <cwchar>
#include <limits>
#include <optional>

using namespace std::string_view_literals; // names as views: no length is counted at run time

namespace {

CStdStr<wchar_t> Text(std::wstring_view text)
{
    return CStdStr<wchar_t>(text.data(), text.size());
}

bool StartsWith(std::wstring_view text, std::wstring_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

struct PairView
{
    std::wstring_view key;
    std::wstring_view value;
};

// The pair the attributes `keyName` and `valueName` form; when a name repeats, its last
// occurrence wins, and a missing attribute gives an empty text.
PairView PairViewOf(const XMLTag& tag, std::wstring_view keyName, std::wstring_view valueName)
{
    PairView pair;
    for (const XMLAttribute& attribute : tag.Attributes()) {
        if (attribute.HasName(keyName))
            pair.key = attribute.Value();
        else if (attribute.HasName(valueName))
            pair.value = attribute.Value();
    }
    return pair;
}

KeyValue PairOf(const XMLTag& tag, std::wstring_view keyName, std::wstring_view valueName)
{
    const PairView pair = PairViewOf(tag, keyName, valueName);
    return KeyValue(Text(pair.key), Text(pair.value));
}

// Appends the pair only when both its texts are present.
void AddKeyValue(const XMLTag& tag, std::vector<KeyValue>& list, std::wstring_view keyName,
                 std::wstring_view valueName)
{
    KeyValue pair = PairOf(tag, keyName, valueName);
    if (!pair.key.empty() && !pair.value.empty())
        list.push_back(std::move(pair));
}

// The list index a location attribute names after its prefix: a decimal number 0 to 99 without
// leading zeros.
std::optional<std::size_t> LocationIndex(std::wstring_view suffix)
{
    const auto isDigit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
    if (suffix.size() == 1 && isDigit(suffix[0]))
        return suffix[0] - L'0';
    if (suffix.size() == 2 && isDigit(suffix[0]) && suffix[0] != L'0' && isDigit(suffix[1]))
        return (suffix[0] - L'0') * 10 + (suffix[1] - L'0');
    return std::nullopt;
}

// Stores a location under the index its attribute name carries, growing the list with empty
// entries up to it; a name that carries no index stores nothing.
void SetPDLFile(std::vector<CStdStr<wchar_t>>& locations, std::wstring_view prefix,
                std::wstring_view name, std::wstring_view value)
{
    const std::optional<std::size_t> index = LocationIndex(name.substr(prefix.size()));
    if (!index)
        return;
    if (locations.size() <= *index)
        locations.resize(*index + 1);
    locations[*index] = Text(value);
}

// The leading decimal number of the text, or 0 when there is none; saturated to 32 bits as the
// server's ids are.
int32_t DeviceID(std::wstring_view text)
{
    const CStdStr<wchar_t> copy = Text(text);
    const long value = std::wcstol(copy.c_str(), nullptr, 10);
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

} // namespace

int CSDMDataXMLReader::ReadXML(const CStdStr<wchar_t>& text)
{
    if (m_data == nullptr)
        return kSDMDocumentNoSet;
    XMLParser parser;
    return Fill(parser,
                parser.Translate(std::wstring_view(text), /*decodeAttributeEntities=*/true));
}

int CSDMDataXMLReader::ReadXMLFromUtf8(std::string_view bytes)
{
    if (m_data == nullptr)
        return kSDMDocumentNoSet;
    XMLParser parser;
    return Fill(parser, parser.Translate(bytes, /*decodeAttributeEntities=*/true));
}

int CSDMDataXMLReader::Fill(const XMLParser& parser, int parseResult)
{
    if (parseResult != kXMLParseOk)
        return kSDMDocumentParseError;
    m_data->Clear();
    m_currentMedium = nullptr;
    ReadNodeInfo(*parser.GetRoot(), 0);
    return kSDMDocumentOk;
}

// Recursive in the depth only, which the parser bounds.
void CSDMDataXMLReader::ReadNodeInfo(const XMLTag& tag, int depth)
{
    SaveXMLNode(tag, depth);
    for (const XMLTag* child = tag.Child(); child != nullptr; child = child->Sibling())
        ReadNodeInfo(*child, depth + 1);
}

void CSDMDataXMLReader::SaveXMLNode(const XMLTag& tag, int depth)
{
    const std::wstring_view name = tag.Name();
    switch (depth) {
    case 1:
        if (IsSameXMLName(name, L"Configuration"sv))
            ReadConfiguration(tag);
        else if (IsSameXMLName(name, L"Device"sv))
            ReadDevice(tag);
        break;
    case 2:
        if (IsSameXMLName(name, L"PCColumn"sv))
            AddKeyValue(tag, m_data->m_columns, L"value"sv, L"displayvalue"sv);
        else if (IsSameXMLName(name, L"PCMedia"sv))
            ReadMedium(tag);
        else if (IsSameXMLName(name, L"LLMaster"sv))
            ReadMaster(tag);
        break;
    case 3:
        if (IsSameXMLName(name, L"ColumnValue"sv))
            ReadColumnValue(tag);
        else if (IsSameXMLName(name, L"InstalledOptions"sv))
            ReadInstalledOption(tag);
        else if (IsSameXMLName(name, L"PCPPDKeyValue"sv))
            ReadMediumKeyValue(tag);
        else if (IsSameXMLName(name, L"DefaultKeyValue"sv))
            ReadDefault(tag);
        else if (IsSameXMLName(name, L"PPDKeyword"sv))
            ReadKeyword(tag);
        break;
    case 4:
        if (IsSameXMLName(name, L"PPDKeyValue"sv))
            ReadKeywordValue(tag);
        break;
    default:
        break;
    }
}

// The current PDL file becomes the first non-empty location value in attribute order, or the
// last location value when all are empty.
void CSDMDataXMLReader::ReadConfiguration(const XMLTag& tag)
{
    static constexpr std::wstring_view PPDPrefix = L"ppdLocation";
    static constexpr std::wstring_view PDDPrefix = L"pddLocation";
    bool metLocation = false;
    for (const XMLAttribute& attribute : tag.Attributes()) {
        const std::wstring_view name = attribute.Name();
        const std::wstring_view value = attribute.Value();
        if (IsSameXMLName(name, L"locale"sv))
            m_data->m_locale = Text(value);
        else if (IsSameXMLName(name, L"encoding"sv))
            m_data->m_encoding = Text(value);
        else if (IsSameXMLName(name, L"server"sv))
            m_data->m_server = Text(value);
        else if (IsSameXMLName(name, L"username"sv))
            m_data->m_userName = Text(value);
        else if (IsSameXMLName(name, L"password"sv))
            m_data->m_password = Text(value);
        else if (IsSameXMLName(name, L"appSessionID"sv))
            m_data->m_sessionID = Text(value);
        else if (IsSameXMLName(name, L"ControlScope"sv))
            m_data->m_controlScope = Text(value);
        else if (StartsWith(name, PPDPrefix) || StartsWith(name, PDDPrefix)) {
            const bool isPPD = StartsWith(name, PPDPrefix);
            SetPDLFile(isPPD ? m_data->m_ppdLocations : m_data->m_pddLocations,
                       isPPD ? PPDPrefix : PDDPrefix, name, value);
            if (!metLocation) {
                m_data->m_currentPDLFile = Text(value);
                metLocation = !value.empty();
            }
        }
    }
}

void CSDMDataXMLReader::ReadDevice(const XMLTag& tag)
{
    SDMDeviceData& device = m_data->m_devices.emplace_back();
    for (const XMLAttribute& attribute : tag.Attributes()) {
        if (attribute.HasName(L"deviceID"sv))
            device.m_deviceID = DeviceID(attribute.Value());
        else if (attribute.HasName(L"deviceName"sv))
            device.m_deviceName = Text(attribute.Value());
    }
    m_currentDevice = static_cast<int>(m_data->m_devices.size()) - 1;
}

// A medium is filed under its first "mid"; a medium without one adds nothing, and one whose id
// is already filed leaves the filed record as it is (its children still add to it).
void CSDMDataXMLReader::ReadMedium(const XMLTag& tag)
{
    auto medium = std::make_unique<CPCData>();
    std::optional<CStdStr<wchar_t>> mediaID;
    for (const XMLAttribute& attribute : tag.Attributes()) {
        if (attribute.HasName(L"mid"sv) && !mediaID)
            mediaID = Text(attribute.Value());
        else if (attribute.HasName(L"name"sv))
            medium->m_name = Text(attribute.Value());
        else if (attribute.HasName(L"TrayNo"sv))
            medium->m_trayGiven = !attribute.Value().empty();
    }
    if (!mediaID)
        return;
    // Documents list the media in id order: each goes after the last as a rule.
    const auto filed =
        m_data->m_media.try_emplace(m_data->m_media.end(), std::move(*mediaID), std::move(medium));
    m_currentMedium = filed->second.get();
}

void CSDMDataXMLReader::ReadMaster(const XMLTag& tag)
{
    CStdStr<wchar_t> jobID;
    LLMasterInfo master;
    for (const XMLAttribute& attribute : tag.Attributes()) {
        if (attribute.HasName(L"jobID"sv))
            jobID = Text(attribute.Value());
        else if (attribute.HasName(L"llName"sv))
            master.m_name = Text(attribute.Value());
        else if (attribute.HasName(L"llNumber"sv))
            master.m_number = Text(attribute.Value());
        else if (attribute.HasName(L"llTitle"sv))
            master.m_title = Text(attribute.Value());
    }
    m_data->m_masters.emplace(std::move(jobID), std::move(master));
}

// The first value of a column wins.
void CSDMDataXMLReader::ReadColumnValue(const XMLTag& tag)
{
    if (m_currentMedium == nullptr)
        return;
    const PairView pair = PairViewOf(tag, L"key"sv, L"value"sv);
    if (!pair.key.empty())
        m_currentMedium->m_columnValues.Add(pair.key, pair.value);
}

void CSDMDataXMLReader::ReadMediumKeyValue(const XMLTag& tag)
{
    if (m_currentMedium != nullptr)
        m_currentMedium->m_ppdKeyValues.push_back(PairOf(tag, L"key"sv, L"value"sv));
}

void CSDMDataXMLReader::ReadInstalledOption(const XMLTag& tag)
{
    if (SDMDeviceData* device = CurrentDevice())
        AddKeyValue(tag, device->m_installedOptions, L"key"sv, L"value"sv);
}

void CSDMDataXMLReader::ReadDefault(const XMLTag& tag)
{
    if (SDMDeviceData* device = CurrentDevice())
        device->m_serverDefaults.push_back(PairOf(tag, L"key"sv, L"value"sv));
}

// Each "key" makes its value the current keyword and files it with an empty list, unless the
// keyword is filed already.
void CSDMDataXMLReader::ReadKeyword(const XMLTag& tag)
{
    SDMDeviceData* device = CurrentDevice();
    if (device == nullptr)
        return;
    for (const XMLAttribute& attribute : tag.Attributes()) {
        if (!attribute.HasName(L"key"sv))
            continue;
        m_currentKeyword = Text(attribute.Value());
        device->m_dynamicKeywords.try_emplace(m_currentKeyword);
    }
}

void CSDMDataXMLReader::ReadKeywordValue(const XMLTag& tag)
{
    SDMDeviceData* device = CurrentDevice();
    if (device == nullptr)
        return;
    const auto keyword = device->m_dynamicKeywords.find(m_currentKeyword);
    if (keyword != device->m_dynamicKeywords.end())
        keyword->second.push_back(PairOf(tag, L"key"sv, L"value"sv));
}

SDMDeviceData* CSDMDataXMLReader::CurrentDevice() const
{
    if (m_currentDevice < 0)
        return nullptr;
    return &m_data->m_devices[static_cast<std::size_t>(m_currentDevice)];
}
