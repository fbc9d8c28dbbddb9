#pragma once

#include <cstdint>
#include <string>

namespace quarn_ap_internal_framework {

// Which description file to fetch and where to put it.
struct CPPDFileSelectionRule
{
    std::string m_sLocalPath;
    std::string m_sLocale;
    std::string m_sPDLType;  // "postscript" or "pcl"
    int32_t m_nNumber = 0;   // the device index the file is fetched for
};

} // namespace quarn_ap_internal_framework
