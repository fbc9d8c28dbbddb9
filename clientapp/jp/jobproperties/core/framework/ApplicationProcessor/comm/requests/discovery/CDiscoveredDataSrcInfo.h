#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quarn_ap_internal_framework {

// One attribute a discovered server reports, with its nested attributes. A value: copies are
// deep, and a copy that fails part way leaves nothing behind.
struct CDataSrcAttribute
{
    std::string m_sKey;
    std::string m_sValue;
    bool m_bFlag = false;
    std::vector<CDataSrcAttribute> m_vChildren;
};

// What server discovery learnt of one print server; the data manager keeps a copy in the
// server's data-source record. Texts are the server's bytes. A value.
class CDiscoveredDataSrcInfo
{
public:
    std::string m_sID;           // the identification, used as the data-source name
    std::string m_sDisplayName;
    std::vector<std::pair<std::string, std::string>> m_vNamePairs;
    std::vector<CDataSrcAttribute> m_vAttributes;
};

} // namespace quarn_ap_internal_framework
