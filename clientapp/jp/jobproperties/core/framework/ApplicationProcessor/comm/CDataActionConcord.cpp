#include "comm/CDataActionConcord.h"

#include "processing/CRequestProcessor.h"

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

namespace {

// Runs on the thread that ends the call.
void WakeRequestThread(void* /*userData*/, int32_t /*result*/)
{
    CRequestProcessor::Wakeup().Notify();
}

} // namespace

void CDataActionConcord::WakeRequestThreadAtCallEnd()
{
    ConcordNBTicket* ticket = m_pTicket.get();
    if (ticket == nullptr || m_nWakingCall == ticket->core)
        return;
    if (NB_registerCallback(ticket, nullptr, &WakeRequestThread) == 0)
        m_nWakingCall = ticket->core;
}

void CDataActionConcord::SetUseConcordBlockingCalls(bool blocking)
{
    m_bBlocking = blocking;
    m_pTicket = blocking ? nullptr : std::make_unique<ConcordNBTicket>();
}

} // namespace quarn_ap_internal_framework
