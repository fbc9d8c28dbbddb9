/*
 * Converts attribute lists between the Attribute vectors of a scenario and the parallel arrays of
 * ConcordAttributes. The constructor borrows the texts and builds a nested WireAttributes for each
 * non-empty sub-list, while AttributesOf walks a C list recursively and copies it into strings of
 * its own.
 */
#include "printsim/WireAttributes.h"

namespace printsim {

namespace {

char* Text(const std::string& text)
{
    return const_cast<char*>(text.c_str());
}

} // namespace

WireAttributes::WireAttributes(const std::vector<Attribute>& attributes)
{
    for (const Attribute& attribute : attributes) {
        m_names.push_back(Text(attribute.name));
        // Null marks an attribute without a value, which stays distinct from one whose value is
        // empty.
        m_values.push_back(attribute.value ? Text(*attribute.value) : nullptr);
        m_flags.push_back(attribute.flags);
        if (attribute.subAttributes.empty()) {
            m_subAttributes.push_back(nullptr);
            continue;
        }
        m_nested.push_back(std::make_unique<WireAttributes>(attribute.subAttributes));
        m_subAttributes.push_back(m_nested.back()->Get());
    }
    // The array pointers are taken only after the loop, because an earlier push_back could have
    // moved the storage.
    m_list.names = m_names.data();
    m_list.values = m_values.data();
    m_list.flags = m_flags.data();
    m_list.subAttributes = m_subAttributes.data();
    m_list.count = static_cast<int32_t>(attributes.size());
}

std::vector<Attribute> AttributesOf(const ConcordAttributes& list)
{
    std::vector<Attribute> attributes;
    for (int32_t i = 0; i < list.count; ++i) {
        Attribute attribute;
        if (list.names != nullptr && list.names[i] != nullptr)
            attribute.name = list.names[i];
        if (list.values != nullptr && list.values[i] != nullptr)
            attribute.value = list.values[i];
        if (list.flags != nullptr)
            attribute.flags = list.flags[i];
        if (list.subAttributes != nullptr && list.subAttributes[i] != nullptr)
            attribute.subAttributes = AttributesOf(*list.subAttributes[i]);
        attributes.push_back(std::move(attribute));
    }
    return attributes;
}

} // namespace printsim
