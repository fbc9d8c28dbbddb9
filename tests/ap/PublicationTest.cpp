// Subscriptions and the delivery of update events on threads of their own.
#include "gateway/ApResultCodes.h"
#include "ApplicationProcessorTestAccess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace quarn_ap_internal_framework;
using std::chrono::milliseconds;
using Types = std::vector<enumSubscription>;

// An upper limit, not a delay: the waits return as soon as their condition holds, so only a
// failing run spends the full time.
constexpr auto Patience = std::chrono::seconds(10);

// What a subscriber received, recorded from the delivery threads.
class Inbox
{
public:
    // The callback captures this inbox, so the inbox must outlive every delivery; the tests
    // declare it before the processor, which is then destroyed first. Subject and thread are
    // stored under one lock, so equal indexes in the two lists belong to the same event.
    SubscriberCallback Callback()
    {
        return [this](CEvent& event) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_subjects.push_back(event.GetSubjectID());
            m_threads.push_back(std::this_thread::get_id());
            m_changed.notify_all();
        };
    }
    // Waits until `count` events have arrived; answers their subjects.
    std::vector<std::wstring> WaitFor(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The result of the wait is ignored: on a timeout the caller gets what has arrived and its
        // own comparison fails. A count of 0 is met at once and gives a snapshot.
        m_changed.wait_for(lock, Patience, [&] { return m_subjects.size() >= count; });
        return m_subjects;
    }
    // Does not wait, so call it after WaitFor has seen the events.
    std::vector<std::thread::id> Threads()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_threads;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::wstring> m_subjects;
    std::vector<std::thread::id> m_threads;
};

CEvent MakeEvent(enumSubscription type, const wchar_t* subject)
{
    CEvent event;
    event.SetType(type);
    event.SetSourceID(L"server");
    event.SetSubjectID(subject);
    event.SetSpecificEventType(-1);
    return event;
}

// Ids run across all types, not per publisher, and are not reused: after 1 to 3 are gone, the next
// subscriber gets 4.
TEST(Subscriptions, ShareOnePublisherPerTypeWithConsecutiveIds)
{
    const SubscriberCallback callback = [](CEvent&) {};
    CApplicationProcessor processor;
    EXPECT_EQ(processor.UnSubscribe(1), kApSubscriptionNotSupported) << "no publisher at all";
    // The null callback is refused before a publisher is made or an id is used up, so the next
    // subscription still gets 1.
    EXPECT_EQ(processor.Subscribe(kSubscriptionJobs, nullptr), kApNullParameter);
    EXPECT_TRUE(CApplicationProcessorTestAccess::PublisherTypes(processor).empty());

    EXPECT_EQ(processor.Subscribe(kSubscriptionJobs, &callback), 1);
    EXPECT_EQ(processor.Subscribe(kSubscriptionJobs, &callback), 2);
    EXPECT_EQ(processor.Subscribe(kSubscriptionLog, &callback), 3);
    EXPECT_EQ(CApplicationProcessorTestAccess::PublisherTypes(processor),
              (Types{kSubscriptionJobs, kSubscriptionLog}));

    // With publishers present, an unknown id gives a different code from the one returned above
    // when there is no publisher.
    EXPECT_EQ(processor.UnSubscribe(7), kApSubscriberNotFound);
    EXPECT_EQ(processor.UnSubscribe(3), kApOk) << "a later publisher's subscriber is found too";
    EXPECT_EQ(processor.UnSubscribe(1), kApOk);
    EXPECT_EQ(processor.UnSubscribe(2), kApOk);
    // A publisher goes with its last subscriber. The list follows the order of creation, so
    // subscribing to the log first below puts it ahead of the jobs.
    EXPECT_TRUE(CApplicationProcessorTestAccess::PublisherTypes(processor).empty());
    EXPECT_EQ(processor.Subscribe(kSubscriptionLog, &callback), 4);
    EXPECT_EQ(processor.Subscribe(kSubscriptionJobs, &callback), 5);
    EXPECT_EQ(CApplicationProcessorTestAccess::PublisherTypes(processor),
              (Types{kSubscriptionLog, kSubscriptionJobs}));
}

