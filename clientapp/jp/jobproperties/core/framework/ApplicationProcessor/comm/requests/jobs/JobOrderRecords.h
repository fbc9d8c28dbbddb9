#pragma once
// The caller's records of reading and setting the job order. The order parameter is passed to
// the server unchanged.

#include "CStdString.h"

#include <cstdint>
#include <vector>

namespace quarn_ap_internal_framework {

// "GetJobOrderList": the ids in the server's order, appended, and how many the server gave.
class CDataJobOrderInfo
{
public:
    std::vector<CStdStr<wchar_t>> m_vJobIDs;
    int32_t m_nCount = 0;
    int16_t m_nOrderParam = 0;
};

// "ReorderCalderJobs": the first m_nCount ids of m_vJobIDs in their new order.
class CDataReorderJobs
{
public:
    int16_t m_nOrderParam = 0;
    std::vector<CStdStr<wchar_t>> m_vJobIDs;
    int32_t m_nCount = 0;
};

} // namespace quarn_ap_internal_framework
