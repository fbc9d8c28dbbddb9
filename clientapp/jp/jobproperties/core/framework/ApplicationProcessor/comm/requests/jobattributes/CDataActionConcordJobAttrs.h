#pragma once

#include "comm/CDataActionConcord.h"

#include <concord/ConcordAttributes.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarn_ap_internal_framework {

// Action data of a job-attribute write: the attribute list sent, in the order given, with its
// names, values (an absent value travels as null), zero flags and no nested lists. It owns the
// list and every text in it.
class CDataActionConcordJobAttrs : public CDataActionConcord
{
public:
    CDataActionConcordJobAttrs(std::vector<std::string> names,
                               std::vector<std::optional<std::string>> values, bool blocking);
    ~CDataActionConcordJobAttrs() override;

    ConcordAttributes* Attributes() { return &m_list; }

private:
    std::vector<std::string> m_vNames;
    std::vector<std::optional<std::string>> m_vValues;
    std::vector<char*> m_vNamePointers;
    std::vector<char*> m_vValuePointers;
    std::vector<uint8_t> m_vFlags;
    std::vector<ConcordAttributes*> m_vSubAttributes;
    ConcordAttributes m_list{};
};

} // namespace quarn_ap_internal_framework