TEST(Publication, ReachesTheSubscribersOfTheExactTypeOnAnotherThread)
{
    Inbox jobs;
    Inbox active;
    const SubscriberCallback jobsCallback = jobs.Callback();
    const SubscriberCallback activeCallback = active.Callback();
    CApplicationProcessor processor;
    processor.Subscribe(kSubscriptionJobs, &jobsCallback);
    processor.Subscribe(kSubscriptionJobsActive, &activeCallback);
    EXPECT_EQ(processor.PublishUpdate(MakeEvent(kSubscriptionJobs, L"15")), kApOk);
    EXPECT_EQ(processor.PublishUpdate(MakeEvent(kSubscriptionJobsActive, L"1")), kApOk);
    // Publishing a type nobody subscribed to is not an error; the event is simply dropped.
    EXPECT_EQ(processor.PublishUpdate(MakeEvent(kSubscriptionLog, L"no publisher")), kApOk);
    EXPECT_EQ(jobs.WaitFor(1), std::vector<std::wstring>{L"15"});
    EXPECT_EQ(active.WaitFor(1), std::vector<std::wstring>{L"1"});
    // Callbacks run on a delivery thread, so whatever they share with the publishing code needs a
    // lock or an atomic.
    EXPECT_NE(jobs.Threads().front(), std::this_thread::get_id());
    processor.UnSubscribe(1);
    processor.UnSubscribe(2);
}

TEST(Publication, AThrowingCallbackStopsOnlyItsOwnDelivery)
{
    Inbox inbox;
    // A delivery carries one event to the subscribers in turn. This one subscribed first, so its
    // exception on "first" also keeps that event from the recording subscriber behind it, while
    // "second" is a delivery of its own and arrives.
    const SubscriberCallback throwing = [](CEvent& event) {
        if (event.GetSubjectID() == L"first")
            throw std::runtime_error("subscriber failed");
    };
    const SubscriberCallback recording = inbox.Callback();
    CApplicationProcessor processor;
    processor.Subscribe(kSubscriptionJobs, &throwing);
    processor.Subscribe(kSubscriptionJobs, &recording);
    processor.PublishUpdate(MakeEvent(kSubscriptionJobs, L"first"));
    processor.PublishUpdate(MakeEvent(kSubscriptionJobs, L"second"));
    EXPECT_EQ(inbox.WaitFor(1), std::vector<std::wstring>{L"second"});
    processor.UnSubscribe(1);
    processor.UnSubscribe(2);
    EXPECT_EQ(inbox.WaitFor(0), std::vector<std::wstring>{L"second"}) << "nothing more arrived";
}

// A callback held inside a delivery until the test lets it go.
struct Gate
{
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;  // guarded by mutex
    bool open = false;     // guarded by mutex

    // Reports that it was entered, then blocks with no time limit, so a test must call Open before
    // it waits for the delivery to end. Waiting releases the mutex, which lets WaitUntilEntered
    // and Open take it meanwhile.
    SubscriberCallback Callback()
    {
        return [this](CEvent&) {
            std::unique_lock<std::mutex> lock(mutex);
            entered = true;
            changed.notify_all();
            changed.wait(lock, [this] { return open; });
        };
    }
    void WaitUntilEntered()
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_for(lock, Patience, [this] { return entered; });
    }
    // The gate stays open, so a later delivery would pass straight through.
    void Open()
    {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        changed.notify_all();
    }
};

