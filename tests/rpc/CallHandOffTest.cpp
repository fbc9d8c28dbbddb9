// How the replies of a connection reach their callers: the one caller reads its own reply, many
// callers take turns to read and hand each other theirs in whatever order and batching the
// server sends them, events still come once no call waits, and a connection that ends fails
// every call that waits on it.
#include "ScriptedPeer.h"

#include <ccore/ccore.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

int32_t CallOn(int32_t transport, const std::string& name)
{
    char* reply = nullptr;
    const int32_t status = trpc_call(transport, name.c_str(), nullptr, 0, 0, &reply, 16, 0, 0, 0,
                                     0, 0, nullptr, nullptr, "phrase");
    concord_core_free(reply);
    return status;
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

} // namespace
