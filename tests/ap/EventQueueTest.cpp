// Update events on their way to the subscribers: the gate of the gateway, the queue that keeps
// one event per type, source and subject, and the update thread that publishes it.
#include "gateway/ApResultCodes.h"
#include "ApplicationProcessorTestAccess.h"
#include "Patience.h"
#include "events/CEventQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace quarn_ap_internal_framework;
using Access = CApplicationProcessorTestAccess;
using std::chrono::milliseconds;

// One event to queue. `specific` is both the event's specific type and the number of updates it
// carries, which lets a received event be traced back to the one that was sent.
struct Sent
{
    enumSubscription type;
    const wchar_t* source;
    const wchar_t* subject;
    int32_t specific;
};

// Holds copies of the strings, because the callback gets a reference to the event and the
// comparison happens later on the test's thread.
struct Received
{
    std::wstring source;
    std::wstring subject;
    int32_t specific;
    std::size_t updates;
    bool operator==(const Received& other) const
    {
        return source == other.source && subject == other.subject &&
               specific == other.specific && updates == other.updates;
    }
};

// GoogleTest finds this by argument-dependent lookup and uses it to print mismatches instead of
// raw bytes.
void PrintTo(const Received& received, std::ostream* out)
{
    *out << testing::PrintToString(received.source) << '/'
         << testing::PrintToString(received.subject) << " specific " << received.specific
         << " with " << received.updates << " updates";
}

CEvent MakeEvent(const Sent& sent)
{
    CEvent event;
    event.SetType(sent.type);
    event.SetSourceID(sent.source);
    event.SetSubjectID(sent.subject);
    event.SetSpecificEventType(sent.specific);
    // Fills the indexes 0 to specific - 1, so specific 3 gives three updates and specific 0 gives
    // none.
    for (int32_t i = 0; i < sent.specific; ++i)
        event.UpdateKeyValueByIndex(static_cast<int16_t>(i), 0);
    return event;
}

// What one subscriber received, recorded from the delivery threads.
class Inbox
{
public:
    // The function captures this inbox by address, so the inbox has to outlive the subscription.
    // The tests declare it before the processor for that reason, as locals are destroyed in
    // reverse order.
    SubscriberCallback Callback()
    {
        return [this](CEvent& event) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_received.push_back({event.GetSourceID(), event.GetSubjectID(),
                                  event.GetSpecificEventType(), event.GetUpdateData().size()});
            m_changed.notify_all();
        };
    }
    // Waits until `count` events arrived (or a while for none) and answers all received.
    std::vector<Received> WaitFor(std::size_t count, milliseconds patience = Patience)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The outcome of the wait is ignored on purpose: after a timeout the caller gets whatever
        // has arrived, and its comparison then shows what is missing. Events that come after the
        // count is reached are not in the answer.
        m_changed.wait_for(lock, patience, [&] { return m_received.size() >= count; });
        return m_received;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Received> m_received;  // guarded by m_mutex
};

int32_t StartWithUpdateEvents(CApplicationProcessor& processor)
{
    stAppSettings settings;
    settings.m_nFlags = kAppFlagUpdateEvents;
    return processor.Initialize(kCommProtocolConcord, &settings);
}

