// The transaction engine: the progress check against real tickets, the overall progress, the
// collecting step, cancellation and the release of tickets, through the request thread.
#include "comm/CDataActionConcord.h"
#include "CountJobsTransaction.h"
#include "ServerCommFixture.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace servercomm;
using Access = CApplicationProcessorTestAccess;
using std::chrono::milliseconds;

TEST(TransactionEngine, StepProgressFollowsTheTicket)
{
    struct Case
    {
        int32_t status;
        float percentage;
        int32_t stepProgress;
    };
    const Case cases[] = {
        {-101, 0.0f, 99}, {-101, 100.0f, 99}, {0, 0.0f, 1},     {-5, 0.0f, 1},
        {0, 0.9f, 1},     {0, 50.7f, 50},     {0, 100.0f, 100}, {0, 250.0f, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << " at " << c.percentage);
        EXPECT_EQ(CComm_Concord::StepProgress(c.status, c.percentage), c.stepProgress);
    }
}

TEST(TransactionEngine, StepsAdvanceButTheErrorStepStays)
{
    EXPECT_EQ(CComm_Concord::NextStep(-1), -1);
    EXPECT_EQ(CComm_Concord::NextStep(0), 1);
    EXPECT_EQ(CComm_Concord::NextStep(7), 8);
}

TEST(TransactionEngine, AFinalizedStepKeepsOrDropsItsActionData)
{
    CComm_Concord comm;
    for (bool deleteAction : {false, true}) {
        CUserRequest request;
        request.m_nStep = 3;
        auto action = std::make_unique<CDataActionConcord>(false);
        action->m_nActionResult = -50;
        request.m_pActionData = std::move(action);
        EXPECT_EQ(comm.FinalizeStep("test", request, deleteAction), -50);
        EXPECT_TRUE(request.m_bStepDone);
        EXPECT_EQ(request.m_nStep, 4);
        EXPECT_EQ(request.m_pActionData == nullptr, deleteAction);
    }
    CUserRequest errorStep;
    errorStep.m_nStep = -1;
    errorStep.m_pActionData = std::make_unique<CDataActionConcord>(false);
    comm.FinalizeStep("test", errorStep, true);
    EXPECT_EQ(errorStep.m_nStep, -1);
}

TEST(TransactionEngine, ATicketThatCannotBePolledEndsItsStep)
{
    CComm_Concord comm;
    CUserRequest request;
    request.m_nState = kRequestStateCallIssued;
    auto action = std::make_unique<CDataActionConcord>(false);
    // A ticket whose call was destroyed: the runtime refuses to look at it.
    action->m_pTicket->core = -1;
    request.m_pActionData = std::move(action);
    const int32_t checked = comm.CheckActionProgress(request);
    EXPECT_NE(checked, kApOk);
    EXPECT_EQ(request.m_nState, kRequestStateError);
    EXPECT_EQ(request.m_pActionData, nullptr);
}

class Engine : public ServerCommTest
{
protected:
    void SetUp() override
    {
        ServerCommTest::SetUp();
        AddTicket();
        MainConnection();
        m_countJobs = std::make_unique<CountJobsTransaction>(*m_comm);
        Access::AddRequestName(
            m_gateway, L"CountJobs",
            [this](CUserRequest& request) { return (*m_countJobs)(request); },
            Access::CheckActionProgress(m_gateway), Access::ProgressCalculation(m_gateway));
    }

    CUserRequestPtr Queue()
    {
        auto request = std::make_shared<CUserRequest>();
        EXPECT_GT(m_gateway.AddRequest(L"CountJobs", request, Server), 0);
        return request;
    }

    std::unique_ptr<CountJobsTransaction> m_countJobs;
};

TEST_F(Engine, ACollectingStepTakesTheCallsResult)
{
    EXPECT_EQ(m_gateway.AddRequestWithData(Server, "CountJobs", nullptr, true), kApOk);
    EXPECT_EQ(m_countJobs->count, 0);

    m_sim.SetSwitch("JOBM_getNumJobs", -50);
    EXPECT_EQ(m_gateway.AddRequestWithData(Server, "CountJobs", nullptr, true), -50);
}

TEST_F(Engine, ARunningCallHoldsItsStepAt99)
{
    m_sim.SetLatency("JOBM_getNumJobs", 600);
    const CUserRequestPtr request = Queue();
    ASSERT_TRUE(WaitUntil([&] { return request->m_nStepProgress == 99; }));
    EXPECT_EQ(m_countJobs->count, -1) << "nothing collected while the call runs";
    EXPECT_EQ(request->m_nProgress, 49);
    ASSERT_TRUE(WaitUntil([&] { return request->m_nProgress == 100; }));
    EXPECT_EQ(request->m_nResult, kApOk);
}

// The worker sleeps only until a wake-up here: the request ends only if the call's end woke it.
TEST_F(Engine, ARequestWaitingOnACallResumesWhenTheCallEnds)
{
    CRequestProcessorTestAccess::SleepOnlyUntilWokenUp(*Access::RequestProcessor(m_gateway));
    m_sim.SetLatency("JOBM_getNumJobs", 300);
    const CUserRequestPtr request = Queue();
    ASSERT_TRUE(WaitUntil([&] { return request->m_nProgress == 100; }));
    EXPECT_EQ(request->m_nResult, kApOk);
    EXPECT_EQ(m_countJobs->count, 0);
}

