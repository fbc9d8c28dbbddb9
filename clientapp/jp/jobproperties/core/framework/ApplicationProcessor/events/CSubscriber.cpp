/*
 * Keeps the address of a subscriber's callback and adds it to a caller's list; a subscriber
 * without a callback adds nothing and still reports success.
 */
#include "events/CSubscriber.h"

#include "gateway/ApResultCodes.h"

namespace quarn_ap_internal_framework {

int32_t CSubscriber::SetCallback(const SubscriberCallback* callback)
{
    if (callback == nullptr)
        return kApSubscriberCallbackNull;
    m_pCallback = callback;
    return kApOk;
}

int32_t CSubscriber::GetNotificationFunctor(
    std::vector<const SubscriberCallback*>& callbacks) const
{
    if (m_pCallback != nullptr)
        callbacks.push_back(m_pCallback);
    return kApOk;
}

} // namespace quarn_ap_internal_framework
