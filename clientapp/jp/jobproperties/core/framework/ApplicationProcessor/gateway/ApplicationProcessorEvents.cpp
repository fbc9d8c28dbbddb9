// Update events: their queuing, subscriptions and publication.
#include "gateway/CApplicationProcessor.h"

#include "gateway/ApResultCodes.h"
#include "events/CPublishThread.h"
#include "processing/CRequestProcessor.h"

#include <algorithm>

namespace quarn_ap_internal_framework {

// Queues update events with the request processor and delivers published events to subscriber
// callbacks on detached threads. Subscribe groups subscribers under one publisher per subscription
// type; PublishUpdate collects the matching callbacks, counts them as in use and starts a
// CPublishThread. Each counted delivery must be closed by one EndDelivery, which wakes an
// UnSubscribe waiting for its callback to come free. m_mutexSubscribers guards the publishers, the
// subscribers and the counts.
int32_t CApplicationProcessor::AddUpdateEvent(const CEvent& event)
{
    if (!m_bInitialized)
        return kApNotInitialized;
    if (m_pRequestProcessor == nullptr)
        return kApNotInitialized;
    // With the flag off the event is dropped and the caller still gets kApOk, so that code does
    // not prove that anything was queued.
    if ((m_stSettings.m_nFlags & kAppFlagUpdateEvents) == 0)
        return kApOk;
    return m_pRequestProcessor->AddUpdateEvent(event);
}

int32_t CApplicationProcessor::Subscribe(enumSubscription type,
                                         const SubscriberCallback* callback)
{
    if (callback == nullptr)
        return kApNullParameter;
    std::lock_guard<std::recursive_mutex> lock(m_mutexSubscribers);
    // Incremented under the lock, so two concurrent calls cannot get the same id.
    const int32_t id = ++m_nSubscriptionID;
    auto subscriber = std::make_unique<CSubscriber>(type, id);
    subscriber->SetCallback(callback);
    const auto publisher = std::find_if(
        m_vecPublishers.begin(), m_vecPublishers.end(),
        [type](const std::unique_ptr<CPublisher>& p) { return p->GetSubscriptionType() == type; });
    if (publisher != m_vecPublishers.end()) {
        (*publisher)->AddSubscriber(subscriber.get());
    } else {
        m_vecPublishers.push_back(std::make_unique<CPublisher>());
        m_vecPublishers.back()->SetSubscriptionType(type);
        m_vecPublishers.back()->AddSubscriber(subscriber.get());
    }
    // The map owns the subscriber, while the publisher received only a raw pointer. UnSubscribe
    // therefore takes it out of the publisher before erasing the map entry.
    m_mapSubscribers.emplace(id, std::move(subscriber));
    return id;
}

int32_t CApplicationProcessor::UnSubscribe(int32_t id)
{
    std::unique_lock<std::recursive_mutex> lock(m_mutexSubscribers);
    if (m_vecPublishers.empty())
        return kApSubscriptionNotSupported;
    // The search itself does the removal: each publisher is asked to drop the id, and the first
    // one that succeeds ends the search.
    const auto publisher = std::find_if(
        m_vecPublishers.begin(), m_vecPublishers.end(),
        [id](const std::unique_ptr<CPublisher>& p) { return p->RemoveSubscriber(id) == kApOk; });
    if (publisher == m_vecPublishers.end())
        return kApSubscriberNotFound;
    // Dropping an empty publisher matters for later answers: once the last one is gone, an unknown
    // id yields kApSubscriptionNotSupported instead of kApSubscriberNotFound.
    if ((*publisher)->IsEmpty())
        m_vecPublishers.erase(publisher);
    const auto subscriber = m_mapSubscribers.find(id);
    // Read before the erase destroys the subscriber; the wait below needs the pointer as its key.
    const SubscriberCallback* callback = subscriber->second->GetCallback();
    m_mapSubscribers.erase(subscriber);
    // Waiting releases the mutex so that EndDelivery can lower the counts. A caller must not
    // already hold this recursive mutex, since the wait gives up only one level of it.
    m_deliveryEnded.wait(lock, [this, callback] { return !IsHeldByDelivery(callback); });
    return kApOk;
}

// Reads the delivery counts, so the caller must hold m_mutexSubscribers.
bool CApplicationProcessor::IsHeldByDelivery(const SubscriberCallback* callback) const
{
    const auto held = m_mapDeliveryCallbacks.find(callback);
    // A callback that unsubscribes itself would otherwise wait for its own end forever. With a
    // count of 1 held by this thread, 1 > 1 is false and the wait ends; with a count of 2, another
    // delivery still holds it and the wait goes on.
    const int byThisThread = CPublishThread::RunningCallback() == callback ? 1 : 0;
    return held != m_mapDeliveryCallbacks.end() && held->second > byThisThread;
}

int32_t CApplicationProcessor::PublishUpdate(const CEvent& event)
{
    std::vector<const SubscriberCallback*> callbacks;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexSubscribers);
        const auto publisher =
            std::find_if(m_vecPublishers.begin(), m_vecPublishers.end(),
                         [&event](const std::unique_ptr<CPublisher>& p) {
                             return event.IsType(p->GetSubscriptionType());
                         });
        if (publisher != m_vecPublishers.end())
            (*publisher)->GetNotificationFunctors(callbacks);
        if (callbacks.empty())
            return kApOk;
        // Counted under the same lock that collected them, so UnSubscribe cannot slip in between
        // and return while a delivery is about to use the callback.
        for (const SubscriberCallback* callback : callbacks)
            ++m_mapDeliveryCallbacks[callback];
        ++m_nDeliveries;
        m_threads.IncreaseThreadCounter();
    }
    const int32_t started = CWorkingThread<CPublishThread>::StartDetached(
        std::make_unique<CPublishThread>(*this, event, callbacks));
    // Without a started thread nobody else would give the counts back, and a later UnSubscribe
    // would wait for good.
    if (started != kApOk)
        EndDelivery(callbacks);
    return started;
}

void CApplicationProcessor::EndDelivery(const std::vector<const SubscriberCallback*>& callbacks)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexSubscribers);
    for (const SubscriberCallback* callback : callbacks) {
        // The list must be one that PublishUpdate counted, because each callback is expected to
        // have an entry. Entries are erased at zero, so the map holds only callbacks in use.
        const auto held = m_mapDeliveryCallbacks.find(callback);
        if (--held->second == 0)
            m_mapDeliveryCallbacks.erase(held);
    }
    --m_nDeliveries;
    m_threads.DecreaseThreadCounter();
    // Wakes all waiters, since several UnSubscribe calls may be waiting for different callbacks.
    m_deliveryEnded.notify_all();
}

} // namespace quarn_ap_internal_framework
