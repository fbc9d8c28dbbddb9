#pragma once

#include "comm/CDataActionConcord.h"

#include "c10.h"

#include <cstdint>

namespace quarn_ap_internal_framework {

// The action data of "GetDataTrayAlignment" from its first step to its last: the device being
// read, its trays and its default page size as the calls deliver them, and the device count.
class CDataActionConcordTrayAlignment : public CDataActionConcord
{
public:
    CDataActionConcordTrayAlignment() : CDataActionConcord(false) {}
    // Ends a call still running, then releases what no step took.
    ~CDataActionConcordTrayAlignment() override;

    // Returns the trays to the framework (each record, then the array); the release needs no
    // server, so `server` may be null.
    void ReleaseTrays(ConcordServerHandle* server);
    void ReleasePageSize();

    int32_t m_nDevice = 0;
    ConcordTrayInfo** m_ppTrays = nullptr;
    int32_t m_nTrayCount = 0;
    int32_t m_nDeviceCount = 0;
    char* m_pszPageSize = nullptr;
};

} // namespace quarn_ap_internal_framework
