// The singleton holder: one object under racing first uses, phoenix re-creation and the one
// exit-time destruction; the framework's subscription singletons end with the gateway.
#include "gateway/SingletonHolderMod.h"

#include "gateway/CApplicationProcessor.h"
#include "events/CSubscriptionProcessing.h"
#include "events/CSubscriptionSpooling.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using quarn_ap_internal_framework::CApplicationProcessor;
using quarn_ap_internal_framework::CSubscriptionProcessing;
using quarn_ap_internal_framework::CSubscriptionSpooling;
using quarn_ap_internal_framework::PhoenixSingleton;
using quarn_ap_internal_framework::SingletonHolderMod;

// Counts the exit registrations instead of making them.
struct CountingLifetime
{
    // One counter serves the holders of all these tests, so tests compare differences and not the
    // total.
    static inline int scheduled = 0;
    // The handler is dropped, so nothing is destroyed at exit. A test using this policy has to
    // call DestroySingleton itself.
    static void ScheduleDestruction(void (*)()) { ++scheduled; }
};

// Each test holds a class of its own, so no holder carries state from another test.
template <int Tag> struct Counted
{
    static inline std::atomic<int> constructed{0};
    static inline std::atomic<int> destroyed{0};
    Counted()
    {
        // Counted before the sleep, so a second construction would show even while the first is
        // still in progress.
        ++constructed;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // widen the race
    }
    ~Counted() { ++destroyed; }
};

TEST(SingletonHolder, RacingFirstUsesConstructOnce)
{
    using Object = Counted<1>;
    using Holder = SingletonHolderMod<Object, CountingLifetime>;
    std::atomic<bool> go{false};
    Object* seen[2] = {};
    std::thread first([&] {
        // Both threads spin until go is set, which makes their first calls to GetInstance fall
        // close together.
        while (!go) {}
        seen[0] = Holder::GetInstance();
    });
    std::thread second([&] {
        while (!go) {}
        seen[1] = Holder::GetInstance();
    });
    go = true;
    first.join();
    second.join();
    EXPECT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(Object::constructed, 1);
    Holder::DestroySingleton();
}

TEST(SingletonHolder, DestroysOnceAndComesBackWithoutASecondExitHandler)
{
    using Object = Counted<2>;
    using Holder = SingletonHolderMod<Object, CountingLifetime>;
    const int scheduledBefore = CountingLifetime::scheduled;
    Object* first = Holder::GetInstance();
    EXPECT_EQ(Holder::GetInstance(), first);
    Holder::DestroySingleton();
    // The holder is already empty, so this call must not run the destructor again: destroyed stays
    // at 1.
    Holder::DestroySingleton();
    EXPECT_EQ(Object::destroyed, 1);
    EXPECT_NE(Holder::GetInstance(), nullptr);
    EXPECT_EQ(Object::constructed, 2);
    // The second object is built without a new registration; the one made for the first object
    // still stands.
    EXPECT_EQ(CountingLifetime::scheduled - scheduledBefore, 1);
    Holder::DestroySingleton();
    EXPECT_EQ(Object::destroyed, 2);
}

TEST(SingletonHolder, DestroyingAnEmptyHolderOnlyMarksIt)
{
    using Object = Counted<3>;
    using Holder = SingletonHolderMod<Object, CountingLifetime>;
    const int scheduledBefore = CountingLifetime::scheduled;
    // Destroying before first use neither builds an object nor blocks a later one. The GetInstance
    // that follows still constructs and registers once, as no registration had been made before.
    Holder::DestroySingleton();
    EXPECT_EQ(Object::destroyed, 0);
    Holder::GetInstance();
    EXPECT_EQ(Object::constructed, 1);
    EXPECT_EQ(CountingLifetime::scheduled - scheduledBefore, 1) << "destroyed at exit all the same";
    Holder::DestroySingleton();
}

TEST(FrameworkSingletons, TheGatewayEndsBothSubscriptionsAndMakesNone)
{
    using Processing = SingletonHolderMod<CSubscriptionProcessing>;
    using Spooling = SingletonHolderMod<CSubscriptionSpooling>;
    for (const bool made : {true, false}) {
        SCOPED_TRACE(made ? "made before" : "never made");
        if (made) {
            Processing::GetInstance();
            Spooling::GetInstance();
        }
        { CApplicationProcessor gateway; }
        // The gateway's block has ended, so its destructor has run. In the first round it must
        // destroy both objects; in the second, a destructor that fetched them through GetInstance
        // would leave new ones behind.
        EXPECT_FALSE(Processing::HasInstance());
        EXPECT_FALSE(Spooling::HasInstance());
    }
}

struct ReportsAtExit
{
    static inline int destroyed = 0;
    // The report goes to stderr because that is the stream a death test matches against.
    ~ReportsAtExit() { std::fprintf(stderr, "destroyed %d\n", ++destroyed); }
};

// The statement runs in a child process. The first DestroySingleton prints 1, the second finds
// nothing, GetInstance builds a new object, and std::exit destroys that one and prints 2. The
// anchored pattern rejects any further line.
TEST(SingletonHolderDeathTest, ExitDestroysTheRecreatedObjectOnce)
{
    using Holder = SingletonHolderMod<ReportsAtExit, PhoenixSingleton>;
    EXPECT_EXIT(
        {
            Holder::GetInstance();
            Holder::DestroySingleton();
            Holder::DestroySingleton();
            Holder::GetInstance();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^destroyed 1\ndestroyed 2\n$");
}

} // namespace
