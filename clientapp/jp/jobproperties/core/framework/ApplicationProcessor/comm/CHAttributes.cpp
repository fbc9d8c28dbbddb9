/*
 * Converts between flat RPC lists and attribute objects in both directions. Reading makes one
 * CHAttribute per entry, and each of those reads its own nested list through this class again.
 * GetHAttributes goes the other way and builds the flat form once, from copies, so it shares no
 * memory with the attributes. Building and releasing recurse through nested lists in the same way
 * and must stay matched, new[] with delete[].
 */
#include "comm/CHAttributes.h"

#include "gateway/AllocateStringCopy.h"
#include "comm/AttributeListEntries.h"
#include "StrFmt.h"

#include <concord/ConcordAttributes.h>

namespace quarn_ap_internal_framework {

namespace {

char* Utf8Copy(const CStdStr<wchar_t>& text)
{
    char* copy = nullptr;
    AllocateStringCopy(copy, StrFmt::String2string(text, /*keepByteOrderMark=*/false));
    return copy;
}

} // namespace

CHAttributes::CHAttributes(const ConcordAttributes& list, int depth)
{
    for (int32_t i = 0; i < list.count; ++i) {
        const char* name = NameAt(list, i);
        // An entry without a name is skipped, so positions after it differ from those in the RPC
        // list.
        if (name == nullptr)
            continue;
        m_vecAttributes.push_back(std::make_unique<CHAttribute>(
            name, ValueAt(list, i), FlagAt(list, i), NestedAt(list, i), depth));
    }
}

CHAttributes::CHAttributes(const std::vector<KeyValue>& pairs)
{
    for (const KeyValue& pair : pairs)
        m_vecAttributes.push_back(std::make_unique<CHAttribute>(pair));
}

CHAttributes::~CHAttributes()
{
    m_vecAttributes.clear();
    ReleaseConcordAttrs(m_pConcordAttrs);
}

ConcordAttributes* CHAttributes::GetHAttributes()
{
    if (m_pConcordAttrs == nullptr)
        AllocateConcordAttrs(m_vecAttributes, m_pConcordAttrs);
    return m_pConcordAttrs;
}

int32_t CHAttributes::GetKeyValSet(std::vector<KeyValue>& pairs) const
{
    // An absent value comes out as an empty text. Pairs already in the vector stay and are not
    // counted: two present and three attributes leave five pairs and return 3.
    for (const auto& attribute : m_vecAttributes)
        pairs.emplace_back(attribute->GetName(), attribute->GetValue());
    return static_cast<int32_t>(m_vecAttributes.size());
}

void CHAttributes::AllocateConcordAttrs(const Attributes& attributes, ConcordAttributes*& list)
{
    // Stored in the caller's pointer before anything else is allocated, so a list cut short by an
    // exception can still be released.
    list = new ConcordAttributes();
    const std::size_t count = attributes.size();
    if (count == 0)
        return;
    // The count follows the arrays, so a list left half built when memory runs out still
    // releases cleanly.
    list->names = new char*[count]();
    list->values = new char*[count]();
    list->flags = new uint8_t[count]();
    list->subAttributes = new ConcordAttributes*[count]();
    list->count = static_cast<int32_t>(count);
    for (std::size_t i = 0; i < count; ++i) {
        const CHAttribute& attribute = *attributes[i];
        list->names[i] = Utf8Copy(attribute.GetName());
        // The slot stays null for an absent value, which keeps it apart from an empty one.
        if (!attribute.IsValueAbsent())
            list->values[i] = Utf8Copy(attribute.GetValue());
        list->flags[i] = attribute.GetFlag() ? 1 : 0;
        if (const CHAttributes* children = attribute.GetChildren())
            AllocateConcordAttrs(children->GetCHAttributes(), list->subAttributes[i]);
    }
}

void CHAttributes::ReleaseConcordAttrs(ConcordAttributes*& list)
{
    if (list == nullptr)
        return;
    for (int32_t i = 0; i < list->count; ++i) {
        // Slots never filled are null, and delete[] ignores those.
        delete[] list->names[i];
        delete[] list->values[i];
        ReleaseConcordAttrs(list->subAttributes[i]);
    }
    delete[] list->names;
    delete[] list->values;
    delete[] list->flags;
    delete[] list->subAttributes;
    delete list;
    list = nullptr;
}

} // namespace quarn_ap_internal_framework