TEST(Publication, UnsubscribingWaitsForTheDeliveriesThatHoldTheCallback)
{
    Gate gate;
    const SubscriberCallback callback = gate.Callback();
    CApplicationProcessor processor;
    const int32_t id = processor.Subscribe(kSubscriptionJobs, &callback);
    processor.PublishUpdate(MakeEvent(kSubscriptionJobs, L"7"));
    gate.WaitUntilEntered();
    std::atomic<bool> unsubscribed{false};
    // UnSubscribe is expected to block, so it runs on its own thread and leaves this one free to
    // open the gate.
    std::thread caller([&] {
        EXPECT_EQ(processor.UnSubscribe(id), kApOk);
        unsubscribed = true;
    });
    // Gives an UnSubscribe that returns too early time to show itself. A slow machine cannot fail
    // the check falsely, since a caller that has not run yet also leaves the flag false.
    std::this_thread::sleep_for(milliseconds(150));
    EXPECT_FALSE(unsubscribed) << "the callback is still running";
    gate.Open();
    caller.join();
    EXPECT_TRUE(unsubscribed);
}

// Unsubscribing waits for running deliveries, but here the caller is inside one, so waiting for
// its own delivery would never end.
TEST(Publication, ACallbackMayUnsubscribeItself)
{
    CApplicationProcessor processor;
    std::atomic<int32_t> result{1};
    std::atomic<bool> done{false};
    int32_t id = 0;
    const SubscriberCallback callback = [&](CEvent&) {
        result = processor.UnSubscribe(id);
        // Set after the result, so once the polling loop sees done, the result is final.
        done = true;
    };
    // The id must be stored before the event is published, because the callback reads it from the
    // delivery thread.
    id = processor.Subscribe(kSubscriptionJobs, &callback);
    processor.PublishUpdate(MakeEvent(kSubscriptionJobs, L"7"));
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (!done && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(5));
    EXPECT_TRUE(done);
    EXPECT_EQ(result, kApOk);
}

TEST(Publication, TheGatewayEndsOnlyAfterItsDeliveries)
{
    // A delivery not yet begun when the gateway ends is dropped; one under way is waited for.
    std::promise<void> begun;
    std::atomic<bool> finished{false};
    const SubscriberCallback slow = [&begun, &finished](CEvent&) {
        // A promise can be set only once, so this test publishes a single event.
        begun.set_value();
        std::this_thread::sleep_for(milliseconds(200)); // still running as the gateway ends
        finished = true;
    };
    {
        CApplicationProcessor processor;
        processor.Subscribe(kSubscriptionScan, &slow);
        processor.PublishUpdate(MakeEvent(kSubscriptionScan, L"1"));
        // Without this wait the processor might end before the delivery began and drop it, leaving
        // finished false.
        begun.get_future().wait();
    }
    // There is no wait here on purpose: leaving the scope must already have waited for the
    // callback.
    EXPECT_TRUE(finished);
}

// Publishers on eight threads while subscribers come and go: clean under ThreadSanitizer.
TEST(Publication, PublishingAndSubscribingFromManyThreads)
{
    std::atomic<int> received{0};
    // Deliveries may overlap, so the counter is atomic. Its total is not checked, since it depends
    // on which events find a subscriber.
    const SubscriberCallback counting = [&received](CEvent&) { ++received; };
    CApplicationProcessor processor;
    std::atomic<bool> stop{false};
    // Each round adds a subscriber for about a millisecond and removes it, so the jobs publisher
    // comes and goes while the eight threads publish 8 x 50 = 400 events.
    std::thread subscribing([&] {
        while (!stop) {
            const int32_t id = processor.Subscribe(kSubscriptionJobs, &counting);
            std::this_thread::sleep_for(milliseconds(1));
            processor.UnSubscribe(id);
        }
    });
    std::vector<std::thread> publishers;
    for (int i = 0; i < 8; ++i) {
        publishers.emplace_back([&processor] {
            for (int j = 0; j < 50; ++j)
                processor.PublishUpdate(MakeEvent(kSubscriptionJobs, L"job"));
        });
    }
    for (std::thread& publisher : publishers)
        publisher.join();
    // Stopping only after the publishers have joined keeps subscribers changing until the last
    // event. The loop tests the flag between full rounds, so its last subscriber is removed and no
    // publisher remains.
    stop = true;
    subscribing.join();
    EXPECT_TRUE(CApplicationProcessorTestAccess::PublisherTypes(processor).empty());
}

} // namespace
