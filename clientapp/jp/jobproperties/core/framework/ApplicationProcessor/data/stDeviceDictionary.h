#pragma once

#include <cstdint>

namespace quarn_ap_internal_framework {

// The string dictionary of one device as the localization service's tree call delivers it:
// parallel "context/key" names and texts and their count (released with freeStringList).
struct stDeviceDictionary
{
    char** m_ppNames = nullptr;
    char** m_ppTexts = nullptr;
    int32_t m_nCount = 0;
    int32_t m_nReserved = 0;
};

} // namespace quarn_ap_internal_framework
