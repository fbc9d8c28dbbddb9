/*
 * Turns the elements of a host session document into the fields, jobs and locked keys of one
 * CJPXMLInputData record. Save picks the storing rule from an element's depth and name, and the
 * rules write straight into the record. Parents must be saved before their children, because a
 * setting goes to the record's current job. A number that cannot be read marks the record and does
 * not stop the storing.
 */
#include "SessionElementStore.h"

#include "CJPXMLInputData.h"
#include "SessionElement.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace {

// Pairs an attribute name with the record member that receives it, so one loop serves the whole
// table and a further text needs only a new row.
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

// These flags can only be switched on here: a missing attribute, or a value other than "true",
// leaves the member as it was.
constexpr FlagAttribute ConfigurationFlags[] = {
    {L"PropertiesReadFromServer", &CJPXMLInputData::m_bPropertiesReadFromServer},
    {L"PropertiesWriteToServer", &CJPXMLInputData::m_bPropertiesWriteToServer},
};

// Flags that start set; their attribute, when present, gives their value.
constexpr FlagAttribute ConnectionFlags[] = {
    {L"UseConnection", &CJPXMLInputData::m_bUseConnection},
    {L"GetOutsidePPDSettings", &CJPXMLInputData::m_bGetOutsidePPDSettings},
};

// Only A to Z change, whatever the locale; other characters come back as they are.
wchar_t AsciiLower(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// "true" in any case of its ASCII letters, and nothing more.
bool IsTrueText(std::wstring_view text)
{
    // The length is compared first, so "TRUE" passes while "true " with a trailing space does not.
    constexpr std::wstring_view True = L"true";
    if (text.size() != True.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (AsciiLower(text[i]) != True[i])
            return false;
    }
    return true;
}

} // namespace

void SessionElementStore::Save(const SessionElement& element, int depth)
{
    switch (depth) {
    case 0:
        return SaveRoot(element);
    case 1:
        return SaveConfiguration(element);
    case 2:
        // A job is known by its name alone. "KeyValue" is used for locked keys as well as job
        // settings, so those also need the right parent.
        if (element.IsNamed(L"JobProperties"))
            return SaveJob(element);
        if (element.IsNamed(L"KeyValue") && element.IsParentNamed(L"ListOfLockedVPkeys"))
            return SaveLockedKey(element);
        return;
    case DeepestStoredDepth:
        if (element.IsNamed(L"KeyValue") && element.IsParentNamed(L"JobProperties"))
            return SaveJobSetting(element);
        return;
    default:
        return;
    }
}

// Another root name only leaves the version unset; deeper elements are still stored, since Save
// remembers nothing about the root.
void SessionElementStore::SaveRoot(const SessionElement& element)
{
    if (element.IsNamed(L"JPData") || element.IsNamed(L"JPJobData") ||
        element.IsNamed(L"JPServerData"))
        element.Attribute(L"version", m_data.m_strVersion);
}

void SessionElementStore::SaveConfiguration(const SessionElement& element)
{
    if (!element.IsNamed(L"Configuration") && !element.IsNamed(L"JobConfiguration"))
        return;
    // Attribute leaves its target untouched when the attribute is missing, so a second
    // configuration element replaces only the texts it carries.
    for (const TextAttribute& attribute : ConfigurationTexts)
        element.Attribute(attribute.name, m_data.*attribute.field);
    // Must follow the loop above, which fills m_strFlags. The text stays in the record even when
    // its number is refused.
    if (!ReadFlagsNumber(m_data.m_strFlags))
        m_data.MarkNumberOutOfRange();
    for (const FlagAttribute& attribute : ConfigurationFlags) {
        CStdStr<wchar_t> value;
        if (element.Attribute(attribute.name, value) && IsTrueText(value))
            m_data.*attribute.field = true;
    }
    if (!m_readsConnectionFlags)
        return;
    for (const FlagAttribute& attribute : ConnectionFlags) {
        CStdStr<wchar_t> value;
        // Unlike the flags above, these can also be cleared: any present value other than "true"
        // sets them to false.
        if (element.Attribute(attribute.name, value))
            m_data.*attribute.field = IsTrueText(value);
    }
}

void SessionElementStore::SaveJob(const SessionElement& element)
{
    auto job = std::make_unique<stJPjobInfo>();
    element.Attribute(L"JobID", job->m_strJobID);
    element.Attribute(L"title", job->m_strTitle);
    element.Attribute(L"PPDFileName", job->m_strPPDFileName);
    CStdStr<wchar_t> flags;
    // Without the attribute the job keeps its default flags. An unreadable number marks the record
    // and gives 0, and the job is still added.
    if (element.Attribute(L"Flags", flags)) {
        const std::optional<int32_t> number = ReadFlagsNumber(flags);
        if (!number)
            m_data.MarkNumberOutOfRange();
        job->m_nFlags = number.value_or(0);
    }
    // Ownership passes to the record. This has to happen before the job's "KeyValue" children
    // arrive, as they are added through AddCurrentJobProp.
    m_data.AddJob(std::move(job));
}

void SessionElementStore::SaveLockedKey(const SessionElement& element)
{
    CStdStr<wchar_t> value;
    // Locked keys are named by their "value" attribute; missing or empty ones are dropped.
    if (element.Attribute(L"value", value) && !value.empty())
        m_data.m_vecLockedKeys.push_back(value);
}

void SessionElementStore::SaveJobSetting(const SessionElement& element)
{
    KeyValue pair;
    element.Attribute(L"key", pair.key);
    element.Attribute(L"value", pair.value);
    // A pair without a key is dropped, but one with an empty value is kept.
    if (!pair.key.empty())
        m_data.AddCurrentJobProp(pair);
}
