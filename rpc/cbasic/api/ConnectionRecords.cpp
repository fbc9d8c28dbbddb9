/*
 * Keeps a registry of running auto-reconnect connects, keyed by record address, so that a
 * disconnect can block until the connect it cancelled has ended. A connect is entered at its start
 * and erased at its end, which wakes the waiters. All of it relies on the caller holding the one
 * lock, which the wait gives up while it sleeps.
 */
#include "ConnectionRecords.h"

namespace cbasic {

ConnectionRecords& ConnectionRecords::Instance()
{
    static ConnectionRecords* records = new ConnectionRecords; // outlives every ticket thread
    return *records;
}

void ConnectionRecords::BeginReconnecting(const ConcordServerHandle* record)
{
    m_reconnecting[record] = Reconnecting{m_nextSerial++, 0};
}

void ConnectionRecords::EndReconnecting(const ConcordServerHandle* record)
{
    m_reconnecting.erase(record);
    m_ended.notify_all();
}

int32_t ConnectionRecords::DisconnectsWaitingFor(const ConcordServerHandle* record) const
{
    const auto found = m_reconnecting.find(record);
    return found == m_reconnecting.end() ? 0 : found->second.waitingDisconnects;
}

void ConnectionRecords::WaitUntilReconnectingEnds(std::unique_lock<std::mutex>& lock,
                                                  const ConcordServerHandle* record)
{
    auto found = m_reconnecting.find(record);
    if (found == m_reconnecting.end())
        return;
    ++found->second.waitingDisconnects; // the entry, and the count with it, go at the end
    const uint64_t serial = found->second.serial;
    // A changed serial also ends the wait: if connect 5 ended and connect 6 began on the same
    // address before this thread woke, an entry exists but is not the awaited one.
    m_ended.wait(lock, [&] {
        const auto current = m_reconnecting.find(record);
        return current == m_reconnecting.end() || current->second.serial != serial;
    });
}

} // namespace cbasic