// With the request worker gone, a blocking wait runs the request's call and collects it: the
// call's reply wakes the thread that continues the request.
TEST_F(Engine, ABlockingWaitRunsTheCallAndCollectsItWithoutTheRequestWorker)
{
    CRequestProcessorTestAccess::StopRequestWorker(*Access::RequestProcessor(m_gateway));
    m_sim.SetLatency("JOBM_getNumJobs", 100);
    const auto request = std::make_shared<CUserRequest>();
    const int32_t id = m_gateway.AddRequest(L"CountJobs", request, Server);
    ASSERT_GT(id, 0);
    auto waited = std::async(std::launch::async,
                             [this, id] { return m_gateway.GetResult(id, true, Server); });
    const bool ended = waited.wait_for(Patience) == std::future_status::ready;
    if (!ended)
        m_gateway.CancelRequest(id); // ends the wait
    EXPECT_TRUE(ended) << "the request waited for the worker";
    EXPECT_EQ(waited.get(), ended ? kApOk : kApRequestIdNotFound);
    EXPECT_EQ(m_countJobs->count, ended ? 0 : -1);
}

// The thread that ends each CountJobs call, taken by an end callback the request's first step
// registers on its ticket.
class CallThreads : public Engine
{
protected:
    void SetUp() override
    {
        Engine::SetUp();
        Access::AddRequestName(
            m_gateway, L"CountJobsOnWhichThread",
            [this](CUserRequest& request) {
                const bool issuing = request.m_nStep == 0;
                const int32_t result = (*m_countJobs)(request);
                auto* action = dynamic_cast<CDataActionConcord*>(request.m_pActionData.get());
                if (issuing && action != nullptr)
                    NB_registerCallback(action->Ticket(), this, &RecordThread);
                return result;
            },
            Access::CheckActionProgress(m_gateway), Access::ProgressCalculation(m_gateway));
    }

    static void RecordThread(void* fixture, int32_t /*result*/)
    {
        auto& self = *static_cast<CallThreads*>(fixture);
        std::lock_guard<std::mutex> lock(self.m_mutex);
        self.m_callThreads.push_back(std::this_thread::get_id());
    }

    std::vector<std::thread::id> CallThreadsSoFar()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_callThreads;
    }

    std::mutex m_mutex;
    std::vector<std::thread::id> m_callThreads;
};

// A blocking request wakes neither the request worker nor a ticket thread: the waiting thread
// takes each step and runs the call itself, as a blocking call would. The worker sleeps until a
// wake-up here, so it cannot take the request first.
TEST_F(CallThreads, ABlockingRequestRunsOnTheWaitingThreadAlone)
{
    CRequestProcessorTestAccess::SleepOnlyUntilWokenUp(*Access::RequestProcessor(m_gateway));
    constexpr int Requests = 50;
    const uint64_t wakeupsBefore = CRequestProcessor::Wakeup().Count();
    for (int i = 0; i < Requests; ++i)
        ASSERT_EQ(m_gateway.AddRequestWithData(Server, "CountJobsOnWhichThread", nullptr, true),
                  kApOk);
    EXPECT_EQ(CRequestProcessor::Wakeup().Count(), wakeupsBefore) << "the request worker woke";
    const std::vector<std::thread::id> threads = CallThreadsSoFar();
    ASSERT_EQ(threads.size(), static_cast<std::size_t>(Requests));
    EXPECT_EQ(std::count(threads.begin(), threads.end(), std::this_thread::get_id()), Requests)
        << "a ticket thread ran a call";
}

// A cancel from another thread ends a blocking wait whose call runs on the waiting thread: the
// released ticket's call ends with the cancel, and nothing is collected.
TEST_F(Engine, ACancelEndsABlockingWaitThatRunsTheCall)
{
    m_sim.SetLatency("JOBM_getNumJobs", 1500);
    const auto request = std::make_shared<CUserRequest>();
    const int32_t id = m_gateway.AddRequest(L"CountJobs", request, Server);
    ASSERT_GT(id, 0);
    auto waited = std::async(std::launch::async,
                             [this, id] { return m_gateway.GetResult(id, true, Server); });
    ASSERT_TRUE(WaitUntil([&] { return request->m_nStepProgress == 99; }));
    ASSERT_EQ(m_gateway.CancelRequest(id), kApOk);
    ASSERT_EQ(waited.wait_for(Patience), std::future_status::ready) << "the wait ran on";
    EXPECT_EQ(waited.get(), kApRequestIdNotFound) << "a cancelled request's id is forgotten";
    EXPECT_EQ(m_countJobs->count, -1);
}

TEST_F(Engine, ACancelledCallEndsAtOnceWhileItsTicketIsReleasedBehind)
{
    m_sim.SetLatency("JOBM_getNumJobs", 1500);
    const CUserRequestPtr request = Queue();
    ASSERT_TRUE(WaitUntil([&] { return request->m_nStepProgress == 99; }));
    const auto cancelled = Clock::now();
    ASSERT_EQ(Access::RequestProcessor(m_gateway)->CancelRequest(request), kApOk);
    ASSERT_TRUE(WaitUntil([&] { return request->m_nResult != kApOk; }));
    EXPECT_EQ(request->m_nResult, kApRequestCanceled);
    EXPECT_LT(Clock::now() - cancelled, milliseconds(1000)) << "never waits for the call";
    EXPECT_EQ(request->m_pActionData, nullptr);
    EXPECT_EQ(m_countJobs->count, -1);
}

} // namespace
