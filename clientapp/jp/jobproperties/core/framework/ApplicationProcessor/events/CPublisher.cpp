/*
 * Keeps a list of subscriber pointers and asks the subscribers themselves for their IDs and
 * callbacks when needed. A subscriber must therefore stay alive while it is listed. Adding does
 * not look for duplicates, and a removal takes out one entry, so a subscriber added twice must be
 * removed twice.
 */
#include "events/CPublisher.h"

#include "gateway/ApResultCodes.h"

#include <algorithm>

namespace quarn_ap_internal_framework {

int32_t CPublisher::SetSubscriptionType(enumSubscription type)
{
    m_eType = type;
    return kApOk;
}

int32_t CPublisher::AddSubscriber(CSubscriber* subscriber)
{
    m_vSubscribers.push_back(subscriber);
    return kApOk;
}

int32_t CPublisher::RemoveSubscriber(int32_t id)
{
    const auto found =
        std::find_if(m_vSubscribers.begin(), m_vSubscribers.end(),
                     [id](const CSubscriber* subscriber) { return subscriber->GetID() == id; });
    if (found == m_vSubscribers.end())
        return kApSubscriberNotFound;
    m_vSubscribers.erase(found);
    return kApOk;
}

int32_t CPublisher::RemoveSubscriber(const CSubscriber& subscriber)
{
    // Matches by ID, not by address, so the entry removed may be another object with the same ID.
    return RemoveSubscriber(subscriber.GetID());
}

int32_t CPublisher::GetNotificationFunctors(
    std::vector<const SubscriberCallback*>& callbacks) const
{
    // Adds to what the vector already holds, so one vector can gather callbacks from several
    // publishers.
    for (const CSubscriber* subscriber : m_vSubscribers)
        subscriber->GetNotificationFunctor(callbacks);
    return kApOk;
}

int32_t CPublisher::ExitProc()
{
    // Runs before the list is cleared and calls through the pointers, so the subscribers must
    // still exist.
    for (const CSubscriber* subscriber : m_vSubscribers)
        subscriber->LogError(kApNotUnsubscribed);
    m_vSubscribers.clear();
    return kApOk;
}

} // namespace quarn_ap_internal_framework
