// The KT setup event subscriptions: both blocking halves run one loop, which hands each event
// 75000 of the session's connection to the subscriber's callbacks as a KTSetupEvent.
#include "cktsetup.h"

#include <concord/EventSubscription.h>
#include <concord/StubSupport.h>

#include <cstring>
#include <string>

using concord::events::Subscriber;

namespace {

constexpr int32_t SetupEvent = 75000;
const int32_t SetupEventCodes[] = {SetupEvent};

// The event's text: its data up to a NUL inside them, or all of them; null without data.
// A text whose NUL lies inside the data is handed on in place, any other is copied into `copy`.
const char* TextOf(const ConcordEvent& event, std::string& copy)
{
    if (event.data == nullptr || event.length < 1)
        return nullptr;
    const auto* data = static_cast<const char*>(event.data);
    const auto length = static_cast<std::size_t>(event.length);
    if (std::memchr(data, '\0', length) != nullptr)
        return data;
    copy.assign(data, length);
    return copy.c_str();
}

} // namespace

CONCORD_EXPORT void trpc_callback_KT_getEvents(const ConcordEvent* event, void* context)
{
    if (event->code != SetupEvent)
        return;
    const auto& subscriber = *static_cast<const Subscriber*>(context);
    std::string copy;
    KTSetupEvent record{const_cast<char*>(TextOf(*event, copy)), SetupEvent};
    concord::events::Deliver<KTSetupEventCallback, KTSetupEventCallbackEx>(subscriber, &record);
}

CONCORD_EXPORT ConcordResult trpc_do_KT_getEventsExEx(ConcordSessionHandle* session,
                                                      KTSetupEventCallback callback,
                                                      KTSetupEventCallbackEx callbackEx,
                                                      void* userData, ConcordNBTicket* ticket)
{
    static const concord::events::SubscriptionKind kind{
        "KT_getEvents", SetupEventCodes, 1, trpc_callback_KT_getEvents,
        "trpc_blocking_KT_getEvents: nb_block_until_canceled failed\n",
        /*waitFailureToStandardError=*/true, /*reportsProgress=*/false,
        /*endsWhenInterestFails=*/false};
    if (session == nullptr)
        return concord::stubs::ResultInvalidHandle;
    return concord::events::RunSubscription(kind, session->server, ticket,
                                            reinterpret_cast<void*>(callback),
                                            reinterpret_cast<void*>(callbackEx), userData);
}

CONCORD_EXPORT ConcordResult trpc_blocking_KT_getEvents(ConcordSessionHandle* session,
                                                        KTSetupEventCallback callback,
                                                        ConcordNBTicket* ticket)
{
    return trpc_do_KT_getEventsExEx(session, callback, nullptr, nullptr, ticket);
}

CONCORD_EXPORT ConcordResult trpc_blocking_KT_getEventsEx(ConcordSessionHandle* session,
                                                          KTSetupEventCallbackEx callback,
                                                          void* userData, ConcordNBTicket* ticket)
{
    return trpc_do_KT_getEventsExEx(session, nullptr, callback, userData, ticket);
}
