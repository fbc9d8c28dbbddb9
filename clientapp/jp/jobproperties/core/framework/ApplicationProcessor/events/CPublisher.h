#pragma once

#include "events/CSubscriber.h"

#include <cstdint>
#include <vector>

namespace quarn_ap_internal_framework {

// All subscribers of one subscription type, in order of subscription. The subscribers are not
// owned: removal, ExitProc and the destructor drop the pointers and delete nothing. Guarded by
// the application processor's subscription mutex.
class CPublisher
{
public:
    int32_t SetSubscriptionType(enumSubscription type);
    enumSubscription GetSubscriptionType() const { return m_eType; }

    int32_t AddSubscriber(CSubscriber* subscriber);
    // Removes the first subscriber with the ID: 0, or kApSubscriberNotFound.
    int32_t RemoveSubscriber(int32_t id);
    int32_t RemoveSubscriber(const CSubscriber& subscriber);
    bool IsEmpty() const { return m_vSubscribers.empty(); }

    // Appends each subscriber's callback in order, null ones left out; 0.
    int32_t GetNotificationFunctors(std::vector<const SubscriberCallback*>& callbacks) const;
    // Tells each subscriber still listed that it never unsubscribed (kApNotUnsubscribed), then
    // empties the list; 0.
    int32_t ExitProc();

private:
    std::vector<CSubscriber*> m_vSubscribers;
    enumSubscription m_eType = kSubscriptionNone;
};

} // namespace quarn_ap_internal_framework
