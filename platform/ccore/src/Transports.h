#pragma once

#include "Connection.h"

#include <map>
#include <memory>
#include <mutex>

namespace ccore {

// Open connections by transport descriptor.
class TransportTable
{
public:
    int32_t Add(std::shared_ptr<Connection> connection);
    std::shared_ptr<Connection> Find(int32_t transport) const;
    std::shared_ptr<Connection> Remove(int32_t transport);
    void CloseAll();

private:
    mutable std::mutex m_mutex;
    int32_t m_next = 3;                                   // guarded by m_mutex
    std::map<int32_t, std::shared_ptr<Connection>> m_open; // guarded by m_mutex
};

TransportTable& Transports();

} // namespace ccore
