// Blocking halves of the NB interface: the runtime's ticket functions behind a validity check.
#include "cbasic.h"

#include <concord/SharedFields.h>

namespace {

constexpr ConcordResult Failed = -1;
constexpr ConcordResult Busy = -6;

// A core of -1 marks a ticket that NB_destroy has finished with, so later calls on it fail here
// without reaching the runtime; a zeroed ticket passes.
bool IsValid(const ConcordNBTicket* ticket) { return ticket != nullptr && ticket->core != -1; }

// Folds the runtime's answer to two values: 0 stays 0, anything else, say 5 or -3, becomes -1.
ConcordResult FromRuntime(int32_t answer) { return answer == 0 ? 0 : Failed; }

} // namespace

CONCORD_EXPORT ConcordResult trpc_blocking_NB_zero(ConcordNBTicket* ticket)
{
    // Only null is refused: the core may not be set yet, or may be the -1 of a destroyed ticket
    // that is to be used again.
    if (ticket == nullptr)
        return Failed;
    ticket->core = 0;
    ticket->serverHandle = nullptr;
    return 0;
}

CONCORD_EXPORT ConcordResult trpc_blocking_NB_checkTicket(ConcordNBTicket* ticket, float* progress,
                                                          int32_t* progressCount, int32_t* result)
{
    if (!IsValid(ticket))
        return Failed;
    return FromRuntime(nb_check_progress(ticket, progress, progressCount, result));
}

CONCORD_EXPORT ConcordResult trpc_blocking_NB_waitForProgress(ConcordNBTicket* ticket,
                                                              float progress, int32_t count)
{
    if (!IsValid(ticket))
        return Failed;
    return FromRuntime(nb_wait_for_progress(ticket, progress, count, 0));
}

CONCORD_EXPORT ConcordResult trpc_blocking_NB_registerCallback(ConcordNBTicket* ticket,
                                                               void* userData,
                                                               ConcordNBCallback callback)
{
    if (!IsValid(ticket))
        return Failed;
    // The runtime takes the callback before its user data, the reverse of this function's order.
    return FromRuntime(nb_register_callback(ticket, callback, userData));
}

CONCORD_EXPORT ConcordResult trpc_blocking_NB_registerProgressCallback(
    ConcordNBTicket* ticket, float minimumStep, int32_t reserved, void* userData,
    ConcordNBProgressCallback callback)
{
    if (!IsValid(ticket))
        return Failed;
    return FromRuntime(
        nb_register_progress_callback(ticket, callback, userData, minimumStep, reserved));
}

// A call on a dedicated-thread connection cannot be interrupted.
CONCORD_EXPORT ConcordResult trpc_blocking_NB_cancel(ConcordNBTicket* ticket)
{
    if (!IsValid(ticket))
        return Failed;
    // Busy is returned before the runtime is asked, so the call runs on; a ticket without a server
    // handle skips this test.
    if (ticket->serverHandle != nullptr &&
        concord::LoadField(ticket->serverHandle->dedicatedThread) == 1)
        return Busy;
    return FromRuntime(nb_cancel(ticket));
}

CONCORD_EXPORT ConcordResult trpc_blocking_NB_block(ConcordNBTicket* ticket)
{
    if (!IsValid(ticket))
        return Failed;
    return FromRuntime(nb_wait(ticket));
}

CONCORD_EXPORT ConcordResult trpc_blocking_NB_abandon(ConcordNBTicket* ticket)
{
    if (!IsValid(ticket))
        return Failed;
    return FromRuntime(nb_abandon(ticket));
}

CONCORD_EXPORT ConcordResult trpc_blocking_NB_destroy(ConcordNBTicket* ticket)
{
    if (!IsValid(ticket))
        return Failed;
    // The call must have ended before its state is destroyed; the answer of the wait is ignored.
    nb_wait(ticket);
    if (nb_destroy(ticket) != 0)
        return Failed;
    // Set only after a successful destroy; on failure the ticket still passes IsValid.
    ticket->core = -1;
    ticket->serverHandle = nullptr;
    return 0;
}

CONCORD_EXPORT ConcordResult trpc_blocking_NB_cancel_block_destroy(ConcordNBTicket* ticket)
{
    // The results of cancel and wait are dropped: if cancel is refused with Busy, the wait lasts
    // until the call ends by itself, and the caller sees only destroy's result.
    NB_cancel(ticket);
    NB_block(ticket);
    return NB_destroy(ticket);
}

CONCORD_EXPORT ConcordResult trpc_blocking_NB_spawn(ConcordNBBody function, void* argument,
                                                    ConcordNBTicket*)
{
    // Runs the function on the calling thread and returns its result; the ticket is unused.
    return function != nullptr ? function(argument) : Failed;
}
