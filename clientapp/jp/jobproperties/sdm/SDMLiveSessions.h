#pragma once

#include <mutex>
#include <set>

class CSDMToAP;

// The sessions alive in the process. A session's server-event registration names it by address
// and outlives it (the processor keeps a data source that was never disconnected), so an event
// reaches a session only through this list. Any thread.
class SDMLiveSessions
{
public:
    static SDMLiveSessions& Instance();

    void Add(CSDMToAP* session);
    // Once this returns, no event call into `session` runs or starts.
    void Remove(CSDMToAP* session);
    // Calls `body` with the session `address` names while it stays alive; nothing otherwise.
    template <typename Body> void With(void* address, Body&& body)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_sessions.find(static_cast<CSDMToAP*>(address));
        if (found != m_sessions.end())
            body(**found);
    }

private:
    std::mutex m_mutex;
    std::set<CSDMToAP*> m_sessions; // guarded by m_mutex
};
