#include "comm/CDataActionConcord.h"

#include "processing/CRequestProcessor.h"

#include <functional>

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

// Set while a thread that waits for a request runs the request's call: it moves the request
// on itself once the call has ended.
thread_local bool t_waiterRunsTheCall = false;

struct WaiterRunsTheCall
{
    WaiterRunsTheCall() { t_waiterRunsTheCall = true; }
    ~WaiterRunsTheCall() { t_waiterRunsTheCall = false; }
    WaiterRunsTheCall(const WaiterRunsTheCall&) = delete;
    WaiterRunsTheCall& operator=(const WaiterRunsTheCall&) = delete;
};

// Runs on the thread that ends the call.
void WakeRequestThread(void* /*userData*/, int32_t /*result*/)
{
    if (!t_waiterRunsTheCall)
        CRequestProcessor::Wakeup().Notify();
}

} // namespace

std::function<void()> CDataActionConcord::CallToRunHere() const
{
    constexpr int32_t CallRunning = -101;
    if (m_bCallStaysOnTicketThread || m_pTicket == nullptr || m_pTicket->core <= 0)
        return {};
    float percentage = 0.0f;
    int32_t status = 0;
    if (NB_checkTicket(m_pTicket.get(), &percentage, nullptr, &status) != 0 || status != CallRunning)
        return {};
    return [call = *m_pTicket]() mutable {
        const WaiterRunsTheCall running;
        NB_block(&call);
    };
}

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
