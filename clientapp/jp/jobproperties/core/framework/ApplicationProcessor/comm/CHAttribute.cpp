/*
 * Turns a list entry or a key/value pair into an object, reading nested lists recursively through
 * CHAttributes.
 */
#include "comm/CHAttribute.h"

#include "comm/AttributeListDepth.h"
#include "comm/CHAttributes.h"

namespace quarn_ap_internal_framework {

CHAttribute::CHAttribute(const char* name, const char* value, bool flag,
                         const ConcordAttributes* nested, int depth)
    : m_strName(name), m_bFlag(flag), m_bValueAbsent(value == nullptr)
{
    if (value != nullptr)
        m_strValue = CStdStr<wchar_t>(value);
    // Children are one level deeper than their entry. At kMaxAttributeListDepth the nested list is
    // dropped, which also ends the recursion for a list that contains itself.
    if (nested != nullptr && depth < kMaxAttributeListDepth)
        m_pChildren = std::make_unique<CHAttributes>(*nested, depth + 1);
}

CHAttribute::CHAttribute(const KeyValue& pair) : m_strName(pair.key), m_strValue(pair.value) {}

CHAttribute::~CHAttribute() = default;

} // namespace quarn_ap_internal_framework
