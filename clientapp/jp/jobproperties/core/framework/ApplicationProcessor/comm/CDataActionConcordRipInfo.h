#pragma once

#include "comm/CDataActionConcord.h"

#include "c10.h"

#include <cstdint>
#include <deque>

namespace quarn_ap_internal_framework {

// The action data of the RIP steps: the RIP count and one slot per fetched RIP (a deque, so a
// slot a call writes into never moves). Records no step took are released with the action data.
class CDataActionConcordRipInfo : public CDataActionConcord
{
public:
    CDataActionConcordRipInfo() : CDataActionConcord(false) {}
    ~CDataActionConcordRipInfo() override
    {
        ReleaseTicket();
        for (ConcordRipInfo* rip : m_vRips)
            SERVER_freeRipInfo(nullptr, rip, nullptr);
    }

    int32_t m_nRipCount = 0;
    std::deque<ConcordRipInfo*> m_vRips;
};

} // namespace quarn_ap_internal_framework
