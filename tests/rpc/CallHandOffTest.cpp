// How the replies of a connection reach their callers: the one caller reads its own reply, many
// callers take turns to read and hand each other theirs in whatever order and batching the
// server sends them, events still come once no call waits, a connection that ends fails every
// call that waits on it, and a frame that comes in part holds no caller past its deadline or its
// cancel.
#include "ScriptedPeer.h"
#include "Watchdog.h"

#include <ccore/ccore.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

int32_t CallWithin(int32_t transport, const std::string& name, int32_t timeoutSeconds,
                   ConcordNBTicket* ticket)
{
    char* reply = nullptr;
    const int32_t status = trpc_call(transport, name.c_str(), nullptr, 0, 0, &reply, 16, 0, 0,
                                     timeoutSeconds, 0, 0, nullptr, ticket, "phrase");
    concord_core_free(reply);
    return status;
}

int32_t CallOn(int32_t transport, const std::string& name)
{
    return CallWithin(transport, name, 0, nullptr);
}

struct EventCount
{
    std::mutex mutex;
    std::condition_variable arrived;
    int count = 0; // guarded by mutex

    static void Received(const ConcordEvent*, void* context)
    {
        auto* self = static_cast<EventCount*>(context);
        {
            std::lock_guard<std::mutex> lock(self->mutex);
            ++self->count;
        }
        self->arrived.notify_all();
    }

    void WaitFor(int wanted)
    {
        std::unique_lock<std::mutex> lock(mutex);
        arrived.wait(lock, [&] { return count >= wanted; });
    }
};

// A connection to a scripted peer, closed by this process when the test ends.
class CallHandOff : public ::testing::Test
{
protected:
    void SetUp() override
    {
        transport = peer.Connect();
        ASSERT_GE(transport, 0);
        ASSERT_EQ(con_add_callback(transport, EventCount::Received, &events), 0);
    }
    void TearDown() override
    {
        if (transport >= 0)
            concord_trpc_io_disconnect(transport);
    }

    // Reads `count` calls and keys them by name.
    std::vector<ScriptedPeer::Call> ReadCalls(int count)
    {
        std::vector<ScriptedPeer::Call> calls;
        for (int i = 0; i < count; ++i)
            calls.push_back(peer.ReadCall());
        return calls;
    }

    ScriptedPeer peer;
    int32_t transport = -1;
    EventCount events;
};

// The status each caller expects: its number and round, which the peer reads off the call name.
int32_t StatusOf(const std::string& name)
{
    return std::stoi(name.substr(name.find('-') + 1));
}

TEST_F(CallHandOff, TheOneCallerGetsItsReplyWithTheEventsBeforeAndAfterIt)
{
    for (int round = 0; round < 50; ++round) {
        int32_t status = 0;
        std::thread caller([&] { status = CallOn(transport, "solo-" + std::to_string(round)); });
        const ScriptedPeer::Call call = peer.ReadCall();
        ASSERT_EQ(call.name, "solo-" + std::to_string(round));
        // Alternately the reply alone, and with events on either side in one write.
        ScriptedPeer::Batch batch;
        if (round % 2 == 1)
            batch.Event(40, round);
        batch.Reply(call.id, round + 1);
        if (round % 2 == 1)
            batch.Event(40, round);
        ASSERT_TRUE(peer.Send(batch));
        caller.join();
        EXPECT_EQ(status, round + 1);
    }
    events.WaitFor(50);
}

// Once the last caller has its reply nobody waits on the connection, and the reader thread takes
// up the reading: an event the peer sends afterwards, on its own, arrives without a further call.
TEST_F(CallHandOff, AnEventAfterTheLastReplyArrivesWithoutAnotherCall)
{
    for (int round = 0; round < 50; ++round) {
        int32_t status = 0;
        std::thread caller([&] { status = CallOn(transport, "quiet-" + std::to_string(round)); });
        const ScriptedPeer::Call call = peer.ReadCall();
        ScriptedPeer::Batch reply;
        reply.Reply(call.id, round + 1);
        ASSERT_TRUE(peer.Send(reply));
        caller.join();
        EXPECT_EQ(status, round + 1);
        ScriptedPeer::Batch event;
        event.Event(40, round);
        ASSERT_TRUE(peer.Send(event));
        events.WaitFor(round + 1);
    }
}

