// c10's server, device, attribute and accounting event streams against the simulated print
// server: each delivers its events complete and in order on a thread of c10's, drops data that
// does not decode, and is silent once NB_cancel_block_destroy of its ticket has returned.
#include "C10Connection.h"
#include "printsim/PrintSim.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Events 0 to 49 make up the stream. The same number then serves as the index of the extra event
// sent after the cancel.
constexpr int StreamLength = 50;

// What the callbacks deliver, one text per event, and whether any ran on the test's thread.
class Collector
{
public:
    // Runs on whatever thread delivers the event. It notes a delivery on the test's thread or
    // after the end of the stream, then appends the text under the lock and wakes the waiter once
    // the lock is released.
    void Add(std::string seen)
    {
        if (std::this_thread::get_id() == m_testThread)
            onTestThread = true;
        if (streamEnded)
            ++afterEnd;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_seen.push_back(std::move(seen));
        }
        m_arrived.notify_all();
    }

    // True as soon as at least count texts are there, including those that came before the wait;
    // false after ten seconds. It does not notice surplus events, so callers also compare the
    // whole list.
    bool WaitFor(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_arrived.wait_for(lock, 10s, [&] { return m_seen.size() >= count; });
    }

    std::vector<std::string> All()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }

    // These three are shared between the delivering thread and the test without the mutex, hence
    // atomics.
    std::atomic<bool> onTestThread{false};
    std::atomic<bool> streamEnded{false};
    std::atomic<int> afterEnd{0};

private:
    // Taken when the collector is constructed, so it must be constructed on the test's own thread
    // for onTestThread to mean anything.
    const std::thread::id m_testThread = std::this_thread::get_id();
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<std::string> m_seen; // guarded by m_mutex
};

// A std::string must not be built from a null pointer. The marker also makes a missing text differ
// from an empty one in the comparison.
std::string Text(const char* text)
{
    return text != nullptr ? text : "<null>";
}

// Writes the code, then name and number for each part that is present, for example "0:calder-4:2"
// for an info and "3:RIP-5:5" for a rip. userData is the collector given when the stream was
// started.
void OnServerEvent(ConcordServerEvent* event, void* userData)
{
    std::string seen = std::to_string(event->code);
    if (event->info != nullptr)
        seen += ":" + Text(event->info->name) + ":" + std::to_string(event->info->deviceCount);
    if (event->rip != nullptr)
        seen += ":" + Text(event->rip->name) + ":" + std::to_string(event->rip->index);
    static_cast<Collector*>(userData)->Add(seen);
}

void OnDeviceEvent(ConcordDeviceEvent* event, void* userData)
{
    const std::string device = event->device != nullptr ? Text(event->device->name) : "<none>";
    static_cast<Collector*>(userData)->Add(std::to_string(event->code) + ":" +
                                           Text(event->message) + ":" + device);
}

void OnAttrEvent(ConcordAttrEvent* event, void* userData)
{
    static_cast<Collector*>(userData)->Add(std::to_string(event->deviceIndex) + ":" +
                                           Text(event->key) + "=" + Text(event->value));
}

void OnAccountingEvent(ConcordExtendedAccountingEvent* event, void* userData)
{
    std::string seen = std::to_string(event->type) + ":" + std::to_string(event->recordNumber);
    // The null test stands in the loop condition, ahead of the access to count, so an event
    // without attributes yields just its type and record number, as in "2:8".
    for (int32_t i = 0; event->attributes != nullptr && i < event->attributes->count; ++i)
        seen += ":" + Text(event->attributes->names[i]) + "=" + Text(event->attributes->values[i]);
    static_cast<Collector*>(userData)->Add(seen);
}

// The streams' expected texts rely on these two devices: device index 0 must read "Printer_1" and
// index 1 "Printer_2".
printsim::Scenario TwoDevices()
{
    printsim::Scenario scenario;
    scenario.AddDevice("Printer_1", "Front").AddDevice("Printer_2", "Back");
    scenario.server.name = "calder";
    return scenario;
}

