#include "concord/EventSubscription.h"

#include "concord/SharedFields.h"

#include <cstdio>
#include <vector>

namespace concord::events {

namespace {

constexpr ConcordResult ResultBadParam = -1;
constexpr ConcordResult ResultSystemError = -3;

// Registers every code; the last nonzero answer, 0 when every code was registered. `registered`
// marks the codes the runtime took.
int32_t RegisterInterests(const SubscriptionKind& kind, ConcordServerHandle* handle,
                          int32_t transport, std::vector<bool>& registered)
{
    int32_t failure = 0;
    for (std::size_t i = 0; i < kind.codeCount; ++i) {
        const int32_t answer = con_set_interest(handle, transport, kind.codes[i], 1, 0,
                                                LoadField(handle->encryptedMarshal));
        registered[i] = answer == 0;
        if (answer != 0)
            failure = answer;
    }
    return failure;
}

// Withdraws what was registered: the runtime counts each code's subscriptions on a connection,
// so another subscription keeps the codes it relies on.
void WithdrawInterests(const SubscriptionKind& kind, ConcordServerHandle* handle,
                       int32_t transport, const std::vector<bool>& registered)
{
    for (std::size_t i = 0; i < kind.codeCount; ++i)
        if (registered[i])
            con_unset_interest(handle, transport, kind.codes[i], 1, 0,
                               LoadField(handle->encryptedMarshal));
}

void WaitForCancel(const SubscriptionKind& kind, ConcordNBTicket* ticket)
{
    if (kind.reportsProgress && nb_update_progress(ticket, 0.1f, 1) != 0)
        return;
    if (nb_block_until_canceled(ticket) == 0)
        return;
    if (kind.waitFailureToStandardError)
        std::fputs(kind.waitFailedText, stderr);
    else
        concord_trace("%s", kind.waitFailedText);
}

} // namespace

ConcordResult RunSubscription(const SubscriptionKind& kind, ConcordServerHandle* handle,
                              ConcordNBTicket* ticket, void* callback, void* callbackEx,
                              void* userData)
{
    if (ticket == nullptr || handle == nullptr)
        return ResultBadParam;
    auto* subscriber = static_cast<Subscriber*>(concord_core_malloc(sizeof(Subscriber)));
    if (subscriber == nullptr)
        return ResultSystemError;
    *subscriber =
        Subscriber{LoadField(handle->transport), ticket, callback, callbackEx, userData, handle};
    const int32_t transport = subscriber->transport;
    // Installed before the codes are registered: an event the server sends as soon as it has
    // the interest finds the callback in place.
    con_add_callback(transport, kind.connectionCallback, subscriber);
    std::vector<bool> registered(kind.codeCount);
    const int32_t failure = RegisterInterests(kind, handle, transport, registered);
    if (failure != 0)
        concord_trace("%s: con_set_interest failed (%d)\n", kind.name, static_cast<int>(failure));
    if (failure == 0 || !kind.endsWhenInterestFails)
        WaitForCancel(kind, ticket);
    con_delete_callback(transport, kind.connectionCallback, subscriber);
    WithdrawInterests(kind, handle, transport, registered);
    concord_core_free(subscriber);
    return 0;
}

bool MayDeliver(const Subscriber& subscriber)
{
    return nb_update_progress(subscriber.ticket, 0.0f, 1) == 0;
}

} // namespace concord::events
