#pragma once

#include "comm/CDataActionConcord.h"

#include "c10.h"

namespace quarn_ap_internal_framework {

// The action data of the server-information step: the record the call delivers. A record no
// step took is released with the action data.
class CDataActionConcordServerInfo : public CDataActionConcord
{
public:
    explicit CDataActionConcordServerInfo(bool blocking) : CDataActionConcord(blocking) {}
    ~CDataActionConcordServerInfo() override
    {
        ReleaseTicket();
        SERVER_freeInfo(nullptr, m_pServerInfo, nullptr);
    }

    ConcordServerInfo* m_pServerInfo = nullptr;
    int32_t m_nReserved = 0;
};

} // namespace quarn_ap_internal_framework
