// The mail interface's hand-written halves: the event subscriptions over the shared loop with
// their connection callback, and the two releases that the client does not offer.
#include "cquarn.h"

#include <concord/EventSubscription.h>
#include <concord/StubSupport.h>

#include <cstring>

using concord::events::Subscriber;

namespace {

constexpr int32_t MailEvent = 68814;
// The subscription kind below passes this array with its length, 1. Another code would need a
// larger length there and a change to the test in trpc_callback_MAIL_getEvents, which drops other
// codes.
const int32_t MailEventCodes[] = {MailEvent};

// The event's value: the little-endian int32 of its first four data bytes, 0 for shorter data.
int32_t ValueOf(const ConcordEvent& event)
{
    if (event.data == nullptr || event.length < 4)
        return 0;
    const auto* bytes = static_cast<const uint8_t*>(event.data);
    // Each byte is widened to unsigned before its shift, because a byte of 0x80 or more shifted by
    // 24 would not fit a signed int. The bytes 01 02 00 00 give 1 + 2 * 256 = 513, and FF FF FF FF
    // gives -1.
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) |
                                static_cast<uint32_t>(bytes[1]) << 8 |
                                static_cast<uint32_t>(bytes[2]) << 16 |
                                static_cast<uint32_t>(bytes[3]) << 24);
}

} // namespace

// The context must be the Subscriber of this subscription, since it is cast without a check. The
// record is a local variable, so a subscriber that needs the value later has to copy it during the
// callback.
CONCORD_EXPORT void trpc_callback_MAIL_getEvents(const ConcordEvent* event, void* context)
{
    if (event->code != MailEvent)
        return;
    const auto& subscriber = *static_cast<const Subscriber*>(context);
    ConcordMailEvent record{ValueOf(*event), subscriber.handle};
    // The two types named here must match the callbacks that trpc_do_MAIL_getEventsExEx casts to
    // void*, because the pointers carry no type of their own.
    concord::events::Deliver<MailEventCallback, MailEventCallbackEx>(subscriber, &record);
}

// Shared by both public forms: each fills one callback slot and passes null in the other, and the
// plain form has no user data.
CONCORD_EXPORT ConcordResult trpc_do_MAIL_getEventsExEx(ConcordServerHandle* handle,
                                                        MailEventCallback callback,
                                                        MailEventCallbackEx callbackEx,
                                                        void* userData, ConcordNBTicket* ticket)
{
    // Static and constant, so one description serves every subscription and stays valid however
    // long a subscription runs.
    static const concord::events::SubscriptionKind kind{
        "MAIL_getEvents", MailEventCodes, 1, trpc_callback_MAIL_getEvents,
        "trpc_blocking_MAIL_getEvents: nb_block_until_canceled failed\n",
        /*waitFailureToStandardError=*/true, /*reportsProgress=*/false,
        /*endsWhenInterestFails=*/false};
    return concord::events::RunSubscription(kind, handle, ticket,
                                            reinterpret_cast<void*>(callback),
                                            reinterpret_cast<void*>(callbackEx), userData);
}

CONCORD_EXPORT ConcordResult trpc_blocking_MAIL_getEvents(ConcordServerHandle* handle,
                                                          MailEventCallback callback,
                                                          ConcordNBTicket* ticket)
{
    return trpc_do_MAIL_getEventsExEx(handle, callback, nullptr, nullptr, ticket);
}

CONCORD_EXPORT ConcordResult trpc_blocking_MAIL_getEventsEx(ConcordServerHandle* handle,
                                                            MailEventCallbackEx callback,
                                                            void* userData,
                                                            ConcordNBTicket* ticket)
{
    return trpc_do_MAIL_getEventsExEx(handle, nullptr, callback, userData, ticket);
}

// Neither the handle nor the mail is touched: the call releases nothing, and the caller still
// holds the mail afterwards.
CONCORD_EXPORT ConcordResult trpc_blocking_MAIL_freeMail(ConcordServerHandle*, mailsvc_mail*,
                                                         ConcordNBTicket*)
{
    return concord::stubs::ResultNotAvailable;
}

// As with trpc_blocking_MAIL_freeMail, the address list stays as it was and only the result tells
// the caller so.
CONCORD_EXPORT ConcordResult trpc_blocking_MAIL_freeAddrList(ConcordServerHandle*, mailsvc_addr*,
                                                             ConcordNBTicket*)
{
    return concord::stubs::ResultNotAvailable;
}
