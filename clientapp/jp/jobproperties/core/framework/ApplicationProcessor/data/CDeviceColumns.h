#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quarn_ap_internal_framework {

// The columns of one group of a device, as the column-keys call of a connect delivers them. The
// slots hold that call's results; the connect steps fill and release them.
struct stDeviceScopeColumns
{
    char** m_ppKeys = nullptr;
    char* m_pBuffer = nullptr;
    int32_t m_nKeyCount = 0;
    std::string m_sGroup;
    char** m_ppSecondList = nullptr;
    std::vector<std::string> m_vColumns;
};

// The column groups a connect asks for, in the order "column", "static_sans_ppd_overlap",
// "joblog", and the group being read. Owns its groups; one thread (the request thread) at a time.
class CDeviceColumns
{
public:
    CDeviceColumns();

    std::vector<std::unique_ptr<stDeviceScopeColumns>> m_vGroups;
    std::size_t m_nCurrentGroup = 0;
};

} // namespace quarn_ap_internal_framework
