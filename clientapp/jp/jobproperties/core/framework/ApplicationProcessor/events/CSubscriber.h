#pragma once

#include "events/IEvent.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace quarn_ap_internal_framework {

class CEvent;

// A subscriber's callback; deliveries may call it on several threads at once.
using SubscriberCallback = std::function<void(CEvent&)>;

// One subscription: a callback (not owned: the subscribing component keeps it alive until it
// unsubscribes), its subscription type and its ID.
class CSubscriber
{
public:
    CSubscriber(enumSubscription type, int32_t id) : m_eType(type), m_nID(id) {}

    // kApSubscriberCallbackNull for a null callback, which changes nothing; else 0.
    int32_t SetCallback(const SubscriberCallback* callback);
    // Appends the callback to `callbacks` unless it is null; 0.
    int32_t GetNotificationFunctor(std::vector<const SubscriberCallback*>& callbacks) const;
    // Diagnostic hook for an application-processor code; writes nothing.
    void LogError(int32_t /*code*/) const {}

    const SubscriberCallback* GetCallback() const { return m_pCallback; }
    enumSubscription GetSubscriptionType() const { return m_eType; }
    int32_t GetID() const { return m_nID; }

private:
    const SubscriberCallback* m_pCallback = nullptr;
    enumSubscription m_eType;
    int32_t m_nID;
};

} // namespace quarn_ap_internal_framework
