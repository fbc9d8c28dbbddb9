// Exported ticket functions: every one refuses a null, fresh or destroyed ticket with a
// nonzero answer instead of touching it.
#include <ccore/AwaitedCalls.h>
#include <ccore/ccore.h>

#include "Ticket.h"

#include <new>
#include <thread>

using ccore::TicketState;
using ccore::Tickets;

namespace {

// A call whose spawning thread announced that it waits for it at once: it starts on a ticket
// thread only if the thread does something else first.
struct AwaitedSpawn
{
    bool announced = false;
    // Already registered under its ticket's id but queued nowhere; null when this thread holds no
    // call.
    std::shared_ptr<TicketState> state;
};

// Each thread sees only its own held call, so no lock is needed. Another thread that waits for the
// ticket finds it in the registry and can run the body itself.
thread_local AwaitedSpawn t_awaited;

// Hands an announced call that nobody waited for to a ticket thread.
void StartAwaitedElsewhere()
{
    t_awaited.announced = false;
    if (t_awaited.state != nullptr)
        ccore::StartOnWorker(std::move(t_awaited.state));
    t_awaited.state.reset();
}

} // namespace

extern "C" {

CCORE_API int32_t trpc_nb_spawn(ConcordNBTicket* ticket, ConcordNBBody body, void* argument,
                                int32_t, const char* name)
{
    if (ticket == nullptr || body == nullptr)
        return -1;
    // Must be read first, since StartAwaitedElsewhere clears the announcement.
    const bool awaited = t_awaited.announced;
    // A thread holds at most one call, so an earlier one goes to a worker here, even if this spawn
    // is then refused with -61.
    StartAwaitedElsewhere();
    if (ticket->core != 0)
        return -61; // a ticket must be destroyed and zeroed before it is used again
    auto state = std::make_shared<TicketState>(body, argument, name != nullptr ? name : "",
                                               ticket->serverHandle);
    // The id is in the ticket before the body can start, so the body may use its own ticket from
    // its first step. Ids count up from 1, which is why lookups reject a core of zero or below.
    ticket->core = Tickets().Add(state);
    if (awaited)
        t_awaited.state = std::move(state);
    else
        ccore::StartOnWorker(std::move(state));
    return 0;
}

// A call held already stays held: the next spawn starts it on a ticket thread, unless the
// thread waits for it first.
CCORE_API void nb_next_spawn_is_awaited(void)
{
    t_awaited.announced = true;
}

CCORE_API void nb_start_awaited_elsewhere(void)
{
    StartAwaitedElsewhere();
}

CCORE_API int32_t nb_wait_check_progress_and_destroy(ConcordNBTicket* ticket, float* progress,
                                                     int32_t* count, int32_t* result)
{
    auto state = Tickets().Find(ticket);
    // If the held call is the one waited for, it stays off the workers and WaitUntilEnded runs it
    // on this thread. Any other held call is started first, because this thread may now block for
    // long and nobody else would start it.
    if (state == nullptr || state != t_awaited.state)
        StartAwaitedElsewhere();
    t_awaited.state.reset();
    if (state == nullptr)
        return -1;
    state->WaitUntilEnded();
    float percent = 0.0f;
    int32_t progressCount = 0;
    int32_t callResult = 0;
    state->ReadProgress(percent, progressCount, callResult);
    if (progress != nullptr)
        *progress = percent;
    if (count != nullptr)
        *count = progressCount;
    if (result != nullptr)
        *result = callResult;
    // The local state pointer keeps the state alive past its removal. A core of -1 matches no
    // lookup, and trpc_nb_spawn refuses it until the caller zeroes the ticket.
    Tickets().Remove(ticket->core);
    ticket->core = -1;
    return 0;
}

CCORE_API int32_t nb_is_canceled(ConcordNBTicket* ticket)
{
    // A body mostly asks after its own ticket, whose state its thread holds while it runs.
    if (const TicketState* running = ccore::RunningBodyOf(ticket))
        return running->IsCancelled() ? 1 : 0;
    auto state = Tickets().Find(ticket);
    return state != nullptr && state->IsCancelled() ? 1 : 0;
}

// Asking does not reset the flag, so repeated calls keep answering 1 after a cancel.
CCORE_API int32_t nb_check_canceled_oneshot(ConcordNBTicket* ticket)
{
    return nb_is_canceled(ticket);
}

CCORE_API int32_t nb_update_progress(ConcordNBTicket* ticket, float progressPercent,
                                     int32_t increment)
{
    auto state = Tickets().Find(ticket);
    // A 1 tells the body to stop. A due progress callback runs on this thread before the answer is
    // returned.
    return state != nullptr && state->UpdateProgress(progressPercent, increment) ? 1 : 0;
}

CCORE_API int32_t nb_block_until_canceled(ConcordNBTicket* ticket)
{
    auto state = Tickets().Find(ticket);
    if (state == nullptr)
        return -1;
    state->BlockUntilCancelled();
    return 0;
}

CCORE_API int32_t nb_cancel(ConcordNBTicket* ticket)
{
    auto state = Tickets().Find(ticket);
    if (state == nullptr)
        return -1;
    // Only sets the flag and wakes waiters: a running body must ask for it, and one not yet
    // started still runs.
    state->Cancel();
    return 0;
}

// Unlike nb_wait_check_progress_and_destroy, this leaves the ticket registered, so its result can
// still be read and it still needs nb_destroy or nb_abandon.
CCORE_API int32_t nb_wait(ConcordNBTicket* ticket)
{
    auto state = Tickets().Find(ticket);
    if (state == nullptr || state != t_awaited.state)
        StartAwaitedElsewhere();
    t_awaited.state.reset();
    t_awaited.announced = false;
    if (state == nullptr)
        return -1;
    state->WaitUntilEnded();
    return 0;
}

CCORE_API int32_t nb_destroy(ConcordNBTicket* ticket)
{
    auto state = Tickets().Find(ticket);
    if (state == nullptr)
        return -1;
    // Does not wait for the body: whoever runs or holds the call shares its state. The ticket
    // keeps its old id, which no longer finds anything, so a second destroy answers -1.
    Tickets().Remove(ticket->core);
    return 0;
}

CCORE_API int32_t nb_abandon(ConcordNBTicket* ticket)
{
    auto state = Tickets().Find(ticket);
    if (state == nullptr)
        return -1;
    state->Abandon();
    return 0;
}

CCORE_API int32_t nb_check_progress(ConcordNBTicket* ticket, float* progressPercent,
                                    int32_t* count, int32_t* result)
{
    auto state = Tickets().Find(ticket);
    if (state == nullptr)
        return -1;
    float percent = 0.0f;
    int32_t progressCount = 0;
    int32_t callResult = 0;
    // Until the call has ended the result reads -101; afterwards the progress reads 100.
    state->ReadProgress(percent, progressCount, callResult);
    if (progressPercent != nullptr)
        *progressPercent = percent;
    if (count != nullptr)
        *count = progressCount;
    if (result != nullptr)
        *result = callResult;
    return 0;
}

CCORE_API int32_t nb_register_callback(ConcordNBTicket* ticket, ConcordNBCallback callback,
                                       void* userData)
{
    auto state = Tickets().Find(ticket);
    if (state == nullptr || callback == nullptr)
        return -1;
    // If the call has already ended, the callback runs here on the calling thread before this
    // returns.
    state->AddCallback(callback, userData);
    return 0;
}

CCORE_API int32_t nb_set_callback_text(ConcordNBTicket* ticket, const char* text)
{
    auto state = Tickets().Find(ticket);
    if (state == nullptr || text == nullptr)
        return -1;
    // End callbacks then receive this text in place of their userData. It has no effect once the
    // call has ended.
    state->SetCallbackText(text);
    return 0;
}

CCORE_API int32_t nb_register_progress_callback(ConcordNBTicket* ticket,
                                                ConcordNBProgressCallback callback,
                                                void* userData, float minimumStep, int32_t)
{
    auto state = Tickets().Find(ticket);
    if (state == nullptr)
        return -1;
    // The first update after registering is reported, then each rise of at least minimumStep and
    // each fall. With a step of 10 and 20 last reported, 25 is silent, 30 is reported, and so is a
    // drop to 5.
    state->SetProgressCallback(callback, userData, minimumStep);
    return 0;
}

CCORE_API int32_t nb_wait_for_progress(ConcordNBTicket* ticket, float progressPercent,
                                       int32_t count, int32_t)
{
    auto state = Tickets().Find(ticket);
    if (state == nullptr)
        return -1;
    // Waits one second at most and then answers 3, so callers loop. Given count 3 and 40 percent,
    // either count 4 or count 3 at 45 percent answers 0.
    return state->WaitForProgress(progressPercent, count);
}

CCORE_API int32_t nb_server_handle_in_use(ConcordServerHandle* handle, int32_t allowedCalls)
{
    // Counts calls not yet ended, so a body asking about its own handle counts itself: with
    // allowedCalls 1, it alone answers 0 and a second call answers 1.
    return Tickets().CountRunningFor(handle) > allowedCalls ? 1 : 0;
}

CCORE_API int32_t nb_spawn_thread2(void** thread, ConcordThreadBody body, void* argument)
{
    if (thread == nullptr || body == nullptr)
        return -1;
    *thread = new (std::nothrow) std::thread([body, argument] { body(argument); });
    return *thread != nullptr ? 0 : -1;
}

CCORE_API int32_t nb_wait_thread(void* thread)
{
    auto* joinable = static_cast<std::thread*>(thread);
    if (joinable == nullptr || !joinable->joinable())
        return -1;
    // The join must come before the delete, as destroying a joinable std::thread terminates the
    // process. The pointer is dead afterwards, so each thread can be waited for only once.
    joinable->join();
    delete joinable;
    return 0;
}

} // extern "C"