// Each round the peer takes the calls of all callers before it answers them in a shuffled
// order, now one reply a write, now several in one, with events between: callers that read
// hand the others their replies and the turn, while replies come in as turns change hands.
TEST_F(CallHandOff, ManyCallersEachGetTheirOwnReplyInWhateverOrderItComes)
{
    constexpr int Callers = 8;
    constexpr int Rounds = 200;
    std::atomic<int> wrong{0};
    std::vector<std::thread> callers;
    for (int c = 0; c < Callers; ++c) {
        callers.emplace_back([&, c] {
            for (int round = 0; round < Rounds; ++round) {
                const int32_t expected = round * Callers + c + 1;
                if (CallOn(transport, "caller-" + std::to_string(expected)) != expected)
                    ++wrong;
            }
        });
    }
    std::mt19937 random(116);
    int eventsSent = 0;
    for (int round = 0; round < Rounds; ++round) {
        std::vector<ScriptedPeer::Call> calls = ReadCalls(Callers);
        std::shuffle(calls.begin(), calls.end(), random);
        ScriptedPeer::Batch batch;
        for (const ScriptedPeer::Call& call : calls) {
            batch.Reply(call.id, StatusOf(call.name));
            if (random() % 4 == 0) {
                batch.Event(40, round);
                ++eventsSent;
            }
            if (random() % 3 == 0) {
                ASSERT_TRUE(peer.Send(batch));
                batch = ScriptedPeer::Batch();
            }
        }
        ASSERT_TRUE(peer.Send(batch));
    }
    for (std::thread& caller : callers)
        caller.join();
    EXPECT_EQ(wrong, 0);
    events.WaitFor(eventsSent);
}

// Two replies in one write: whoever reads takes both off the socket, so the other caller's is
// handed over from the stream's buffer before the turn goes, whichever of the two reads.
TEST_F(CallHandOff, RepliesWrittenTogetherReachBothCallers)
{
    for (int round = 0; round < 50; ++round) {
        int32_t first = 0;
        int32_t second = 0;
        std::thread a([&] { first = CallOn(transport, "a-" + std::to_string(2 * round + 1)); });
        std::thread b([&] { second = CallOn(transport, "b-" + std::to_string(2 * round + 2)); });
        const std::vector<ScriptedPeer::Call> calls = ReadCalls(2);
        ScriptedPeer::Batch batch;
        batch.Reply(calls[round % 2].id, StatusOf(calls[round % 2].name));
        batch.Reply(calls[1 - round % 2].id, StatusOf(calls[1 - round % 2].name));
        ASSERT_TRUE(peer.Send(batch));
        a.join();
        b.join();
        EXPECT_EQ(first, 2 * round + 1);
        EXPECT_EQ(second, 2 * round + 2);
    }
}

// The callers whose calls the peer holds: one reads the socket, the others sleep until theirs
// is handed over; when the connection ends all of them return.
class WaitingCallers
{
public:
    WaitingCallers(int32_t transport, ScriptedPeer& peer, int count) : m_statuses(count, 0)
    {
        for (int c = 0; c < count; ++c)
            m_threads.emplace_back(
                [this, transport, c] { m_statuses[c] = CallOn(transport, "held-" + std::to_string(c)); });
        for (int c = 0; c < count; ++c)
            peer.ReadCall();
    }
    std::vector<int32_t> Join()
    {
        for (std::thread& thread : m_threads)
            thread.join();
        return m_statuses;
    }

private:
    std::vector<int32_t> m_statuses;
    std::vector<std::thread> m_threads;
};

TEST_F(CallHandOff, AServerThatGoesFailsEveryWaitingCallAsALostConnection)
{
    WaitingCallers callers(transport, peer, 6);
    peer.Close();
    EXPECT_EQ(callers.Join(), std::vector<int32_t>(6, -9));
    EXPECT_EQ(CallOn(transport, "after-1"), -9);
}

TEST_F(CallHandOff, ClosingTheConnectionHereFailsEveryWaitingCallAsClosedHere)
{
    WaitingCallers callers(transport, peer, 6);
    ASSERT_EQ(concord_trpc_io_disconnect(transport), 0);
    EXPECT_EQ(callers.Join(), std::vector<int32_t>(6, CONCORD_CORE_TRANSPORT_CLOSED));
    EXPECT_EQ(CallOn(transport, "after-1"), CONCORD_CORE_TRANSPORT_CLOSED);
    transport = -1;
}

// Ends the program (status 3) should a wait outlast a bound far beyond the deadlines the tests
// set: a call the runtime would hold forever then fails the run instead of hanging it.
constexpr std::chrono::seconds HeldTooLong(60);

// A call on a ticket of its own, without a deadline; its status is read once the ticket ended.
struct TicketCall
{
    int32_t transport;
    ConcordNBTicket* ticket;
    int32_t status = 0;

    static int32_t Run(void* argument)
    {
        auto* call = static_cast<TicketCall*>(argument);
        call->status = CallWithin(call->transport, "held", 0, call->ticket);
        return call->status;
    }
};

constexpr uint32_t LargestPayload = 64u * 1024 * 1024;

