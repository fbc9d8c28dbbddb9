// The wake-up signal the request road sleeps on: a wait ends with a Notify after the count was
// read, whether the Notify comes while the waiter still looks or once it sleeps, and only then.
#include "processing/CWakeSignal.h"

#include <gtest/gtest.h>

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

} // namespace
