// c10's job events against the simulated print server: a scripted stream delivered complete
// and in order on c10's own thread, the selection of attributes, the end of a stream with its
// ticket, two streams on one connection, event copies, and thumbnail events on a connection
// that asked for them.
#include "C10Connection.h"
#include "printsim/PrintSim.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Plain C++ copies of one delivered event's fields. Nothing in it points into the event, so the
// tests can compare it long after the callback has returned.
struct Seen
{
    int32_t type;
    std::string jobId;
    int32_t pageNumber;
    // Top level only: nested attributes are not recorded, and an attribute without a value reads
    // "name=<null>".
    std::vector<std::string> attributes; // "name=value"
    bool onDeliveryThread;
    bool namesItsConnection;
};

// Collects what a subscription delivers; the test waits for a number of events.
class Collector
{
public:
    explicit Collector(ConcordServerHandle* server) : m_server(server) {}

    // The subscription takes a plain function pointer, so the collector travels as user data and
    // is cast back here. It must therefore outlive the stream that delivers to it.
    static void Callback(ConcordJobEvent* event, void* userData)
    {
        static_cast<Collector*>(userData)->Take(*event);
    }

    // Returns false if fewer than count events came within 10 seconds. The predicate also accepts
    // more than count and events that came before the wait began, so a test that needs an exact
    // number compares the size of All() as well.
    bool WaitFor(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_arrived.wait_for(lock, 10s, [&] { return m_seen.size() >= count; });
    }

    std::vector<Seen> All()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }

    std::atomic<bool> streamEnded{false}; // set by the test once NB_block returned
    std::atomic<int> deliveredAfterEnd{0};

private:
    void Take(const ConcordJobEvent& event)
    {
        // Checked first and counted apart from m_seen, so a late delivery shows in its own counter
        // as well as in the number of events.
        if (streamEnded)
            ++deliveredAfterEnd;
        // A null jobId becomes "<null>" because a std::string must not be built from a null
        // pointer.
        Seen seen{
            event.type, event.jobId != nullptr ? event.jobId : "<null>", event.pageNumber,
            {},         std::this_thread::get_id() != m_testThread,      event.server == m_server};
        for (int32_t i = 0; event.attributes != nullptr && i < event.attributes->count; ++i)
            seen.attributes.push_back(
                std::string(event.attributes->names[i]) + "=" +
                (event.attributes->values[i] ? event.attributes->values[i] : "<null>"));
        {
            // The lock covers only the push. It is gone before the notify, so a woken waiter does
            // not run straight into a held mutex.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_seen.push_back(std::move(seen));
        }
        m_arrived.notify_all();
    }

    ConcordServerHandle* const m_server;
    // Taken from whichever thread constructs the collector, so onDeliveryThread means something
    // only if the test builds it on its own thread.
    const std::thread::id m_testThread = std::this_thread::get_id();
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<Seen> m_seen; // guarded by m_mutex
};

// A running JOBM_getFilteredEvents on its own ticket; ended by End() or when it goes.
class Stream
{
public:
    // The call gets the address of m_ticket, a member, so the object has to stay where it was
    // built until End(). The outcome is kept in result for the test to assert.
    Stream(ConcordSessionHandle* session, const ConcordAttributes* selection, Collector& collector)
    {
        result = JOBM_getFilteredEvents(session, 0, 1, selection, Collector::Callback, &collector,
                                        &m_ticket);
        if (result == 0)
            NB_waitForProgress(&m_ticket, 0.0f, 0); // the server sends the events
    }
    // Locals go in reverse order, so a Stream declared after its Collector ends its deliveries
    // while the collector still exists.
    ~Stream() { End(); }

    // NB_cancel and NB_block; the stream's result.
    int32_t End()
    {
        // The ticket is destroyed by the first call. A later one, such as the destructor's after
        // an explicit End(), returns the stored result.
        if (m_ended)
            return m_result;
        // The order matters: the cancel asks for the end, the block waits for it, and the result
        // has to be read before the destroy, since a destroyed ticket can no longer be checked.
        NB_cancel(&m_ticket);
        NB_block(&m_ticket);
        NB_checkTicket(&m_ticket, nullptr, nullptr, &m_result);
        NB_destroy(&m_ticket);
        m_ended = true;
        return m_result;
    }

    ConcordResult result = -1;

private:
    ConcordNBTicket m_ticket{};
    bool m_ended = false;
    int32_t m_result = 0;
};

// Builds the same event for the same index each time, so a test can rebuild what it expects
// instead of storing it. The types run from 1 to 6: index 0 gives 1, index 5 gives 6 and index 6
// gives 1 again.
printsim::JobEvent Event(int32_t index)
{
    printsim::JobEvent event;
    event.type = 1 + index % 6;
    event.jobId = "job-" + std::to_string(index);
    event.pageNumber = index;
    // Three shapes of attribute: one with a value, one whose value follows the parity of the
    // index, and one without a value that holds a nested attribute. Event(4) has "Title 4", "no"
    // and a valueless "rip 0".
    event.attributes = {{"title", "Title " + std::to_string(index), {}},
                        {"is printing?", index % 2 ? "yes" : "no", {}},
                        {"rip 0", std::nullopt, {{"progress", "50", {}}}}};
    return event;
}

