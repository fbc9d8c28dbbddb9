#pragma once
// The caller's records of "GetDataConsumables" and of deleting the jobs of one status.

#include "CStdString.h"

#include <cstdint>
#include <vector>

namespace quarn_ap_internal_framework {

// The values of one attribute key of a device, appended in the server's order, and the flag of
// each value whose flag is 1, 2 or 4 (the vectors stay index-aligned only while every flag is).
class CDataConsumables
{
public:
    int32_t m_nDevice = 0;
    CStdStr<wchar_t> m_sKey;
    std::vector<CStdStr<wchar_t>> m_vValues;
    std::vector<int32_t> m_vFlags;
};

// Exactly one job status bit (1 "spooling" to 4096 "looseleaf master").
class CDataDeleteJobs
{
public:
    uint16_t m_nStatus = 0;
};

} // namespace quarn_ap_internal_framework
