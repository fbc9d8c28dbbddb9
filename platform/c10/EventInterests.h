#pragma once
// The runtime keeps one interest per connection and event code; this counts the subscriptions
// that rely on it, so that one subscription's end does not take the events of another on the
// same connection.

#include <ccore/ccore.h>

#include <map>
#include <mutex>
#include <utility>

namespace c10 {

class EventInterests
{
public:
    static EventInterests& Process();

    // Asks the server for the events on the first subscription; the runtime's code on failure.
    int32_t Add(ConcordServerHandle* handle, int32_t transport, int32_t eventCode);
    // Tells the server on the last subscription's end.
    void Remove(ConcordServerHandle* handle, int32_t transport, int32_t eventCode);

private:
    using Key = std::pair<int32_t, int32_t>; // transport, event code
    std::mutex m_mutex; // held over the interest calls, so they reach the server in order
    std::map<Key, int32_t> m_subscriptions; // guarded by m_mutex
};

} // namespace c10
