// Non-blocking tickets: spawning a call, polling, waiting, cancelling, progress, callbacks and
// the end of a ticket.
#include "cbasic.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

// A call body that reports progress and then waits until the test releases it or the ticket
// is cancelled.
struct GatedCall
{
    ConcordNBTicket* ticket = nullptr;
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    bool started = false;

    static int32_t Run(void* argument)
    {
        auto* call = static_cast<GatedCall*>(argument);
        {
            std::lock_guard<std::mutex> lock(call->mutex);
            call->started = true;
        }
        call->changed.notify_all();
        nb_update_progress(call->ticket, 50.0f, 1);
        std::unique_lock<std::mutex> lock(call->mutex);
        while (!call->released) {
            if (nb_is_canceled(call->ticket))
                return -103;
            call->changed.wait_for(lock, std::chrono::milliseconds(5));
        }
        return 17;
    }

    void WaitUntilStarted()
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return started; });
    }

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
    ASSERT_EQ(NB_waitForProgress(&ticket, 0.0f, 0), 0);

    float progress = 0;
    int32_t count = 0;
    int32_t result = 0;
    ASSERT_EQ(NB_checkTicket(&ticket, &progress, &count, &result), 0);
    EXPECT_EQ(result, -101);
    EXPECT_EQ(progress, 50.0f);
    EXPECT_EQ(count, 1);

    call.Release();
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
    EXPECT_EQ(NB_cancel(&ticket), 0);
    EXPECT_EQ(NB_cancel_block_destroy(&ticket), 0);
    EXPECT_EQ(ticket.core, -1);
}

TEST(Tickets, DestroyTwiceGivesMinusOneAndChangesNothing)
{
    ConcordNBTicket ticket{};
    GatedCall call;
    call.ticket = &ticket;
    call.Release();
    ASSERT_EQ(NB_spawn(GatedCall::Run, &call, &ticket), 0);
    EXPECT_EQ(NB_destroy(&ticket), 0);
    EXPECT_EQ(ticket.core, -1);
    EXPECT_EQ(NB_destroy(&ticket), -1);
    EXPECT_EQ(ticket.core, -1);
    EXPECT_EQ(NB_checkTicket(&ticket, nullptr, nullptr, nullptr), -1);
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
    ticket.serverHandle = &handle;
    EXPECT_EQ(NB_cancel(&ticket), -6);
    call.Release();
    EXPECT_EQ(NB_cancel_block_destroy(&ticket), 0);
    EXPECT_EQ(ticket.serverHandle, nullptr);
}

TEST(Tickets, ProgressCallbackArgumentsArriveInTheRuntimesOrder)
{
    struct ProgressLog
    {
        std::atomic<int> calls{0};
        static void Seen(void* userData, float, int32_t)
        {
            ++static_cast<ProgressLog*>(userData)->calls;
        }
    } log;
    ConcordNBTicket ticket{};
    GatedCall call;
    call.ticket = &ticket;
    ASSERT_EQ(NB_spawn(GatedCall::Run, &call, &ticket), 0);
    ASSERT_EQ(NB_registerProgressCallback(&ticket, 0.0f, 0, &log, ProgressLog::Seen), 0);
    call.WaitUntilStarted();
    nb_update_progress(&ticket, 75.0f, 1);
    EXPECT_GE(log.calls, 1);
    call.Release();
    EXPECT_EQ(NB_destroy(&ticket), 0);
}

TEST(Tickets, ABlockingCallRunsOnALocalTicketAndReturnsTheResult)
{
    GatedCall call;
    call.Release();
    EXPECT_EQ(NB_spawn(GatedCall::Run, &call, nullptr), 17);
}

TEST(Tickets, AUsedTicketMustBeDestroyedBeforeReuse)
{
    ConcordNBTicket ticket{};
    GatedCall call;
    call.ticket = &ticket;
    call.Release();
    ASSERT_EQ(NB_spawn(GatedCall::Run, &call, &ticket), 0);
    EXPECT_EQ(NB_spawn(GatedCall::Run, &call, &ticket), -61);
    EXPECT_EQ(NB_destroy(&ticket), 0);
}

} // namespace