// Deliveries run on threads of their own, so the order of arrival may differ from the order of
// publication; the published order is checked with one event per delivery thread at a time.
TEST(EventQueue, KeepsOneEventPerTypeSourceAndSubjectInArrivalOrder)
{
    constexpr auto Lost = kSubscriptionConnectionLost;
    struct Case
    {
        const char* name;
        std::vector<Sent> sent;
        std::vector<Received> published;
    };
    // In the first case all three events share type, source and subject, so the queue keeps the
    // one with specific 1 and its single update; the updates of the other two are not merged in.
    // In the last case the jobs event has an entry of its own, but the inbox subscribes to lost
    // connections only and never sees it.
    const Case cases[] = {
        {"three equal events: the first one wins",
         {{Lost, L"server", L"", 1}, {Lost, L"server", L"", 2}, {Lost, L"server", L"", 3}},
         {{L"server", L"", 1, 1}}},
        {"sources that differ in case",
         {{Lost, L"server", L"", 1}, {Lost, L"Server", L"", 2}},
         {{L"server", L"", 1, 1}, {L"Server", L"", 2, 2}}},
        {"subjects in arrival order",
         {{Lost, L"server", L"9", 1}, {Lost, L"server", L"3", 2}, {Lost, L"server", L"9", 3}},
         {{L"server", L"9", 1, 1}, {L"server", L"3", 2, 2}}},
        {"types", {{Lost, L"server", L"", 1}, {kSubscriptionJobs, L"server", L"", 2}},
         {{L"server", L"", 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Inbox inbox;
        const SubscriberCallback callback = inbox.Callback();
        CApplicationProcessor processor;
        processor.Subscribe(Lost, &callback);
        CEventQueue queue;
        // Add answers kApOk for a dropped duplicate too, so its result doesn't tell whether the
        // event was queued.
        for (const Sent& sent : c.sent)
            EXPECT_EQ(queue.Add(MakeEvent(sent)), kApOk);
        EXPECT_EQ(queue.Process(processor), kApOk);
        EXPECT_EQ(queue.Size(), 0u);
        std::vector<Received> received = inbox.WaitFor(c.published.size());
        // Sorting by specific takes the arrival order out of the comparison. It works because the
        // specifics within a case differ and the expected lists are in ascending order.
        std::sort(received.begin(), received.end(),
                  [](const Received& a, const Received& b) { return a.specific < b.specific; });
        EXPECT_EQ(received, c.published);
        // 1 stands for the ID of this processor's only subscription. A new processor is made for
        // each case, so the number stays the same.
        processor.UnSubscribe(1);
    }
}

TEST(EventQueue, AnEventOfATypeWithoutPublisherStartsNoDelivery)
{
    std::atomic<int> calls{0};
    const SubscriberCallback counting = [&calls](CEvent&) { ++calls; };
    CApplicationProcessor processor;
    processor.Subscribe(kSubscriptionJobs, &counting);
    CEventQueue queue;
    // The event's type differs from the subscribed one, so Process has to take it off the queue
    // without calling anybody.
    queue.Add(MakeEvent({kSubscriptionJobsActive, L"server", L"1", 0}));
    EXPECT_EQ(queue.Process(processor), kApOk);
    EXPECT_EQ(queue.Size(), 0u);
    processor.UnSubscribe(1);  // waits for any delivery holding the callback
    EXPECT_EQ(calls, 0);
}

TEST(UpdateEvents, TheUpdateThreadPublishesQueuedEvents)
{
    Inbox inbox;
    const SubscriberCallback callback = inbox.Callback();
    CApplicationProcessor processor;
    // The processor has to be running with the update flag before the event is added, since nobody
    // calls Process by hand here.
    ASSERT_EQ(StartWithUpdateEvents(processor), kApOk);
    processor.Subscribe(kSubscriptionJobs, &callback);
    EXPECT_EQ(processor.AddUpdateEvent(MakeEvent({kSubscriptionJobs, L"server", L"7", 2})), kApOk);
    EXPECT_EQ(inbox.WaitFor(1), (std::vector<Received>{{L"server", L"7", 2, 2}}));
    processor.UnSubscribe(1);
}

TEST(UpdateEvents, NothingIsQueuedWithoutTheUpdateFlag)
{
    Inbox inbox;
    const SubscriberCallback callback = inbox.Callback();
    stAppSettings settings;
    // Sets every flag except the one for update events, so a missing delivery can be put down to
    // that flag alone. The mask cuts the complement to 32 bits.
    settings.m_nFlags = ~kAppFlagUpdateEvents & 0xFFFFFFFFu;
    CApplicationProcessor processor;
    ASSERT_EQ(processor.Initialize(kCommProtocolConcord, &settings), kApOk);
    processor.Subscribe(kSubscriptionJobs, &callback);
    // The event is dropped but the answer is still kApOk: callers can't tell from the result that
    // updates are switched off.
    EXPECT_EQ(processor.AddUpdateEvent(MakeEvent({kSubscriptionJobs, L"server", L"7", 0})), kApOk);
    EXPECT_EQ(Access::RequestProcessor(processor)->QueuedEventCount(), 0u);
    // An empty queue alone would prove little, because an update thread could have taken the event
    // before the count was read. So the test also waits 300 ms for a delivery that must not come.
    EXPECT_TRUE(inbox.WaitFor(1, milliseconds(300)).empty());
    processor.UnSubscribe(1);
}

TEST(UpdateEvents, AStoppedProcessorRefusesEvents)
{
    CApplicationProcessor processor;
    ASSERT_EQ(StartWithUpdateEvents(processor), kApOk);
    // Start-up has to come first, as it is the running processor's request processor that gets
    // marked here.
    CRequestProcessorTestAccess::MarkDone(*Access::RequestProcessor(processor));
    EXPECT_EQ(processor.AddUpdateEvent(CEvent()), kApTerminating);
}

// Producers on eight threads while a subscriber comes and goes and the update thread publishes:
// clean under ThreadSanitizer.
TEST(UpdateEvents, ProducersOnManyThreadsWhileSubscribersComeAndGo)
{
    // The count is not checked: this subscriber is there only part of the time, so the number of
    // events it gets depends on timing.
    std::atomic<int> received{0};
    const SubscriberCallback counting = [&received](CEvent&) { ++received; };
    Inbox inbox;
    const SubscriberCallback steady = inbox.Callback();
    // Declared after the callbacks and the inbox, so it is destroyed before them and none of them
    // is gone while it can still deliver.
    CApplicationProcessor processor;
    ASSERT_EQ(StartWithUpdateEvents(processor), kApOk);
    // Subscribed before the first producer starts, so that no log event can be published without a
    // receiver.
    processor.Subscribe(kSubscriptionLog, &steady);
    std::atomic<bool> stop{false};
    std::thread subscribing([&] {
        while (!stop) {
            const int32_t id = processor.Subscribe(kSubscriptionJobs, &counting);
            std::this_thread::sleep_for(milliseconds(3));
            processor.UnSubscribe(id);
        }
    });
    std::vector<std::thread> producers;
    for (int i = 0; i < 8; ++i) {
        producers.emplace_back([&processor, i] {
            const std::wstring subject = std::to_wstring(i);
            for (int j = 0; j < 100; ++j) {
                // These events are equal across all eight producers, so they compete for a single
                // place in the queue.
                processor.AddUpdateEvent(MakeEvent({kSubscriptionJobs, L"server", L"", 0}));
                // True for j = 0, 10, ... 90, which makes ten log events per producer. Each
                // producer uses its own number as subject, so events of different producers are
                // never merged and at least eight must arrive.
                if (j % 10 == 0)
                    processor.AddUpdateEvent(
                        MakeEvent({kSubscriptionLog, L"server", subject.c_str(), 0}));
                std::this_thread::sleep_for(milliseconds(1));
            }
        });
    }
    for (std::thread& producer : producers)
        producer.join();
    // The subscribing thread runs until the last producer is done, and it has to be joined before
    // the locals it refers to are destroyed.
    stop = true;
    subscribing.join();
    // Each producer's log event waits at most one cycle, and equal ones are coalesced.
    EXPECT_GE(inbox.WaitFor(8).size(), 8u);
}

} // namespace