// A server that answers the Hello and then sends the header of a reply or an event announcing the
// largest body, and a little of it: the caller, reading its socket for its reply, ends the call at
// its deadline (1 s), or at its ticket's cancel once it has taken all that came, instead of
// waiting for bytes that never come.
TEST(HalfSentFrame, EndsTheCallAtItsDeadlineOrItsCancel)
{
    struct Case
    {
        const char* name;
        ccore::FrameKind kind;
        bool cancels; // the call runs on a ticket without a deadline, and is cancelled
        int32_t status;
    };
    const Case cases[] = {
        {"reply, deadline", ccore::FrameKind::Reply, false, -102},
        {"event, deadline", ccore::FrameKind::Event, false, -102},
        {"reply, cancel", ccore::FrameKind::Reply, true, -103},
        {"event, cancel", ccore::FrameKind::Event, true, -103},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPeer peer;
        const int32_t transport = peer.Connect();
        ASSERT_GE(transport, 0);
        ConcordNBTicket ticket{};
        TicketCall onTicket{transport, &ticket};
        int32_t status = 0;
        std::thread caller;
        if (c.cancels) {
            ASSERT_EQ(trpc_nb_spawn(&ticket, TicketCall::Run, &onTicket, 0, "held"), 0);
        } else {
            caller = std::thread([&] { status = CallWithin(transport, "held", 1, nullptr); });
        }
        const ScriptedPeer::Call call = peer.ReadCall();
        EXPECT_EQ(call.name, "held");
        const bool isReply = c.kind == ccore::FrameKind::Reply;
        ScriptedPeer::Batch start;
        start.Header(c.kind, isReply ? call.id : 0, LargestPayload + (isReply ? 5 : 8))
            .Raw(isReply ? std::vector<uint8_t>{0, 0, 0, 0, 1} : std::vector<uint8_t>(8, 0))
            .Raw(std::vector<uint8_t>(1000, 'x'));
        ASSERT_TRUE(peer.Send(start));
        Watchdog watchdog(HeldTooLong);
        watchdog.Arm(std::string("the call held by a half-sent ") + c.name);
        if (c.cancels) {
            peer.WaitUntilTheClientHasTakenAll();
            ASSERT_EQ(nb_cancel(&ticket), 0);
            ASSERT_EQ(nb_wait(&ticket), 0);
            status = onTicket.status;
        } else {
            caller.join();
        }
        watchdog.Disarm();
        EXPECT_EQ(status, c.status);
        if (c.cancels) {
            EXPECT_EQ(nb_destroy(&ticket), 0);
        }
        EXPECT_EQ(concord_trpc_io_disconnect(transport), 0);
    }
}

// A frame cut at each of its parts: the caller reading it ends the call at its deadline (1 s),
// and once the rest comes the connection goes on from where the frame was: the event arrives,
// the late reply is dropped, and the next call gets its own reply.
TEST_F(CallHandOff, AFrameThatComesInPartsKeepsItsPlaceAcrossADeadline)
{
    struct Case
    {
        const char* name;
        ccore::FrameKind kind;
        std::size_t bodyBytes; // of the reply's payload or the event's data
        std::size_t sentBytes; // of the whole frame before the deadline
    };
    constexpr std::size_t Long = 300 * 1024 + 7; // more than the first step of a body
    const Case cases[] = {
        {"in the header", ccore::FrameKind::Reply, 0, 5},
        {"in the reply's head", ccore::FrameKind::Reply, 10, 12 + 2},
        {"in a short payload", ccore::FrameKind::Reply, 100, 12 + 5 + 40},
        {"in a long payload", ccore::FrameKind::Reply, Long, 12 + 5 + 200 * 1024},
        {"in the event's head", ccore::FrameKind::Event, 10, 12 + 3},
        {"in the event's data", ccore::FrameKind::Event, Long, 12 + 8 + 70 * 1024},
    };
    Watchdog watchdog(HeldTooLong);
    int eventsSent = 0;
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        int32_t status = 0;
        std::thread caller([&] { status = CallWithin(transport, "cut-1", 1, nullptr); });
        const ScriptedPeer::Call call = peer.ReadCall();
        std::vector<uint8_t> body(c.bodyBytes);
        for (std::size_t i = 0; i < body.size(); ++i)
            body[i] = static_cast<uint8_t>(i * 7);
        ScriptedPeer::Batch frame;
        if (c.kind == ccore::FrameKind::Reply)
            frame.Reply(call.id, 5, body);
        else
            frame.Event(41, round, body);
        const auto [start, rest] = frame.SplitAt(c.sentBytes);
        watchdog.Arm(std::string("a frame cut ") + c.name);
        ASSERT_TRUE(peer.Send(start));
        caller.join();
        EXPECT_EQ(status, -102);

        ASSERT_TRUE(peer.Send(rest));
        if (c.kind == ccore::FrameKind::Event)
            events.WaitFor(++eventsSent);
        std::thread next([&] { status = CallOn(transport, "next-" + std::to_string(round)); });
        const ScriptedPeer::Call nextCall = peer.ReadCall();
        ScriptedPeer::Batch reply;
        reply.Reply(nextCall.id, StatusOf(nextCall.name));
        ASSERT_TRUE(peer.Send(reply));
        next.join();
        watchdog.Disarm();
        EXPECT_EQ(status, round);
    }
}

} // namespace
