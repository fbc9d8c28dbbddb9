/*
 * Lays out parallel arrays of names, values, flags and nested lists so that the attribute list
 * handed to the library points into storage this object owns.
 */
#include "comm/requests/jobattributes/CDataActionConcordJobAttrs.h"

#include <cassert>

namespace quarn_ap_internal_framework {

CDataActionConcordJobAttrs::CDataActionConcordJobAttrs(
    std::vector<std::string> names, std::vector<std::optional<std::string>> values, bool blocking)
    : CDataActionConcord(blocking), m_vNames(std::move(names)), m_vValues(std::move(values))
{
    // The loop indexes the values by the names' positions, so both vectors need the same length.
    assert(m_vNames.size() == m_vValues.size() && "one value per attribute name");
    for (std::size_t i = 0; i < m_vNames.size(); ++i) {
        // These pointers stay valid only while the strings are neither changed nor moved, so
        // nothing may touch them after this loop.
        m_vNamePointers.push_back(m_vNames[i].data());
        m_vValuePointers.push_back(m_vValues[i] ? m_vValues[i]->data() : nullptr);
    }
    m_vFlags.assign(m_vNames.size(), 0);
    m_vSubAttributes.assign(m_vNames.size(), nullptr);
    m_list.names = m_vNamePointers.data();
    m_list.values = m_vValuePointers.data();
    m_list.flags = m_vFlags.data();
    m_list.subAttributes = m_vSubAttributes.data();
    m_list.count = static_cast<int32_t>(m_vNames.size());
}

// The call may still read the list: it ends before the texts go.
CDataActionConcordJobAttrs::~CDataActionConcordJobAttrs()
{
    ReleaseTicket();
}

} // namespace quarn_ap_internal_framework
