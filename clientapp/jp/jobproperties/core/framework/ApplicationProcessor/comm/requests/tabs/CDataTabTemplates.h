#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quarn_ap_internal_framework {

// One tab template of the server: two texts, twelve settings and a list of values, field for
// field the TAB service's extended template record.
class CDataTabTemplate
{
public:
    std::string m_sText1;
    std::string m_sText2;
    std::array<int32_t, 12> m_nValues{};
    std::vector<int32_t> m_vValueList;
};

// The caller's record of the tab-template requests: the template to add, and the templates the
// read appends (owned by the record, so by its caller).
class CDataTabTemplates
{
public:
    CDataTabTemplate* m_pTemplate = nullptr; // not owned; null: the add sends no template
    std::vector<std::unique_ptr<CDataTabTemplate>> m_vTemplates;
};

} // namespace quarn_ap_internal_framework
