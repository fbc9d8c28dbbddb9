/*
 * Counts subscriptions per transport and event code in one process-wide map. The first Add sends
 * the interest, later ones raise the count, and the Remove that reaches zero withdraws it.
 */
#include "EventInterests.h"

namespace c10 {

EventInterests& EventInterests::Process()
{
    static EventInterests* interests = new EventInterests; // outlives every subscription
    return *interests;
}

int32_t EventInterests::Add(ConcordServerHandle* handle, int32_t transport, int32_t eventCode)
{
    const Key key{transport, eventCode};
    std::lock_guard<std::mutex> lock(m_mutex);
    int32_t& subscriptions = m_subscriptions[key];
    if (subscriptions == 0) {
        const int32_t status =
            con_set_interest(handle, transport, eventCode, 1, 0, handle->encryptedMarshal);
        if (status < 0) {
            // The lookup above inserted a zero entry. Left there, it would let an unmatched Remove
            // withdraw an interest that was never set.
            m_subscriptions.erase(key);
            return status;
        }
    }
    ++subscriptions;
    return 0;
}

void EventInterests::Remove(ConcordServerHandle* handle, int32_t transport, int32_t eventCode)
{
    const Key key{transport, eventCode};
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_subscriptions.find(key);
    // With two subscriptions, the first Remove goes from 2 to 1 and returns here.
    if (found == m_subscriptions.end() || --found->second > 0)
        return;
    m_subscriptions.erase(found);
    con_unset_interest(handle, transport, eventCode, 1, 0, handle->encryptedMarshal);
}

} // namespace c10
