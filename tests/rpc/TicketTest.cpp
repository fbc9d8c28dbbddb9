// Non-blocking tickets: spawning a call, polling, waiting, cancelling, progress, callbacks and
// the end of a ticket; the ticket threads between calls.
#include "cbasic.h"

#include "YieldWatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A call body that reports progress and then waits until the test releases it or the ticket
// is cancelled.
struct GatedCall
{
    // May stay null when the test calls Release before the spawn: Run then hands null to
    // nb_update_progress, and with released already set it does not reach nb_is_canceled.
    ConcordNBTicket* ticket = nullptr;
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    bool started = false;

    // Ends in one of two ways: 17 once released is set, -103 once the ticket is cancelled. The
    // loop tests released first, so a call that was released before it got here returns 17 without
    // asking about cancellation.
    static int32_t Run(void* argument)
    {
        auto* call = static_cast<GatedCall*>(argument);
        {
            std::lock_guard<std::mutex> lock(call->mutex);
            call->started = true;
        }
        // Sent before the progress report, so WaitUntilStarted can return while the 50 is still on
        // its way. A test that depends on the report must also call NB_waitForProgress.
        call->changed.notify_all();
        nb_update_progress(call->ticket, 50.0f, 1);
        std::unique_lock<std::mutex> lock(call->mutex);
        while (!call->released) {
            if (nb_is_canceled(call->ticket))
                return -103;
            // A cancel does not notify this condition variable, so the wait is cut into 5 ms
            // pieces and the ticket is asked again after each. The wait also gives up the mutex,
            // which Release needs.
            call->changed.wait_for(lock, std::chrono::milliseconds(5));
        }
        return 17;
    }

    void WaitUntilStarted()
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate covers a call that started before this wait began, whose notification
        // would otherwise be missed.
        changed.wait(lock, [this] { return started; });
    }

    // May come before the spawn: the flag stays set, and Run then passes through without waiting.
    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            released = true;
        }
        changed.notify_all();
    }
};

struct CallbackLog
{
    std::atomic<int> calls{0};
    std::atomic<int32_t> result{0};
    static void Ended(void* userData, int32_t result)
    {
        auto* log = static_cast<CallbackLog*>(userData);
        // Stored before the count goes up, so a reader that sees calls at 1 also sees the result
        // belonging to it.
        log->result = result;
        ++log->calls;
    }
};

TEST(Tickets, RunningCallReadsPendingThenItsResult)
{
    ConcordNBTicket ticket{};
    GatedCall call;
    call.ticket = &ticket;
    CallbackLog log;
    ASSERT_EQ(NB_spawn(GatedCall::Run, &call, &ticket), 0);
    ASSERT_EQ(NB_registerCallback(&ticket, &log, CallbackLog::Ended), 0);
    call.WaitUntilStarted();
    // The call has started but may not have reported yet; without this wait the check below could
    // still find no progress instead of 50 and a count of 1.
    ASSERT_EQ(NB_waitForProgress(&ticket, 0.0f, 0), 0);

    float progress = 0;
    int32_t count = 0;
    int32_t result = 0;
    ASSERT_EQ(NB_checkTicket(&ticket, &progress, &count, &result), 0);
    // NB_checkTicket itself returns 0 for a known ticket; that the call is still pending comes
    // through the result argument, as -101.
    EXPECT_EQ(result, -101);
    EXPECT_EQ(progress, 50.0f);
    EXPECT_EQ(count, 1);

    call.Release();
    // Returns 0 for the wait, not the 17 of the call, which has to be read with NB_checkTicket
    // afterwards.
    ASSERT_EQ(NB_block(&ticket), 0);
    ASSERT_EQ(NB_checkTicket(&ticket, &progress, &count, &result), 0);
    EXPECT_EQ(result, 17);
    EXPECT_EQ(log.calls, 1);
    EXPECT_EQ(log.result, 17);
    EXPECT_EQ(NB_destroy(&ticket), 0);
}

TEST(Tickets, CancelEndsTheCallWithCanceled)
{
    ConcordNBTicket ticket{};
    GatedCall call;
    call.ticket = &ticket;
    ASSERT_EQ(NB_spawn(GatedCall::Run, &call, &ticket), 0);
    call.WaitUntilStarted();
    // The call is not released in this test, so Run can end only by noticing the cancel at its
    // next poll and returning -103.
    EXPECT_EQ(NB_cancel(&ticket), 0);
    ASSERT_EQ(NB_block(&ticket), 0);
    int32_t result = 0;
    ASSERT_EQ(NB_checkTicket(&ticket, nullptr, nullptr, &result), 0);
    EXPECT_EQ(result, -103);
    // The call is already over here; the combined function must still succeed and leave core at
    // -1, the mark of a destroyed ticket.
    EXPECT_EQ(NB_cancel_block_destroy(&ticket), 0);
    EXPECT_EQ(ticket.core, -1);
}