// Every one of the six event types comes up 50 times.
constexpr int32_t StreamLength = 300;

printsim::Scenario ServerWithAStream()
{
    printsim::Scenario scenario;
    for (int32_t i = 0; i < StreamLength; ++i)
        scenario.AddJobEvent(Event(i));
    // The length 7 is given because the third byte is zero; without it the string would end after
    // two bytes.
    scenario.AddJob("job-7", {}).AddThumbnail({"job-7", 3, std::string("\xff\xd8\x00jpeg", 7)});
    return scenario;
}

class C10JobEvents : public testing::Test
{
protected:
    // Members are initialised in the order of their declaration, so sim must stay above
    // connection, which needs its port, and connection above session.
    C10JobEvents()
        : sim(ServerWithAStream()), connection(sim.Port()), session(connection.JobManager())
    {}

    printsim::PrintSim sim;
    C10Connection connection;
    ConcordSessionHandle* session;
};

TEST_F(C10JobEvents, AScriptedStreamArrivesCompleteAndInOrder)
{
    Collector collector(connection.handle);
    Stream stream(session, nullptr, collector);
    ASSERT_EQ(stream.result, 0);
    // Played only after the subscription stands, so that the first event is not missed.
    sim.PlayJobEvents();
    ASSERT_TRUE(collector.WaitFor(StreamLength));
    const std::vector<Seen> seen = collector.All();
    // The wait is satisfied by 300 or more; this also rules out duplicates already delivered.
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(StreamLength));
    for (int32_t i = 0; i < StreamLength; ++i) {
        SCOPED_TRACE(i);
        const Seen& s = seen[static_cast<std::size_t>(i)];
        const printsim::JobEvent expected = Event(i);
        EXPECT_EQ(s.type, expected.type);
        EXPECT_EQ(s.jobId, expected.jobId);
        EXPECT_EQ(s.pageNumber, expected.pageNumber);
        EXPECT_EQ(s.attributes,
                  (std::vector<std::string>{"title=" + *expected.attributes[0].value,
                                            "is printing?=" + *expected.attributes[1].value,
                                            "rip 0=<null>"}));
        EXPECT_TRUE(s.onDeliveryThread);
        EXPECT_TRUE(s.namesItsConnection);
    }
    EXPECT_EQ(stream.End(), -103) << "a stream ends by its ticket's cancel";
}

TEST_F(C10JobEvents, NoEventArrivesOnceTheCancelledTicketWasWaitedFor)
{
    Collector collector(connection.handle);
    Stream stream(session, nullptr, collector);
    // The witness has a connection of its own. Without it, silence on the cancelled stream could
    // just mean that the second round had not arrived yet.
    C10Connection witnessConnection(sim.Port());
    Collector witness(witnessConnection.handle);
    Stream witnessStream(witnessConnection.JobManager(), nullptr, witness);

    sim.PlayJobEvents();
    // One event is enough: the cancel may then fall in the middle of the stream, and delivered can
    // be any number from 1 up to 300.
    ASSERT_TRUE(collector.WaitFor(1));
    stream.End();
    collector.streamEnded = true;
    const std::size_t delivered = collector.All().size();

    sim.PlayJobEvents();
    // Two rounds of 300 make 600 events. Once the witness has them all, the second round has been
    // sent in full.
    ASSERT_TRUE(witness.WaitFor(2 * StreamLength)) << "the other connection's stream goes on";
    EXPECT_EQ(collector.deliveredAfterEnd, 0);
    EXPECT_EQ(collector.All().size(), delivered);
}

TEST_F(C10JobEvents, TheSelectionKeepsTheAttributesItNames)
{
    // Named in the opposite order to the event's. The result below keeps the event's own order,
    // title before "rip 0", and drops "is printing?", which is not named.
    char* names[] = {const_cast<char*>("rip 0"), const_cast<char*>("title")};
    char* values[] = {nullptr, nullptr};
    uint8_t flags[] = {0, 0};
    ConcordAttributes* nested[] = {nullptr, nullptr};
    ConcordAttributes selection{names, values, flags, nested, 2};
    Collector collector(connection.handle);
    Stream stream(session, &selection, collector);
    sim.SendJobEvent(Event(4));
    ASSERT_TRUE(collector.WaitFor(1));
    EXPECT_EQ(collector.All()[0].attributes,
              (std::vector<std::string>{"title=Title 4", "rip 0=<null>"}));
}

