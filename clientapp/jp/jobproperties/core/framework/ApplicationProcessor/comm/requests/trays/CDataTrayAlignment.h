#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quarn_ap_internal_framework {

// One paper tray of a device as the tray-alignment request reads it: two texts, three lists of
// the tray's own entries and the tray's numbers, all the server's.
struct _stTrayInfo
{
    std::string m_sText1;
    std::string m_sText2;
    std::vector<std::string> m_vList1;
    std::vector<std::string> m_vList2;
    std::vector<int32_t> m_vList3;
    int32_t m_nInteger1 = 0;
    int32_t m_nInteger2 = 0;
    int32_t m_nList1Count = 0;
    std::array<int32_t, 10> m_nIntegers{}; // integers 3 to 12
};

// The caller's record of the tray-alignment requests: what "GetDataTrayAlignment" appends per
// device, and the arguments of the five alignment calls, which pass them on unchanged.
class CDataTrayAlignment
{
public:
    std::vector<std::vector<_stTrayInfo>> m_vTrays; // one list per device, in device order
    std::vector<std::string> m_vDefaultPageSizes;   // one per device
    int32_t m_nDevice = 0;
    int32_t m_nPrintValueB = 0;
    int32_t m_nSetValue0 = 0;
    int32_t m_nPrintValueA = 0;
    int32_t m_nPageSize = 0;
    std::array<int32_t, 6> m_nAlignmentValues{}; // 1 to 3 for both set calls, 4 to 6 duplex only
};

} // namespace quarn_ap_internal_framework
