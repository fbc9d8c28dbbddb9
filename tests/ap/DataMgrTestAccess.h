#pragma once

#include "data/CDataMgr.h"
#include "events/CEvent.h"

#include <mutex>
#include <vector>

namespace quarn_ap_internal_framework {

// The update events a data manager queues, kept in order; any thread may add.
class QueuedEvents
{
public:
    int32_t Add(const CEvent& event)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vEvents.push_back(event);
        return 0;
    }
    std::vector<CEvent> Take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::move(m_vEvents);
    }

private:
    std::mutex m_mutex;
    std::vector<CEvent> m_vEvents;
};

struct CDataMgrTestAccess
{
    // The data manager queues into `queue` in place of the gateway; `queue` outlives it.
    static void QueueInto(CDataMgr& manager, QueuedEvents& queue)
    {
        manager.m_sink = [&queue](const CEvent& event) { return queue.Add(event); };
    }
};

} // namespace quarn_ap_internal_framework
