#include "CJPQuarnXMLInputVisitor.h"

#include "CJPXMLInputData.h"

#include "XMLParser.h"
#include "XMLTag.h"

#include <cstdint>
#include <memory>
#include <sstream>
#include <string_view>

namespace {

struct TextAttribute
{
    const wchar_t* name;
    CStdStr<wchar_t> CJPXMLInputData::*field;
};

constexpr TextAttribute ConfigurationTexts[] = {
    {L"Flags", &CJPXMLInputData::m_strFlags},
    {L"MaxNumCopies", &CJPXMLInputData::m_strMaxNumCopies},
    {L"WindowCaption", &CJPXMLInputData::m_strWindowCaption},
    {L"ServerIPAddress", &CJPXMLInputData::m_strServerIPAddress},
    {L"AppSessionID", &CJPXMLInputData::m_strAppSessionID},
    {L"MainWindowLabel", &CJPXMLInputData::m_strMainWindowLabel},
    {L"UserID", &CJPXMLInputData::m_strUserID},
    {L"Pswd", &CJPXMLInputData::m_strPswd},
    {L"DeviceName", &CJPXMLInputData::m_strDeviceName},
    {L"Locale", &CJPXMLInputData::m_strLocale},
    {L"Encoding", &CJPXMLInputData::m_strEncoding},
    {L"TemporaryPath", &CJPXMLInputData::m_strTemporaryPath},
};

struct FlagAttribute
{
    const wchar_t* name;
    bool CJPXMLInputData::*field;
};

constexpr FlagAttribute ConfigurationFlags[] = {
    {L"PropertiesReadFromServer", &CJPXMLInputData::m_bPropertiesReadFromServer},
    {L"PropertiesWriteToServer", &CJPXMLInputData::m_bPropertiesWriteToServer},
};

wchar_t AsciiLower(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// "true" in any case of its ASCII letters, and nothing more.
bool IsTrueText(std::wstring_view text)
{
    constexpr std::wstring_view True = L"true";
    if (text.size() != True.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (AsciiLower(text[i]) != True[i])
            return false;
    }
    return true;
}

// A decimal number as stream extraction reads it: blanks, a sign, digits up to the first other
// character; 0 when the text starts with no number or the number does not fit.
int32_t LeadingNumber(const CStdStr<wchar_t>& text)
{
    std::wistringstream stream(text);
    int32_t number = 0;
    if (!(stream >> number))
        return 0;
    return number;
}

bool HasName(const XMLTag* tag, std::wstring_view name)
{
    return tag != nullptr && tag->Name() == name;
}

} // namespace

bool CJPQuarnXMLInputVisitor::ParseXMLData(const XMLParser* parser)
{
    if (parser == nullptr)
        return false;
    if (parser->GetRoot() != nullptr)
        ReadNodeInfo(*parser->GetRoot(), 0);
    return true;
}

void CJPQuarnXMLInputVisitor::ReadNodeInfo(const XMLTag& tag, int depth)
{
    SaveXMLNode(tag, depth);
    for (const XMLTag* child = tag.Child(); child != nullptr; child = child->Sibling())
        ReadNodeInfo(*child, depth + 1);
}

void CJPQuarnXMLInputVisitor::SaveXMLNode(const XMLTag& tag, int depth)
{
    switch (depth) {
    case 0:
        return SaveRoot(tag);
    case 1:
        return SaveConfiguration(tag);
    case 2:
        if (tag.Name() == L"JobProperties")
            return SaveJob(tag);
        if (tag.Name() == L"KeyValue" && HasName(tag.Parent(), L"ListOfLockedVPkeys"))
            return SaveLockedKey(tag);
        return;
    case 3:
        if (tag.Name() == L"KeyValue" && HasName(tag.Parent(), L"JobProperties"))
            return SaveJobSetting(tag);
        return;
    default:
        return;
    }
}

void CJPQuarnXMLInputVisitor::SaveRoot(const XMLTag& tag)
{
    if (tag.Name() == L"JPData" || tag.Name() == L"JPJobData" || tag.Name() == L"JPServerData")
        tag.GetAttributeValue(L"version", m_data.m_strVersion);
}

void CJPQuarnXMLInputVisitor::SaveConfiguration(const XMLTag& tag)
{
    if (tag.Name() != L"Configuration" && tag.Name() != L"JobConfiguration")
        return;
    for (const TextAttribute& attribute : ConfigurationTexts)
        tag.GetAttributeValue(attribute.name, m_data.*attribute.field);
    for (const FlagAttribute& attribute : ConfigurationFlags) {
        CStdStr<wchar_t> value;
        if (tag.GetAttributeValue(attribute.name, value) && IsTrueText(value))
            m_data.*attribute.field = true;
    }
}

void CJPQuarnXMLInputVisitor::SaveJob(const XMLTag& tag)
{
    auto job = std::make_unique<stJPjobInfo>();
    tag.GetAttributeValue(L"JobID", job->m_strJobID);
    tag.GetAttributeValue(L"title", job->m_strTitle);
    tag.GetAttributeValue(L"PPDFileName", job->m_strPPDFileName);
    CStdStr<wchar_t> flags;
    if (tag.GetAttributeValue(L"Flags", flags))
        job->m_nFlags = LeadingNumber(flags);
    m_data.AddJob(std::move(job));
}

void CJPQuarnXMLInputVisitor::SaveLockedKey(const XMLTag& tag)
{
    CStdStr<wchar_t> value;
    if (tag.GetAttributeValue(L"value", value) && !value.empty())
        m_data.m_vecLockedKeys.push_back(value);
}

void CJPQuarnXMLInputVisitor::SaveJobSetting(const XMLTag& tag)
{
    KeyValue pair;
    tag.GetAttributeValue(L"key", pair.key);
    tag.GetAttributeValue(L"value", pair.value);
    if (!pair.key.empty())
        m_data.AddCurrentJobProp(pair);
}
