// The virtual printer's attribute lists: the list sent to add or modify it, and the record filled
// from the list a server sent.
#include "comm/requests/virtualprinters/CDataVirtualPrinter.h"

#include "gateway/AllocateStringCopy.h"
#include "comm/AttributeListEntries.h"
#include "comm/CConcordAttributes.h"
#include "comm/CHAttributes.h"

#include <cstring>

namespace quarn_ap_internal_framework {

namespace {

const wchar_t* const ImposeInfo = L"impose info";
const wchar_t* const ImposeInfoVdp = L"impose info vdp";
const wchar_t* const Comments = L"lp notes1";
const wchar_t* const TemplateFileEntry = L"*QnImpTemplateFile";

// Keys whose empty value still goes out as an empty text rather than as no value.
bool SendsEmptyValue(const CStdStr<wchar_t>& key)
{
    // GetConcordAttrs puts both imposition keys into the list even when their own value is empty,
    // as their content travels in the nested list. Emptied comments go out as an empty text.
    return key == ImposeInfo || key == ImposeInfoVdp || key == Comments;
}

ConcordAttributes* NewList(std::size_t size)
{
    // The parallel arrays start zeroed, so an entry whose value, flag or nested list is not filled
    // in carries null, 0 and null there.
    auto* list = new ConcordAttributes{};
    list->names = new char*[size]();
    list->values = new char*[size]();
    list->flags = new uint8_t[size]();
    list->subAttributes = new ConcordAttributes*[size]();
    list->count = static_cast<int32_t>(size);
    return list;
}

bool KeyIs(const ConcordAttributes& list, int32_t index, const char* key)
{
    const char* name = NameAt(list, index);
    return name != nullptr && std::strcmp(name, key) == 0;
}

// The queue a server's queue name stands for, compared exactly; kQueueOther for any other.
CDataVirtualPrinter::enumQue QueueOfName(const CStdStr<wchar_t>& name)
{
    // The inverse of QueueNameOf. Letter case counts: "Print" gives kQueueOther.
    struct Queue
    {
        const wchar_t* name;
        CDataVirtualPrinter::enumQue type;
    };
    static const Queue queues[] = {
        {L"print", CDataVirtualPrinter::kQueuePrint},
        {L"hold", CDataVirtualPrinter::kQueueHold},
        {L"print and hold", CDataVirtualPrinter::kQueuePrintAndHold},
        {L"process and hold", CDataVirtualPrinter::kQueueProcessAndHold},
    };
    for (const Queue& queue : queues)
        if (name == queue.name)
            return queue.type;
    return CDataVirtualPrinter::kQueueOther;
}

} // namespace

void CDataVirtualPrinter::AllocateStringCopy(char*& copy, const CStdStr<wchar_t>& text)
{
    AllocateUtf8Copy(copy, text);
}

ConcordAttributes* CDataVirtualPrinter::GetConcordAttrs()
{
    const bool defaultFlag = !m_bAllowCustomProperties;
    // Both keys must be in the map before the list is sized from it: 5 attributes with neither key
    // make 7 slots. emplace keeps a value that is already there.
    m_mapValues.emplace(ImposeInfo, CStdStr<wchar_t>());
    m_mapValues.emplace(ImposeInfoVdp, CStdStr<wchar_t>());
    ConcordAttributes* list = NewList(m_mapValues.size());
    int32_t i = 0;
    for (const auto& [key, value] : m_mapValues) {
        AllocateStringCopy(list->names[i], key);
        if (!value.empty() || SendsEmptyValue(key)) {
            AllocateStringCopy(list->values[i], value);
            // An entry sent with a value gets flag 1 unless custom properties are allowed; "num
            // copies" gets 0 in either case.
            list->flags[i] = key != L"num copies" && defaultFlag ? 1 : 0;
        }
        if (key == ImposeInfo)
            list->subAttributes[i] = AllocateConcordSubAttrs(m_mapImposeInfo, false);
        else if (key == ImposeInfoVdp)
            list->subAttributes[i] = AllocateConcordSubAttrs(m_mapImposeInfoVdp, true);
        ++i;
    }
    return list;
}

ConcordAttributes* CDataVirtualPrinter::AllocateConcordSubAttrs(ValueMap& map, bool /*vdp*/)
{
    // Returning before the file entry is added keeps an empty map empty, so a printer without
    // imposition settings sends no nested list.
    if (map.empty())
        return nullptr;
    // One file adds "QnImpTemplateFile", two add "ImpFile", and other counts add nothing. emplace
    // leaves an entry already in the map as it is.
    if (m_mapImposeFiles.size() == 1)
        map.emplace(TemplateFileEntry, L"QnImpTemplateFile");
    else if (m_mapImposeFiles.size() == 2)
        map.emplace(TemplateFileEntry, L"ImpFile");
    ConcordAttributes* list = NewList(map.size());
    int32_t i = 0;
    for (const auto& [key, value] : map) {
        AllocateStringCopy(list->names[i], key);
        AllocateStringCopy(list->values[i], value);
        ++i;
    }
    return list;
}

void CDataVirtualPrinter::ReleaseConcordAttrs(ConcordAttributes* list)
{
    CHAttributes::ReleaseConcordAttrs(list);
}

void CDataVirtualPrinter::SetAttributes(const ConcordAttributes* list)
{
    CConcordAttributes attributes(list);
    // The member is set directly, since SetQueueType(kQueueOther) would write an empty "LP queue
    // name", which the emplace below would then keep.
    m_eQueueType = kQueueOther;
    const enumQue queueType = QueueOfName(attributes[L"LP queue name"].value);
    if (queueType != kQueueOther)
        SetQueueType(queueType);
    m_bLocked = IsYesValue(attributes[L"LP hidden"].value);
    m_strComments = attributes[Comments].value;
    // These go through the setters because the constructor has already written the keys, and the
    // emplace below would keep its defaults. A server's "YES" is stored as "yes".
    SetAllowCustomProperties(IsYesValue(attributes[L"AllowCustom"].value));
    SetAllowOverrideProperties(IsYesValue(attributes[L"UserOverrides"].value));
    SetAllowImpositionSettings(IsYesValue(attributes[L"UseImposition"].value));
    SetCheckMarkSet(IsYesValue(attributes[L"LP public"].value));
    // Adds only missing keys, so the values written above stand. On a newly constructed record
    // this also brings in the comments' key and the text of an unknown queue name.
    for (const CConcordAttributes::ATTR& entry : attributes.Entries())
        m_mapValues.emplace(entry.key, entry.value);
    // The nested lists are taken from the server's list by index. Their names are compared
    // exactly, so the literals must stay equal to ImposeInfo and ImposeInfoVdp.
    for (int32_t i = 0; list != nullptr && i < list->count; ++i) {
        if (KeyIs(*list, i, "impose info"))
            SetImposeData(NestedAt(*list, i), m_mapImposeInfo);
        else if (KeyIs(*list, i, "impose info vdp"))
            SetImposeData(NestedAt(*list, i), m_mapImposeInfoVdp);
    }
}

void CDataVirtualPrinter::SetImposeData(const ConcordAttributes* nested, ValueMap& map)
{
    CConcordAttributes attributes(nested);
    map.clear();
    for (const CConcordAttributes::ATTR& entry : attributes.Entries()) {
        // Both nested lists can name the template; the one that comes later in the server's list
        // wins.
        if (entry.key == L"TmplDispName")
            m_imposeTemplate.m_strDisplayName = entry.value;
        AddReplaceValue(map, entry.key, entry.value);
    }
}

} // namespace quarn_ap_internal_framework
