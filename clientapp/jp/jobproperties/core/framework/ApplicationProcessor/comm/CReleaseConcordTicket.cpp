/*
 * Ends a cancelled call away from the request thread. Both Start forms build a worker and pass it
 * to Hand, which counts it at the gateway and starts its thread. The worker runs Release once,
 * from operator() or else from its destructor, so the gateway's count goes down once per worker.
 */
#include "comm/CReleaseConcordTicket.h"

#include "gateway/CApplicationProcessor.h"
#include "comm/CDataActionConcord.h"

#include <utility>

namespace quarn_ap_internal_framework {

namespace {

ConcordNBTicket* TicketOf(const std::unique_ptr<ConcordNBTicket>& own, const CDataAction* action)
{
    if (own != nullptr)
        return own.get();
    // Null action data, or action data of another kind, gives no ticket, and Release then only
    // frees what the worker holds.
    const auto* concord = dynamic_cast<const CDataActionConcord*>(action);
    return concord != nullptr ? concord->Ticket() : nullptr;
}

} // namespace

int32_t CReleaseConcordTicket::Start(CApplicationProcessor* gateway,
                                     std::unique_ptr<ConcordNBTicket> ticket)
{
    return Hand(std::make_unique<CReleaseConcordTicket>(gateway, std::move(ticket), nullptr));
}

int32_t CReleaseConcordTicket::Start(CApplicationProcessor* gateway,
                                     std::unique_ptr<CDataAction> action)
{
    return Hand(std::make_unique<CReleaseConcordTicket>(gateway, nullptr, std::move(action)));
}

int32_t CReleaseConcordTicket::Hand(std::unique_ptr<CReleaseConcordTicket> worker)
{
    // Counted before the start, since the worker may finish and be deleted before StartDetached
    // returns.
    if (worker->m_pGateway != nullptr)
        worker->m_pGateway->IncreaseThreadProcCounter();
    return StartDetached(std::move(worker));
}

// m_pTicket is worked out from the two members before it, so it must stay declared after them.
CReleaseConcordTicket::CReleaseConcordTicket(CApplicationProcessor* gateway,
                                             std::unique_ptr<ConcordNBTicket> ticket,
                                             std::unique_ptr<CDataAction> action)
    : m_pGateway(gateway), m_pOwnTicket(std::move(ticket)), m_pAction(std::move(action)),
      m_pTicket(TicketOf(m_pOwnTicket, m_pAction.get()))
{}

CReleaseConcordTicket::~CReleaseConcordTicket()
{
    if (!m_bReleased)
        Release();
}

void CReleaseConcordTicket::operator()()
{
    Release();
}

void CReleaseConcordTicket::Release()
{
    // The ticket may lie inside the action data, so the call ends before either is freed. It is
    // zeroed by then, and the action data's own release finds nothing left to cancel.
    if (m_pTicket != nullptr)
        CancelAndDestroy(*m_pTicket);
    m_pTicket = nullptr;
    m_pAction.reset();
    m_pOwnTicket.reset();
    m_bReleased = true;
    // This comes last because the gateway's shutdown waits for the count, so the gateway must not
    // be used after it.
    if (m_pGateway != nullptr)
        m_pGateway->DecreaseThreadProcCounter();
}

} // namespace quarn_ap_internal_framework
