/*
 * Keeps the typed fields of a printer record in step with its attribute map: a setter stores the
 * field, then writes the same value under the server's key. Copying takes over the maps first and
 * then runs the setters. Bulk edits through GetProperties and UpdateProperties work on the map
 * alone. Imposition settings sit in a template value, two maps and a file list; UpdateImposeData
 * writes all of them, and GetImposeData lets map values override the template's.
 */
#include "comm/requests/virtualprinters/CDataVirtualPrinter.h"

#include "comm/CConcordAttributes.h"

#include <cassert>

namespace quarn_ap_internal_framework {

namespace {

const wchar_t* YesNo(bool value)
{
    return value ? L"yes" : L"no";
}

// These texts must match the ones QueueOfName compares with, or a queue written here would read
// back as kQueueOther.
const wchar_t* QueueNameOf(CDataVirtualPrinter::enumQue queueType)
{
    switch (queueType) {
    case CDataVirtualPrinter::kQueueHold:
        return L"hold";
    case CDataVirtualPrinter::kQueueProcessAndHold:
        return L"process and hold";
    case CDataVirtualPrinter::kQueuePrint:
        return L"print";
    case CDataVirtualPrinter::kQueuePrintAndHold:
        return L"print and hold";
    default:
        return L"";
    }
}

} // namespace

CDataVirtualPrinter::CDataVirtualPrinter(const CStdStr<wchar_t>& name, enumQue queueType,
                                         bool locked)
    : m_strName(name), m_eQueueType(queueType), m_bLocked(locked)
{
    // The setters are used so that the map gets the permission keys too. "LP queue name" stays
    // absent, which lets SetAttributes add a server's text for a queue it does not know; its
    // emplace would not replace an existing one.
    SetAllowCustomProperties(false);
    SetAllowOverrideProperties(false);
    SetAllowImpositionSettings(false);
    SetCheckMarkSet(true);
}

CDataVirtualPrinter::CDataVirtualPrinter(const CDataVirtualPrinter& other)
    : m_eQueueType(kQueueHold), m_bLocked(false)
{
    *this = other;
}

CDataVirtualPrinter::CDataVirtualPrinter(const CDataVirtualPrinter* other)
    : m_eQueueType(kQueueHold), m_bLocked(false)
{
    assert(other != nullptr && "a virtual printer is copied from a record");
    *this = *other;
}

CDataVirtualPrinter& CDataVirtualPrinter::operator=(const CDataVirtualPrinter& other)
{
    if (this == &other)
        return *this;
    m_imposeTemplate = other.m_imposeTemplate;
    // The map goes before the setters, which write into it. Copied after them, it would drop keys
    // the source lacks, such as "LP path" of a record named only by its constructor.
    m_mapValues = other.m_mapValues;
    m_mapImposeInfo = other.m_mapImposeInfo;
    m_mapImposeInfoVdp = other.m_mapImposeInfoVdp;
    m_mapImposeFiles = other.m_mapImposeFiles;
    m_bLocked = other.m_bLocked;
    SetName(other.m_strName);
    SetComments(other.m_strComments);
    SetQueueType(other.m_eQueueType);
    SetAllowImpositionSettings(other.m_bAllowImpositionSettings);
    SetAllowOverrideProperties(other.m_bAllowOverrideProperties);
    SetCheckMarkSet(other.m_bCheckMarkSet);
    SetAllowCustomProperties(other.m_bAllowCustomProperties);
    return *this;
}

bool CDataVirtualPrinter::IsYesValue(const CStdStr<wchar_t>& value)
{
    return value.CompareNoCase(L"yes") == 0;
}

void CDataVirtualPrinter::SetName(const CStdStr<wchar_t>& name)
{
    m_strName = name;
    SetValue(L"LP path", name);
}

void CDataVirtualPrinter::SetComments(const CStdStr<wchar_t>& comments)
{
    m_strComments = comments;
    SetValue(L"lp notes1", comments);
}

void CDataVirtualPrinter::SetQueueType(enumQue queueType)
{
    m_eQueueType = queueType;
    SetValue(L"LP queue name", QueueNameOf(queueType));
}

void CDataVirtualPrinter::SetAllowCustomProperties(bool allow)
{
    m_bAllowCustomProperties = allow;
    SetValue(L"AllowCustom", YesNo(allow));
}

void CDataVirtualPrinter::SetAllowOverrideProperties(bool allow)
{
    m_bAllowOverrideProperties = allow;
    SetValue(L"UserOverrides", YesNo(allow));
}

void CDataVirtualPrinter::SetAllowImpositionSettings(bool allow)
{
    m_bAllowImpositionSettings = allow;
    SetValue(L"UseImposition", YesNo(allow));
}

void CDataVirtualPrinter::SetCheckMarkSet(bool isPublic)
{
    m_bCheckMarkSet = isPublic;
    SetValue(L"LP public", YesNo(isPublic));
}

void CDataVirtualPrinter::RemoveLock()
{
    m_bLocked = false;
    SetValue(L"LP hidden", L"no");
}

bool CDataVirtualPrinter::SetValue(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& value)
{
    // insert_or_assign reports true for a new key, so the result is negated to tell of a
    // replacement.
    const auto [entry, added] = m_mapValues.insert_or_assign(key, value);
    static_cast<void>(entry);
    return !added;
}

CStdStr<wchar_t> CDataVirtualPrinter::GetValue(const CStdStr<wchar_t>& key) const
{
    const auto found = m_mapValues.find(key);
    return found != m_mapValues.end() ? found->second : CStdStr<wchar_t>();
}

void CDataVirtualPrinter::GetProperties(std::vector<CStdStr<wchar_t>>& keys,
                                        std::vector<CStdStr<wchar_t>>& values) const
{
    keys.clear();
    values.clear();
    for (const auto& [key, value] : m_mapValues) {
        keys.push_back(key);
        values.push_back(value);
    }
}

void CDataVirtualPrinter::UpdateProperties(const std::vector<CStdStr<wchar_t>>& keys,
                                           const std::vector<CStdStr<wchar_t>>& values)
{
    // Keys stay, so one absent from the new lists is emptied rather than removed: {a=1, b=2}
    // updated with b=3 becomes {a=, b=3}. Lists of unequal length leave the values empty. The
    // typed fields are not touched.
    for (auto& entry : m_mapValues)
        entry.second.clear();
    if (keys.size() != values.size())
        return;
    for (std::size_t i = 0; i < keys.size(); ++i)
        SetValue(keys[i], values[i]);
}

bool CDataVirtualPrinter::GetImposeFiles(std::map<CStdStr<wchar_t>, CStdStr<wchar_t>>& files) const
{
    files = m_mapImposeFiles;
    return true;
}

void CDataVirtualPrinter::SetImposeTemplateDisplayName(const CStdStr<wchar_t>& name)
{
    m_imposeTemplate.m_strDisplayName = name;
    // GetImposeData prefers the text in m_mapImposeInfo to the field, so setting the field alone
    // would not last. The entry also makes both maps non-empty, and only a non-empty map gets a
    // nested list.
    AddReplaceValue(m_mapImposeInfoVdp, L"TmplDispName", name);
    AddReplaceValue(m_mapImposeInfo, L"TmplDispName", name);
}

void CDataVirtualPrinter::UpdateImposeData(const CDataImposeTemplate& imposeTemplate)
{
    std::map<CStdStr<wchar_t>, CStdStr<wchar_t>> files;
    const bool usesTemplate = imposeTemplate.m_bUseTemplate;
    // With a template, its file is the only entry. Without one, a template file and an imposition
    // file of different names give two entries, both "ImpFile". AllocateConcordSubAttrs chooses
    // its extra entry by this count.
    if (!imposeTemplate.m_strTemplateFile.empty())
        files.emplace(imposeTemplate.m_strTemplateFile,
                      usesTemplate ? L"QnImpTemplateFile" : L"ImpFile");
    if (!usesTemplate)
        files.emplace(imposeTemplate.m_strImposeFile, L"ImpFile");
    m_mapImposeFiles = std::move(files);
    for (ValueMap* map : {&m_mapImposeInfo, &m_mapImposeInfoVdp}) {
        AddReplaceValue(*map, L"UseTemplate", YesNo(usesTemplate));
        AddReplaceValue(*map, L"TmplDispName", imposeTemplate.m_strDisplayName);
    }
    m_imposeTemplate = imposeTemplate;
}

void CDataVirtualPrinter::GetImposeData(CDataImposeTemplate& imposeTemplate)
{
    // SetImposeData stores "UseTemplate" in the map alone, and here it reaches the flag: "Yes"
    // turns m_bUseTemplate on. A missing key leaves the member as it was. The vdp map is not
    // consulted.
    const auto useTemplate = m_mapImposeInfo.find(L"UseTemplate");
    if (useTemplate != m_mapImposeInfo.end())
        m_imposeTemplate.m_bUseTemplate = IsYesValue(useTemplate->second);
    const auto displayName = m_mapImposeInfo.find(L"TmplDispName");
    if (displayName != m_mapImposeInfo.end())
        m_imposeTemplate.m_strDisplayName = displayName->second;
    imposeTemplate = m_imposeTemplate;
}

} // namespace quarn_ap_internal_framework