// Polls until the runtime has let the ticket go, for at most a few seconds.
bool IsReleasedSoon(ConcordNBTicket& ticket)
{
    for (int i = 0; i < 5000; ++i) {
        // Only the return code counts, so no outputs are asked for: 0 means the ticket is still
        // known, -1 that it is gone.
        if (NB_checkTicket(&ticket, nullptr, nullptr, nullptr) == -1)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST(Tickets, AnAbandonedTicketIsReleasedWhenItsCallEnds)
{
    ConcordNBTicket running{};
    GatedCall call;
    call.ticket = &running;
    ASSERT_EQ(NB_spawn(GatedCall::Run, &call, &running), 0);
    call.WaitUntilStarted();
    ASSERT_EQ(NB_abandon(&running), 0);
    int32_t result = 0;
    EXPECT_EQ(NB_checkTicket(&running, nullptr, nullptr, &result), 0) << "the call goes on";
    EXPECT_EQ(result, -101);
    call.Release();
    // Release only lets Run return; the ticket goes some time after that, on another thread, hence
    // polling instead of a single check.
    EXPECT_TRUE(IsReleasedSoon(running));

    ConcordNBTicket ended{};
    GatedCall endedCall;
    endedCall.Release();
    ASSERT_EQ(NB_spawn(GatedCall::Run, &endedCall, &ended), 0);
    ASSERT_EQ(NB_block(&ended), 0);
    ASSERT_EQ(NB_abandon(&ended), 0);
    // No polling here: NB_block has seen the call end, so NB_abandon has nothing left to wait for
    // and the very next check must fail.
    EXPECT_EQ(NB_checkTicket(&ended, nullptr, nullptr, nullptr), -1) << "released at once";
}

TEST(Tickets, DestroyTwiceGivesMinusOneAndChangesNothing)
{
    ConcordNBTicket ticket{};
    GatedCall call;
    call.ticket = &ticket;
    call.Release();
    ASSERT_EQ(NB_spawn(GatedCall::Run, &call, &ticket), 0);
    // Destroyed without a preceding NB_block; the call was released before the spawn, so it can
    // end by itself.
    EXPECT_EQ(NB_destroy(&ticket), 0);
    EXPECT_EQ(ticket.core, -1);
    EXPECT_EQ(NB_destroy(&ticket), -1);
    EXPECT_EQ(ticket.core, -1);
    EXPECT_EQ(NB_checkTicket(&ticket, nullptr, nullptr, nullptr), -1);
    // Takes core from -1 back to 0, the value it has in a fresh ticket{}.
    EXPECT_EQ(NB_zero(&ticket), 0);
    EXPECT_EQ(ticket.core, 0);
}

TEST(Tickets, InvalidTicketsAreRefused)
{
    ConcordNBTicket fresh{};
    EXPECT_EQ(NB_cancel(&fresh), -1) << "nothing runs on a fresh ticket";
    EXPECT_EQ(NB_block(nullptr), -1);
    EXPECT_EQ(NB_abandon(nullptr), -1);
    EXPECT_EQ(NB_registerCallback(nullptr, nullptr, CallbackLog::Ended), -1);
}

TEST(Tickets, ACallOnADedicatedThreadCannotBeCancelledButIsStillDestroyed)
{
    ConcordServerHandle handle{};
    handle.self = &handle;
    handle.dedicatedThread = 1;
    ConcordNBTicket ticket{};
    GatedCall call;
    call.ticket = &ticket;
    ASSERT_EQ(NB_spawn(GatedCall::Run, &call, &ticket), 0);
    // The ticket is tied to the handle by hand, with no connection made. The handle's
    // dedicatedThread of 1 is what turns the result of the cancel from 0 into -6.
    ticket.serverHandle = &handle;
    EXPECT_EQ(NB_cancel(&ticket), -6);
    // Needed before the destroy: the cancel was refused, so without the release Run could go on
    // waiting and the blocking destroy with it.
    call.Release();
    EXPECT_EQ(NB_cancel_block_destroy(&ticket), 0);
    EXPECT_EQ(ticket.serverHandle, nullptr);
}

// The minimum step, the user data and the callback reach the runtime in its own order: a
// report smaller than the step is skipped, and the callback sees its user data.
TEST(Tickets, ProgressCallbackArgumentsArriveInTheRuntimesOrder)
{
    struct ProgressLog
    {
        std::mutex mutex;
        std::vector<std::pair<float, int32_t>> reports; // guarded by mutex
        static void Seen(void* userData, float percent, int32_t count)
        {
            auto* log = static_cast<ProgressLog*>(userData);
            std::lock_guard<std::mutex> lock(log->mutex);
            log->reports.emplace_back(percent, count);
        }
    } log;
    ConcordNBTicket ticket{};
    GatedCall call;
    call.ticket = &ticket;
    ASSERT_EQ(NB_spawn(GatedCall::Run, &call, &ticket), 0);
    call.WaitUntilStarted();
    // Run's own 50 must be in before the callback is registered, or it could land among the logged
    // reports and shift their counts.
    ASSERT_EQ(NB_waitForProgress(&ticket, 0.0f, 0), 0) << "the call's own report of 50";
    ASSERT_EQ(NB_registerProgressCallback(&ticket, 10.0f, 0, &log, ProgressLog::Seen), 0);
    nb_update_progress(&ticket, 60.0f, 1);
    nb_update_progress(&ticket, 65.0f, 1); // less than the step of 10 since the last report
    nb_update_progress(&ticket, 75.0f, 1);
    {
        std::lock_guard<std::mutex> lock(log.mutex);
        // Each report adds 1 to the count, even when the callback is skipped: 50 makes 1, 60 makes
        // 2, 65 makes 3, 75 makes 4. The step is measured from the last report passed on: 65 is
        // only 5 past 60 and is dropped, 75 is 15 past it.
        const std::vector<std::pair<float, int32_t>> expected = {{60.0f, 2}, {75.0f, 4}};
        EXPECT_EQ(log.reports, expected);
    }
    call.Release();
    EXPECT_EQ(NB_destroy(&ticket), 0);
}

TEST(Tickets, ABlockingCallRunsOnALocalTicketAndReturnsTheResult)
{
    GatedCall call;
    call.Release();
    // With a null ticket NB_spawn returns what Run returned instead of 0. The release has to come
    // first, as this thread is held until the call ends.
    EXPECT_EQ(NB_spawn(GatedCall::Run, &call, nullptr), 17);
}

TEST(Tickets, AUsedTicketMustBeDestroyedBeforeReuse)
{
    ConcordNBTicket ticket{};
    GatedCall call;
    call.ticket = &ticket;
    call.Release();
    ASSERT_EQ(NB_spawn(GatedCall::Run, &call, &ticket), 0);
    // The first call may be running or finished at this point; the ticket is refused with -61
    // either way, until NB_destroy has freed it.
    EXPECT_EQ(NB_spawn(GatedCall::Run, &call, &ticket), -61);
    EXPECT_EQ(NB_destroy(&ticket), 0);
}

// A ticket thread whose call has ended sleeps until the next call comes: looking for one in a
// loop that yields would hand a busy machine's processor away a time slice at a time.
TEST(Tickets, AnIdleTicketThreadSleepsWithoutYielding)
{
    struct Recorder
    {
        static int32_t Run(void* argument)
        {
            // Watching starts on the ticket thread itself and before its id is stored, so once the
            // test sees an id, later yields of that thread are being counted.
            YieldWatch::WatchThisThread();
            static_cast<std::atomic<pid_t>*>(argument)->store(YieldWatch::ThisThread());
            return 0;
        }
    };
    ConcordNBTicket ticket{};
    std::atomic<pid_t> worker{0};
    ASSERT_EQ(NB_spawn(Recorder::Run, &worker, &ticket), 0);
    // Not waited for with NB_block, which would run the call on this thread.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (worker == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_NE(worker, 0) << "no ticket thread ran the call";
    // The count is read only after the thread has gone to sleep, so it covers the stretch between
    // the end of the call and the sleep, where a yielding loop would show.
    EXPECT_TRUE(YieldWatch::WaitUntilAsleep(worker, std::chrono::seconds(10)));
    EXPECT_EQ(YieldWatch::Yields(), 0);
    EXPECT_EQ(NB_destroy(&ticket), 0);
}

} // namespace