TEST_F(C10JobEvents, EndingOneStreamLeavesAnotherOnTheSameConnection)
{
    Collector first(connection.handle);
    Collector second(connection.handle);
    Stream firstStream(session, nullptr, first);
    Stream secondStream(connection.JobManager(), nullptr, second);
    sim.SendJobEvent(Event(1));
    // Both streams must have the first event before one is ended; otherwise the count of 1 at the
    // end would depend on timing.
    ASSERT_TRUE(first.WaitFor(1));
    ASSERT_TRUE(second.WaitFor(1));
    firstStream.End();
    sim.SendJobEvent(Event(2));
    // The second event has reached the surviving stream by now, so the first collector's count is
    // compared after a real delivery.
    ASSERT_TRUE(second.WaitFor(2));
    EXPECT_EQ(first.All().size(), 1u);
}

TEST_F(C10JobEvents, ACopyOutlivesTheDeliveredEvent)
{
    struct Copies
    {
        std::mutex mutex;
        std::vector<ConcordJobEvent*> events; // guarded by mutex
        std::condition_variable arrived;
        static void Keep(ConcordJobEvent* event, void* userData)
        {
            auto* copies = static_cast<Copies*>(userData);
            ConcordJobEvent* copy = nullptr;
            // A failed ASSERT in this callback leaves only Keep. No copy is stored then, and the
            // test goes on to fail at its timed wait.
            ASSERT_EQ(JOBM_duplicateConcordJobEvent(nullptr, &copy, event), 0);
            std::lock_guard<std::mutex> lock(copies->mutex);
            copies->events.push_back(copy);
            copies->arrived.notify_all();
        }
    } copies;
    ConcordNBTicket ticket{};
    ASSERT_EQ(JOBM_getFilteredEvents(session, 0, 1, nullptr, Copies::Keep, &copies, &ticket), 0);
    ASSERT_EQ(NB_waitForProgress(&ticket, 0.0f, 0), 0);
    sim.SendJobEvent(Event(5));
    {
        std::unique_lock<std::mutex> lock(copies.mutex);
        ASSERT_TRUE(copies.arrived.wait_for(lock, 10s, [&] { return !copies.events.empty(); }));
    }
    // Ends the stream before the copies are read. No callback can add to the vector from here on,
    // so it is read without the lock.
    NB_cancel_block_destroy(&ticket);
    ConcordJobEvent* copy = copies.events.at(0);
    EXPECT_STREQ(copy->jobId, "job-5");
    EXPECT_EQ(copy->pageNumber, 5);
    ASSERT_EQ(copy->attributes->count, 3);
    // Index 2 is "rip 0", whose nested "progress" is "50": the copy includes the nested level too.
    EXPECT_STREQ(copy->attributes->subAttributes[2]->values[0], "50");
    EXPECT_EQ(copy->server, connection.handle);
    EXPECT_EQ(JOBM_freeConcordJobEvent(nullptr, copy), 0);
    EXPECT_EQ(JOBM_duplicateConcordJobEvent(nullptr, nullptr, copy), -1);
}

TEST_F(C10JobEvents, ThumbnailsReachTheConnectionsThatAskedForThem)
{
    ASSERT_EQ(JOBM_sendThumbnailEvents(session, nullptr), 0);
    EXPECT_EQ(sim.State().With([](printsim::ServerData& data) { return data.thumbnailRequests; }),
              1);

    ConcordServerHandle thumbnails{};
    ASSERT_EQ(INIT_connectToNonStandardServer("127.0.0.1", nullptr, nullptr, "trpc", sim.Port(), -1,
                                              -1, &thumbnails, nullptr),
              0);
    struct Received
    {
        std::mutex mutex;
        std::condition_variable arrived;
        std::vector<std::pair<int32_t, std::string>> events; // guarded by mutex
        static void Take(const ConcordEvent* event, void* context)
        {
            auto* received = static_cast<Received*>(context);
            std::lock_guard<std::mutex> lock(received->mutex);
            // Built from the length, since the data contains zero bytes.
            received->events.emplace_back(event->argument,
                                          std::string(static_cast<const char*>(event->data),
                                                      static_cast<std::size_t>(event->length)));
            received->arrived.notify_all();
        }
    } received;
    // The callback is in place before the interest is declared, so no event can come without a
    // receiver.
    ASSERT_EQ(con_add_callback(thumbnails.transport, Received::Take, &received), 0);
    ASSERT_EQ(con_set_interest(&thumbnails, thumbnails.transport, ConcordThumbnailEventCode, 1, 0,
                               thumbnails.encryptedMarshal),
              0);
    sim.PlayThumbnails();
    {
        std::unique_lock<std::mutex> lock(received.mutex);
        ASSERT_TRUE(received.arrived.wait_for(lock, 10s, [&] { return !received.events.empty(); }));
        // The page number of the scenario's thumbnail arrives as the event's argument.
        EXPECT_EQ(received.events[0].first, 3);
        // The 7 image bytes, a zero byte and the 5 characters of "job-7" make 13.
        EXPECT_EQ(received.events[0].second, std::string("\xff\xd8\x00jpeg\0job-7", 13));
    }
    // Removed while received still exists, because the callback writes into that local.
    con_delete_callback(thumbnails.transport, Received::Take, &received);
    INIT_disconnectFromServer(&thumbnails, nullptr);
}

} // namespace
