#pragma once
// An attribute list in the C form the marshaller takes (ConcordAttributes), over storage this
// object owns. The attributes it was made from must outlive it: the names and values point
// into them.

#include "printsim/Scenario.h"

#include <concord/ConcordAttributes.h>

#include <memory>
#include <vector>

namespace printsim {

class WireAttributes
{
public:
    explicit WireAttributes(const std::vector<Attribute>& attributes);
    WireAttributes(const WireAttributes&) = delete;
    WireAttributes& operator=(const WireAttributes&) = delete;

    ConcordAttributes* Get() { return &m_list; }

private:
    std::vector<char*> m_names;
    std::vector<char*> m_values;
    std::vector<uint8_t> m_flags;
    std::vector<std::unique_ptr<WireAttributes>> m_nested;
    std::vector<ConcordAttributes*> m_subAttributes;
    ConcordAttributes m_list{};
};

// The attributes of a list the marshaller made; a null name reads as "".
std::vector<Attribute> AttributesOf(const ConcordAttributes& list);

} // namespace printsim
