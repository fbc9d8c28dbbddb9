/*
 * Performs a session's first initialization on a worker thread, with the ticket choice fixed at
 * construction.
 */
#include "InitThread.h"

#include "CSDMToAP.h"

InitThread::InitThread(CSDMToAP& session, SDMNBTicket* ticket)
    : m_session(session), m_pTicket(ticket != nullptr ? ticket : &m_ownTicket)
{
    m_ownTicket.bBusy = ticket == nullptr ? 1 : 0;
}

void InitThread::operator()()
{
    m_session.InitializeSDM(m_pTicket, m_session.DataFlags(), /*firstRun=*/true);
    // Comes last because the counter tells the session's thread manager that this run is over.
    m_session.ThreadMgr().DecreaseThreadCounter();
}

bool InitThread::IsOwnRunBusy() const
{
    return __atomic_load_n(&m_ownTicket.bBusy, __ATOMIC_ACQUIRE) != 0;
}