// Describes one kind of stream so that a single test body can run them all. send both triggers the
// event and returns the text its callback must produce, which keeps input and expectation side by
// side.
struct StreamKind
{
    const char* name;
    int32_t eventCode;
    // Starts the stream on the ticket; the result of the call.
    std::function<ConcordResult(C10Connection&, Collector&, ConcordNBTicket&)> start;
    // Sends event `index`; what its delivery must read.
    std::function<std::string(printsim::PrintSim&, int index)> send;
};

const std::vector<StreamKind>& Kinds()
{
    static const std::vector<StreamKind> kinds = {
        {"server", ConcordServerEventCode,
         [](C10Connection& c, Collector& collector, ConcordNBTicket& ticket) {
             return SERVER_getEventsEx(c.handle, OnServerEvent, &collector, &ticket);
         },
         [](printsim::PrintSim& sim, int index) {
             printsim::ServerEvent event;
             // Even indexes carry an info and odd ones a rip, so both optional parts of the event
             // are seen both present and absent within one stream.
             if (index % 2 == 0) {
                 event.info = printsim::ServerInfo{};
                 event.info->name = "calder-" + std::to_string(index);
                 sim.SendServerEvent(event);
                 return "0:calder-" + std::to_string(index) + ":2";
             }
             event.code = 3;
             event.rip = printsim::Rip{"RIP-" + std::to_string(index), 1, 0, "idle"};
             event.ripIndex = index;
             sim.SendServerEvent(event);
             return "3:RIP-" + std::to_string(index) + ":" + std::to_string(index);
         }},
        {"device", ConcordDeviceEventCode,
         [](C10Connection& c, Collector& collector, ConcordNBTicket& ticket) {
             return DEV_getEventsEx(c.handle, OnDeviceEvent, &collector, &ticket);
         },
         [](printsim::PrintSim& sim, int index) {
             // The code and the device alternate, and every third message is left out, so all
             // combinations recur after six events. Index 3, for example, must arrive as
             // "52:<null>:Printer_2".
             const int32_t code = index % 2 == 0 ? 51 : 52;
             const bool withText = index % 3 != 0;
             printsim::DeviceEvent event{code, index % 2, std::nullopt};
             if (withText)
                 event.message = "message " + std::to_string(index);
             sim.SendDeviceEvent(event);
             return std::to_string(code) + ":" +
                    (withText ? "message " + std::to_string(index) : "<null>") + ":Printer_" +
                    std::to_string(1 + index % 2);
         }},
        {"attribute", ConcordAttrEventCode,
         [](C10Connection& c, Collector& collector, ConcordNBTicket& ticket) {
             return ATTR_getEventsEx(c.handle, OnAttrEvent, &collector, &ticket);
         },
         [](printsim::PrintSim& sim, int index) {
             sim.SendAttrEvent({0, index % 2, "PageSize", "size " + std::to_string(index)});
             return std::to_string(index % 2) + ":PageSize=size " + std::to_string(index);
         }},
        {"accounting", ConcordAccountingEventCode,
         [](C10Connection& c, Collector& collector, ConcordNBTicket& ticket) {
             // This stream needs a session as well as a connection. Without one the start reports
             // -1, which the test's check for 0 turns into a failure.
             ConcordSessionHandle* session = c.Open(ACCT_openSession, ACCT_closeSession);
             if (session == nullptr)
                 return -1;
             return ACCT_getEventsWithSelectedAttributes(session, OnAccountingEvent, &collector,
                                                         nullptr, &ticket);
         },
         [](printsim::PrintSim& sim, int index) {
             // The base is 1099511627776, so index 4 must read "1:1099511627780:jobId=4". A record
             // number cut to 32 bits would come out as 4.
             const int64_t number = (int64_t{1} << 40) + index; // beyond 32 bits
             sim.SendAccountingEvent({index % 3, number, {{"jobId", std::to_string(index), {}}}});
             return std::to_string(index % 3) + ":" + std::to_string(number) +
                    ":jobId=" + std::to_string(index);
         }},
    };
    return kinds;
}

