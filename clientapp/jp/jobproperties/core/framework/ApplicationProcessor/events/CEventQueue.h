#pragma once

#include "events/CEvent.h"

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace quarn_ap_internal_framework {

class CApplicationProcessor;

// Update events waiting for publication, in arrival order, at most one per (type, source,
// subject). Producers on any thread add; the update thread publishes. The queue's mutex is held
// for a whole publication and is taken before the application processor's subscription mutex.
class CEventQueue
{
public:
    // Queues a copy of the event unless an event of the same type, source ID and subject ID (both
    // compared exactly) waits already; that one stays as it is. 0.
    int32_t Add(const CEvent& event);
    // Publishes every waiting event in arrival order, then empties the queue; 0. When publishing
    // throws, the exception passes on and the events stay queued.
    int32_t Process(CApplicationProcessor& processor);
    std::size_t Size() const;

private:
    // Type, source ID and subject ID of a waiting event.
    using ChangeKey = std::tuple<int32_t, std::wstring, std::wstring>;

    std::vector<CEvent> m_vEvents;  // guarded by m_mutex
    std::set<ChangeKey> m_setWaiting;  // the keys of m_vEvents, guarded by m_mutex
    mutable std::recursive_mutex m_mutex;
};

} // namespace quarn_ap_internal_framework
