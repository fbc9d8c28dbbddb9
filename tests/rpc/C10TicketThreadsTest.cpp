// c10's non-blocking calls leave no thread behind: after 10,000 calls polled to completion and
// 1,000 cancelled mid-call, ten at a time, the runtime holds no more worker threads than calls
// were in flight at once (it keeps idle workers for a while, so that is the bound, however many
// calls ran). Only the runtime's own workers are counted, by the name it gives them.
#include "C10Connection.h"
#include "ThreadNames.h"
#include "printsim/PrintSim.h"
#include "support/ResultCodes.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr int PolledCalls = 10000;
constexpr int CancelledCalls = 1000;
constexpr int CancelledAtOnce = 10;
constexpr char WorkerThreadName[] = "ccore-worker"; // as the runtime names its workers

class C10TicketThreads : public testing::Test
{
protected:
    C10TicketThreads() : sim(printsim::Scenario{}), connection(sim.Port()) {}

    void SetUp() override
    {
        ASSERT_EQ(connection.result, 0);
        session = connection.JobManager();
        ASSERT_NE(session, nullptr);
    }

    // One call on a fresh ticket, polled with NB_checkTicket until it has ended.
    void PollOne()
    {
        ConcordNBTicket ticket{};
        int32_t count = 0;
        ASSERT_EQ(JOBM_getNumJobs(session, &count, &ticket), 0);
        int32_t result = Pending;
        while (result == Pending) {
            ASSERT_EQ(NB_checkTicket(&ticket, nullptr, nullptr, &result), 0);
            std::this_thread::yield();
        }
        ASSERT_EQ(result, 0);
        NB_destroy(&ticket);
    }

    // Calls held by the server's latency, cancelled together.
    void CancelSome()
    {
        ConcordNBTicket tickets[CancelledAtOnce] = {};
        int32_t counts[CancelledAtOnce] = {};
        for (int i = 0; i < CancelledAtOnce; ++i)
            ASSERT_EQ(JOBM_getNumJobs(session, &counts[i], &tickets[i]), 0);
        for (ConcordNBTicket& ticket : tickets)
            ASSERT_EQ(NB_cancel_block_destroy(&ticket), 0);
    }

    printsim::PrintSim sim;
    C10Connection connection;
    ConcordSessionHandle* session = nullptr;
};

TEST_F(C10TicketThreads, NoThreadIsLeftAfterManyPolledAndCancelledCalls)
{
    for (int i = 0; i < PolledCalls && !HasFatalFailure(); ++i)
        PollOne();
    sim.SetLatency("JOBM_getNumJobs", 2);
    for (int i = 0; i < CancelledCalls / CancelledAtOnce && !HasFatalFailure(); ++i)
        CancelSome();
    EXPECT_GT(CountThreadsNamed(WorkerThreadName), 0) << "the calls ran on the runtime's workers";
    EXPECT_LE(CountThreadsNamed(WorkerThreadName), CancelledAtOnce) << "workers grow with calls";
}

} // namespace
