// The wake-up signal the request road sleeps on: a wait ends with a Notify after the count was
// read, whether the Notify comes while the waiter still looks or once it sleeps, and only then;
// a Mark wakes only a wait for every raise; a waiter sleeps without giving its processor away.
#include "processing/CWakeSignal.h"

#include "Patience.h"
#include "YieldWatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using quarn_ap_internal_framework::CWakeSignal;
using std::chrono::milliseconds;

TEST(WakeSignal, ANotifyAfterTheCountWasReadEndsTheWait)
{
    struct Case
    {
        const char* name;
        milliseconds notifyAfter; // how long the notifier lets the waiter wait first
    };
    // The delay only moves the Notify from the waiter's first looks to its sleep; the wait ends
    // on the Notify either way, and an hour's limit never comes.
    const Case cases[] = {{"at once", milliseconds(0)}, {"while it sleeps", milliseconds(20)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWakeSignal signal;
        const uint64_t seen = signal.Count();
        std::thread notifier([&signal, &c] {
            std::this_thread::sleep_for(c.notifyAfter);
            signal.Notify();
        });
        EXPECT_TRUE(signal.WaitFor(seen, std::chrono::hours(1)));
        notifier.join();
        EXPECT_EQ(signal.Count(), seen + 1);
    }
}

TEST(WakeSignal, ANotifyBeforeTheCountWasReadIsNoWakeUp)
{
    CWakeSignal signal;
    signal.Notify();
    const uint64_t seen = signal.Count();
    EXPECT_FALSE(signal.WaitFor(seen, milliseconds(1)));
    EXPECT_TRUE(signal.WaitFor(seen - 1, milliseconds(0))) << "an older count sees the Notify";
}

// On a busy machine each yield hands the processor to another process for a whole time slice,
// so a wait that looks and yields in a loop costs far more than the wake-up it hoped to save.
TEST(WakeSignal, AWaiterSleepsWithoutYielding)
{
    CWakeSignal signal;
    const uint64_t seen = signal.Count();
    std::atomic<pid_t> waiter{0};
    std::atomic<bool> notified{false};
    std::thread waiting([&] {
        YieldWatch::WatchThisThread();
        waiter = YieldWatch::ThisThread();
        notified = signal.WaitFor(seen, std::chrono::hours(1));
    });
    while (waiter == 0)
        std::this_thread::yield();
    const bool asleep = YieldWatch::WaitUntilAsleep(waiter, Patience);
    signal.Notify();
    waiting.join();
    EXPECT_TRUE(asleep);
    EXPECT_TRUE(notified);
    EXPECT_EQ(YieldWatch::Yields(), 0);
}

// A Mark raises the count for every waiter but wakes only a wait for every raise; an ordinary
// wait sleeps on until a Notify (or its limit), then sees the Mark too.
TEST(WakeSignal, AMarkWakesOnlyAWaitForEveryRaise)
{
    CWakeSignal signal;
    const uint64_t seen = signal.Count();
    std::atomic<pid_t> ordinary{0};
    std::atomic<pid_t> everyRaise{0};
    std::atomic<bool> ordinaryDone{false};
    std::atomic<bool> everyRaiseDone{false};
    std::thread waitingForNotify([&] {
        ordinary = YieldWatch::ThisThread();
        EXPECT_TRUE(signal.WaitFor(seen, std::chrono::hours(1)));
        ordinaryDone = true;
    });
    std::thread waitingForEveryRaise([&] {
        everyRaise = YieldWatch::ThisThread();
        EXPECT_TRUE(signal.WaitForEveryRaiseUntil(
            seen, std::chrono::steady_clock::now() + std::chrono::hours(1)));
        everyRaiseDone = true;
    });
    while (ordinary == 0 || everyRaise == 0)
        std::this_thread::yield();
    ASSERT_TRUE(YieldWatch::WaitUntilAsleep(ordinary, Patience));
    ASSERT_TRUE(YieldWatch::WaitUntilAsleep(everyRaise, Patience));
    signal.Mark();
    waitingForEveryRaise.join();
    EXPECT_TRUE(everyRaiseDone);
    EXPECT_TRUE(YieldWatch::WaitUntilAsleep(ordinary, Patience));
    EXPECT_FALSE(ordinaryDone) << "a Mark woke an ordinary wait";
    signal.Notify();
    waitingForNotify.join();
    EXPECT_TRUE(ordinaryDone);
    EXPECT_EQ(signal.Count(), seen + 2);
}

} // namespace
