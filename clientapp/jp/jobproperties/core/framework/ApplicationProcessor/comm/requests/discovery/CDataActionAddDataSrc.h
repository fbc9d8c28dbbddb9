#pragma once

#include "comm/CDataActionConcord.h"

#include <cstdint>

namespace quarn_ap_internal_framework {

// The range lookup of a verification or an addition: the servers that answer at one address,
// in an array the framework made.
class CDataActionAddDataSrc : public CDataActionConcord
{
public:
    CDataActionAddDataSrc() : CDataActionConcord(false) {}
    // Gives back an array no step gave back (a failed or cancelled request).
    ~CDataActionAddDataSrc() override;

    // Gives the array back to the framework; nothing without one.
    void FreeRecords();

    ConcordDiscoveredCalder** m_ppRecords = nullptr;
    int32_t m_nRecordCount = 0;
    int32_t m_nDiscoverMethods = 15;
};

} // namespace quarn_ap_internal_framework
