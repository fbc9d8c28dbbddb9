/*
 * Keeps a mutex-guarded map from rising int32 numbers to shared connections; whoever finds or
 * removes one holds its own reference, so the connection outlives its entry.
 */
#include "Transports.h"

#include <vector>

namespace ccore {

int32_t TransportTable::Add(std::shared_ptr<Connection> connection)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int32_t transport = m_next++;
    m_open.emplace(transport, std::move(connection));
    return transport;
}

std::shared_ptr<Connection> TransportTable::Find(int32_t transport) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_open.find(transport);
    return found == m_open.end() ? nullptr : found->second;
}

std::shared_ptr<Connection> TransportTable::Remove(int32_t transport)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_open.find(transport);
    if (found == m_open.end())
        return nullptr;
    auto connection = std::move(found->second);
    m_open.erase(found);
    return connection;
}

// The map is swapped out under the lock and closed after it, so a Close that comes back to Find or
// Remove cannot deadlock, and callers meanwhile see an emptied table.
void TransportTable::CloseAll()
{
    std::map<int32_t, std::shared_ptr<Connection>> open;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        open.swap(m_open);
    }
    for (auto& entry : open)
        entry.second->Close();
}

TransportTable& Transports()
{
    static TransportTable* table = new TransportTable; // outlives every runtime thread
    return *table;
}

} // namespace ccore
