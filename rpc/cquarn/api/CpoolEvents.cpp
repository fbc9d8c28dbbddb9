// The colour pool's hand-written halves: the event subscription over the shared loop with its
// connection callback, and the copy and release of an event record.
#include "cquarn.h"

#include <concord/EventSubscription.h>
#include <concord/EventText.h>
#include <concord/StubSupport.h>

#include <cstdlib>

using concord::events::Subscriber;

namespace {

// The one event code this subscription registers, and the one the connection callback lets
// through.
constexpr int32_t PoolEvent = 6000;
const int32_t PoolEventCodes[] = {PoolEvent};
constexpr ConcordResult ResultSystemError = -3;

// The event's data as the record's text (system allocator); null without data.
void cpool_unpack(ConcordCpoolEvent* record, const ConcordEvent* event)
{
    record->data = concord::events::CopyEventText(event->data, event->length);
}

} // namespace

// Runs for each event of the subscription. The record sits on this function's stack and its text
// is freed right after delivery, so a subscriber who wants to keep either copies it during the
// call, for instance with the duplicate operation below.
CONCORD_EXPORT void trpc_callback_CPOOL_getEvents(const ConcordEvent* event, void* context)
{
    if (event->code != PoolEvent)
        return;
    const auto& subscriber = *static_cast<const Subscriber*>(context);
    ConcordCpoolEvent record{nullptr, subscriber.handle};
    cpool_unpack(&record, event);
    concord::events::Deliver<concord::events::NoPlainCallback, CpoolEventCallback>(subscriber,
                                                                                   &record);
    // The text came from the system allocator, so std::free matches it. A duplicate's text comes
    // from the runtime's allocator instead; the two kinds of record must not be released the same
    // way.
    std::free(record.data);
}

CONCORD_EXPORT ConcordResult trpc_blocking_CPOOL_getEvents(ConcordServerHandle* handle,
                                                           CpoolEventCallback callback,
                                                           void* userData, ConcordNBTicket* ticket)
{
    static const concord::events::SubscriptionKind kind{
        "CPOOL_getEvents", PoolEventCodes, 1, trpc_callback_CPOOL_getEvents,
        "trpc_blocking_CPOOL_getEvents: nb_block_until_canceled failed\n",
        /*waitFailureToStandardError=*/true, /*reportsProgress=*/false,
        /*endsWhenInterestFails=*/false};
    // The null fills the plain callback's place, matching NoPlainCallback in Deliver; the caller's
    // function goes into the extended place, which is the one handed the user data.
    return concord::events::RunSubscription(kind, handle, ticket, nullptr,
                                            reinterpret_cast<void*>(callback), userData);
}

// The struct assignment copies every field, then the text gets a block of its own; the handle
// stays shared with the source. `*copy` is written only on success.
CONCORD_EXPORT ConcordResult trpc_blocking_CPOOL_duplicateConcordCpoolEvent(
    void*, ConcordCpoolEvent** copy, const ConcordCpoolEvent* source)
{
    if (copy == nullptr || source == nullptr)
        return concord::stubs::ResultBadParam;
    auto* record = static_cast<ConcordCpoolEvent*>(concord_core_malloc(sizeof(ConcordCpoolEvent)));
    if (record == nullptr)
        return ResultSystemError;
    *record = *source;
    record->data = concord_core_strdup(source->data);
    // A null text is a valid copy of a null text; only a null from a non-null source means memory
    // ran out, and then the half-made record is released.
    if (source->data != nullptr && record->data == nullptr) {
        concord_core_free(record);
        return ResultSystemError;
    }
    *copy = record;
    return concord::stubs::ResultOk;
}

CONCORD_EXPORT ConcordResult trpc_blocking_CPOOL_freeConcordCpoolEvent(void*,
                                                                       ConcordCpoolEvent* record)
{
    if (record != nullptr)
        concord_core_free(record->data);
    concord_core_free(record);
    return concord::stubs::ResultOk;
}