TEST(C10EventStreams, DeliverInOrderOnTheirOwnThreadUntilCancelled)
{
    for (const StreamKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        printsim::PrintSim sim(TwoDevices());
        C10Connection connection(sim.Port());
        ASSERT_EQ(connection.result, 0);
        Collector collector;
        ConcordNBTicket ticket{};
        ASSERT_EQ(kind.start(connection, collector, ticket), 0);
        // Waits until the stream is running on the server before anything is sent. An event sent
        // earlier could be missed, and the comparison of the complete list would then fail by
        // chance.
        ASSERT_EQ(NB_waitForProgress(&ticket, 0.0f, 0), 0) << "the server sends the events";

        std::vector<std::string> expected;
        for (int index = 0; index < StreamLength; ++index) {
            expected.push_back(kind.send(sim, index));
            // After event 25 the server sends 13 bytes that are not a valid event. Nothing is
            // added to expected for them, and the 24 events that follow show that the stream goes
            // on after the broken one.
            if (index == StreamLength / 2) {
                const char garbage[] = "not a record";
                sim.Server().SendEvent(kind.eventCode, 0, garbage, sizeof garbage);
            }
        }
        ASSERT_TRUE(collector.WaitFor(expected.size()));
        EXPECT_EQ(collector.All(), expected) << "complete, in order, the broken one dropped";
        EXPECT_FALSE(collector.onTestThread);

        // The order matters: the flag is set only after the cancel has returned, because events
        // delivered before that are legitimate and must not be counted in afterEnd.
        ASSERT_EQ(NB_cancel_block_destroy(&ticket), 0);
        collector.streamEnded = true;
        kind.send(sim, StreamLength);
        // There is nothing to wait for when no event may arrive, so a short pause gives a stray
        // delivery the time to show up.
        std::this_thread::sleep_for(100ms);
        EXPECT_EQ(collector.afterEnd.load(), 0);
    }
}

TEST(C10EventStreams, AccountingEventsKeepTheSelectedAttributes)
{
    printsim::PrintSim sim(TwoDevices());
    C10Connection connection(sim.Port());
    ASSERT_EQ(connection.result, 0);
    ConcordSessionHandle* session = connection.Open(ACCT_openSession, ACCT_closeSession);
    ASSERT_NE(session, nullptr);
    char name[] = "status";
    char* names[] = {name};
    // A selection gives only names and their count; the arrays for values, flags and nested sets
    // stay null.
    ConcordAttributes selection{names, nullptr, nullptr, nullptr, 1};
    Collector collector;
    ConcordNBTicket ticket{};
    ASSERT_EQ(ACCT_getEventsWithSelectedAttributes(session, OnAccountingEvent, &collector,
                                                   &selection, &ticket),
              0);
    ASSERT_EQ(NB_waitForProgress(&ticket, 0.0f, 0), 0);
    // The first event loses its jobId and keeps the selected status. The second has no selected
    // attribute at all and must still be delivered, with an empty rest: "2:8".
    sim.SendAccountingEvent({1, 7, {{"jobId", "17", {}}, {"status", "printed", {}}}});
    sim.SendAccountingEvent({2, 8, {{"jobId", "18", {}}}});
    ASSERT_TRUE(collector.WaitFor(2));
    EXPECT_EQ(collector.All(), (std::vector<std::string>{"1:7:status=printed", "2:8"}));
    ASSERT_EQ(NB_cancel_block_destroy(&ticket), 0);
}

TEST(C10EventStreams, RefuseAStreamWithoutCallback)
{
    printsim::PrintSim sim(TwoDevices());
    C10Connection connection(sim.Port());
    ASSERT_EQ(connection.result, 0);
    // A missing callback is refused by the call itself with -1. No ticket is passed, so the return
    // value is the only place where the refusal can show.
    EXPECT_EQ(SERVER_getEventsEx(connection.handle, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(DEV_getEventsEx(connection.handle, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(ATTR_getEventsEx(connection.handle, nullptr, nullptr, nullptr), -1);
}

} // namespace
