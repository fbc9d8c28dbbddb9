#pragma once
// The loop every server-event subscription of the client libraries runs on its caller's ticket,
// and the test its connection callback makes before each delivery. Each library that offers a
// subscription links its own hidden copy; nothing here is exported.

#include <ccore/ccore.h>

#include <cstddef>
#include <cstdint>

namespace concord::events {

// One running subscription, the context of its connection callback. The loop allocates it
// before the callback is installed and releases it once con_delete_callback has returned; the
// callback, on the connection's event thread, only reads it.
struct Subscriber
{
    int32_t transport;           // the handle's transport when the subscription began
    ConcordNBTicket* ticket;     // the caller's ticket; never null
    void* callback;              // the interface's one-argument callback, or null
    void* callbackEx;            // the callback that also receives userData, or null
    void* userData;
    ConcordServerHandle* handle; // the subscription's handle, handed on in every record
};

// What sets one interface's subscription apart.
struct SubscriptionKind
{
    const char* name;                  // in the trace of a failed interest registration
    const int32_t* codes;              // server event codes registered, in this order
    std::size_t codeCount;
    ConcordEventCallback connectionCallback;
    const char* waitFailedText;        // written when nb_block_until_canceled fails
    bool waitFailureToStandardError;   // else it goes to the trace
    bool reportsProgress;              // 0.1 before the wait; a cancelled ticket skips the wait
    bool endsWhenInterestFails;        // no callback and no wait after a failed registration
};

// Installs the kind's connection callback, registers its codes on the handle's connection and
// blocks until the ticket is cancelled; then removes the callback, withdraws the codes it
// registered and releases the subscriber. A failed registration is traced as "<name>: con_set_interest failed
// (<answer>)". Answers 0, -1 without a ticket or handle (nothing registered) or -3 when the
// subscriber cannot be allocated. The retry stage around it turns a cancelled ticket into -103.
ConcordResult RunSubscription(const SubscriptionKind& kind, ConcordServerHandle* handle,
                              ConcordNBTicket* ticket, void* callback, void* callbackEx,
                              void* userData);

// Whether a record may go to the subscriber: false once the ticket is cancelled, also for
// events the runtime queued before. Reports progress 0.0 on the ticket.
bool MayDeliver(const Subscriber& subscriber);

// Hands a record to the subscriber unless the ticket is cancelled: to the one-argument callback,
// then to the one that also receives the user data (`Plain` and `Extended` are the interface's
// callback types; either may be null).
template <typename Plain, typename Extended, typename Record>
void Deliver(const Subscriber& subscriber, Record* record)
{
    if (!MayDeliver(subscriber))
        return;
    if (auto callback = reinterpret_cast<Plain>(subscriber.callback))
        callback(record);
    if (auto callbackEx = reinterpret_cast<Extended>(subscriber.callbackEx))
        callbackEx(record, subscriber.userData);
}

// For interfaces with one callback of either kind.
using NoPlainCallback = void (*)(void*);
using NoExtendedCallback = void (*)(void*, void*);

} // namespace concord::events
