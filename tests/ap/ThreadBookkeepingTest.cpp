// The count of running framework threads, the exit signal and the wait for the threads' end.
#include "processing/CMgrAPThreads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using quarn_ap_internal_framework::CMgrAPThreads;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Exercises the thread count, the wait for it to reach zero and the exit signal, each on a
// CMgrAPThreads of the test's own. The count is kept by explicit increase and decrease calls, so a
// test can count a thread that doesn't exist. The timing limits are wide, to tell an early end
// from a timeout without depending on exact scheduling.
TEST(ThreadBookkeeping, CountsThreadsInAndOutFromManyThreads)
{
    CMgrAPThreads threads;
    std::vector<std::thread> workers;
    for (int i = 0; i < 8; ++i) {
        workers.emplace_back([&threads] {
            for (int j = 0; j < 1000; ++j) {
                threads.IncreaseThreadCounter();
                threads.DecreaseThreadCounter();
            }
            // One increase per worker is left unmatched, so 8 must remain after 8000 balanced
            // pairs; a lost update would show as another number.
            threads.IncreaseThreadCounter();
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(threads.GetThreadCount(), 8);
    EXPECT_FALSE(threads.IsExiting());
    threads.SetExitSingnal();
    EXPECT_TRUE(threads.IsExiting());
}

TEST(ThreadBookkeeping, WaitEndsWithTheLastThreadOrAfter3Seconds)
{
    struct Case
    {
        const char* name;
        int countedThreads;
        milliseconds endAfter;  // when the counted thread ends; 0: never
        milliseconds atLeast;
        milliseconds below;
    };
    // The 2500 ms limit lies below the 3 second cap, so the second case passes only if the
    // decrease itself ended the wait.
    const Case cases[] = {
        {"no thread", 0, milliseconds(0), milliseconds(0), milliseconds(1000)},
        {"a thread ending", 1, milliseconds(300), milliseconds(300), milliseconds(2500)},
        {"a thread that never ends", 1, milliseconds(0), milliseconds(3000), milliseconds(6000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMgrAPThreads threads;
        for (int i = 0; i < c.countedThreads; ++i)
            threads.IncreaseThreadCounter();
        // Taken before the thread starts its sleep, so the wait is never measured short.
        const auto start = Clock::now();
        std::thread ending;
        if (c.endAfter.count() > 0) {
            // Capturing by reference is fine because the thread is joined before the iteration,
            // and with it the counter, ends.
            ending = std::thread([&threads, &c] {
                std::this_thread::sleep_for(c.endAfter);
                threads.DecreaseThreadCounter();
            });
        }
        threads.WaitForThreadsToExit();
        const auto waited = Clock::now() - start;
        EXPECT_GE(waited, c.atLeast);
        EXPECT_LT(waited, c.below);
        // Cases without an ending thread leave the object empty, and joining that would throw.
        if (ending.joinable())
            ending.join();
    }
}

TEST(ThreadBookkeeping, TheExitSignalEndsAWaitForIt)
{
    CMgrAPThreads threads;
    EXPECT_FALSE(threads.WaitForExitSignal(milliseconds(0)));
    // The signal may come before or during the wait, and both must succeed. With an hour's limit,
    // a missed wake-up shows as a hang.
    std::thread waiter([&threads] { EXPECT_TRUE(threads.WaitForExitSignal(std::chrono::hours(1))); });
    threads.SetExitSingnal();
    waiter.join();
    EXPECT_TRUE(threads.WaitForExitSignal(milliseconds(0))) << "a set signal stays set";
}

} // namespace
