#pragma once

#include <string>
#include <vector>

namespace quarn_ap_internal_framework {

// The record of "SetJobProperties": the value of keys[i] is values[i]; texts in the server's
// encoding, the job ID in UTF-8.
struct CSetJobProperties
{
    std::vector<std::string> m_vKeys;
    std::vector<std::string> m_vValues;
    std::string m_sJobId;
};

} // namespace quarn_ap_internal_framework
