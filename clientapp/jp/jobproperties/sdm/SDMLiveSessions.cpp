/*
 * Keeps one process-wide set of live session addresses, its changes serialised by the mutex that
 * event calls also hold.
 */
#include "SDMLiveSessions.h"

SDMLiveSessions& SDMLiveSessions::Instance()
{
    static SDMLiveSessions sessions;
    return sessions;
}

void SDMLiveSessions::Add(CSDMToAP* session)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sessions.insert(session);
}

void SDMLiveSessions::Remove(CSDMToAP* session)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sessions.erase(session);
}
