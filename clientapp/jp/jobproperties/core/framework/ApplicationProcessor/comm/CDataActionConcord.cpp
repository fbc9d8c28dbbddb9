#include "comm/CDataActionConcord.h"

namespace quarn_ap_internal_framework {

void CancelAndDestroy(ConcordNBTicket& ticket)
{
    if (ticket.serverHandle == nullptr)
        return;
    try {
        NB_cancel_block_destroy(&ticket);
    } catch (...) {
        // the ticket is zeroed below either way
    }
    ticket = ConcordNBTicket{};
}

CDataActionConcord::CDataActionConcord(bool blocking)
{
    SetUseConcordBlockingCalls(blocking);
}

CDataActionConcord::~CDataActionConcord()
{
    ReleaseTicket();
}

void CDataActionConcord::ReleaseTicket()
{
    if (m_pTicket != nullptr)
        CancelAndDestroy(*m_pTicket);
}

void CDataActionConcord::SetUseConcordBlockingCalls(bool blocking)
{
    m_bBlocking = blocking;
    m_pTicket = blocking ? nullptr : std::make_unique<ConcordNBTicket>();
}

} // namespace quarn_ap_internal_framework
