// The gateway's request registry over a running request processor, with request names of the
// tests' own: IDs, progress reports, blocking waits, cancels, and the end of the gateway.
#include "gateway/ApResultCodes.h"
#include "processing/ApThread.h"
#include "ApplicationProcessorTestAccess.h"
#include "Patience.h"
#include "ThreadNames.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace {

using namespace quarn_ap_internal_framework;
using Access = CApplicationProcessorTestAccess;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Reports success and changes nothing. As a check it leaves the step progress where it was, so a
// request with an issued call stays in the queue. Requests are registered with its address, so it
// has to outlive the processors.
const StepFunctor NoStep = [](CUserRequest&) { return kApOk; };

// Transactions of the tests' request names.
int32_t Finishes(CUserRequest& request)
{
    // Reaches 100 in the first transaction, so the request is done without any check.
    request.m_nProgress = 100;
    return kApOk;
}
int32_t FailsOutOfOrder(CUserRequest& request)
{
    // The state is written before the code is returned, which leaves a moment when the request
    // looks failed but has no result yet.
    request.m_nState = kRequestStateError;
    return kApStepOutOfOrder;
}
int32_t RunsForEver(CUserRequest& request)
{
    // Marks a call as issued. With NoStep as its check that call never ends, and the request stays
    // until it is cancelled or the processor stops.
    request.m_nState = kRequestStateCallIssued;
    return kApOk;
}
int32_t RunsAt40(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    // A progress between the two ends lets a test tell a wait that gave up halfway from one that
    // saw success.
    request.m_nProgress = 40;
    return kApOk;
}
int32_t HoldsThePass(CUserRequest& request)
{
    // Blocks the thread that runs the pass for 600 ms, so requests queued behind this one cannot
    // start until then.
    std::this_thread::sleep_for(milliseconds(600));
    return Finishes(request);
}

// Looks every 2 ms until the condition holds or the patience runs out. The condition may be called
// many times, so one that uses up its answer, such as asking for a finished request's progress,
// has to keep the value itself.
template <class Condition> bool WaitUntil(Condition condition)
{
    const auto deadline = Clock::now() + Patience;
    while (!condition()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(milliseconds(2));
    }
    return true;
}

long Elapsed(Clock::time_point since)
{
    return static_cast<long>(
        std::chrono::duration_cast<milliseconds>(Clock::now() - since).count());
}

class RequestRegistry : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_processor.Initialize(kCommProtocolConcord, nullptr), kApOk);
        AddName(L"Finishes", Finishes);
        AddName(L"Fails", FailsOutOfOrder);
        AddName(L"Runs", RunsForEver);
        AddName(L"RunsAt40", RunsAt40);
        AddName(L"HoldsThePass", HoldsThePass);
        // Its check is the counting functor, and the request never finishes, so m_ticks rises
        // whenever a pass looks at it.
        Access::AddRequestName(m_processor, L"Ticks", RunsForEver, &m_tick, &NoStep);
    }
    void AddName(const wchar_t* name, int32_t (*transaction)(CUserRequest&))
    {
        Access::AddRequestName(m_processor, name, transaction, &NoStep, &NoStep);
    }
    // The default argument is evaluated anew for each call, so calls that leave it out do not
    // share a request.
    int32_t Add(const wchar_t* name, CUserRequestPtr request = std::make_shared<CUserRequest>())
    {
        return m_processor.AddRequest(name, request, L"server");
    }
    // Returns right after a pass of the request thread, so the next one is about 100 ms away.
    void AfterAPass()
    {
        // The ticking request is added at the first use and takes an ID of its own. A test that
        // calls this first gets 2 for its next request, not 1.
        if (!m_ticking) {
            ASSERT_GT(Add(L"Ticks"), 0);
            m_ticking = true;
        }
        // Waits for a change from the value just read and not for a fixed count, so it can be
        // called again later in a test.
        const int ticks = m_ticks;
        ASSERT_TRUE(WaitUntil([&] { return m_ticks != ticks; }));
    }

    // Atomic because the thread running the passes counts up while the test thread reads.
    std::atomic<int> m_ticks{0};
    const StepFunctor m_tick = [this](CUserRequest&) {
        ++m_ticks;
        return kApOk;
    };
    bool m_ticking = false;
    CApplicationProcessor m_processor;  // last: its workers use the functors above
};

TEST(RequestRegistryStates, RefusesRequestsBeforeStartUp)
{
    CApplicationProcessor processor;
    EXPECT_EQ(processor.AddRequest(L"Connect", std::make_shared<CUserRequest>(), L"server"),
              kApNotInitialized);
    EXPECT_EQ(processor.CancelRequest(1), kApNotInitialized);
    EXPECT_EQ(processor.AddUpdateEvent(CEvent()), kApNotInitialized);
    // Asking for progress gives the unknown-ID answer even before start-up, unlike the calls
    // above, which report the missing initialisation.
    EXPECT_EQ(processor.GetRequestProgress(1), kApRequestIdNotFound);
}

TEST(RequestRegistryStates, JobStubsAnswerTheSameInEveryState)
{
    // Run before start-up, while running and after Cleanup; the answers must be the same at all
    // three points.
    const auto expectStubs = [](const CApplicationProcessor& processor) {
        std::vector<KeyValue> properties;
        EXPECT_EQ(processor.GetJobsProperties(L"server", {L"1"}, properties),
                  kApDataSourceNotFound);
        // Starts as a pointer that is not null, so that any write to it by the stub, even of null,
        // would be noticed.
        void* jobManager = &properties;
        EXPECT_EQ(processor.GetJobMgr(L"server", jobManager), kApNotImplemented);
        EXPECT_EQ(jobManager, &properties);
        EXPECT_FALSE(processor.IsUsingFrameworkDictionary());
    };
    CApplicationProcessor processor;
    expectStubs(processor);
    ASSERT_EQ(processor.Initialize(kCommProtocolConcord, nullptr), kApOk);
    expectStubs(processor);
    processor.Cleanup();
    expectStubs(processor);
}

TEST_F(RequestRegistry, GivesIdsFromOneAndNoneToRefusedRequests)
{
    struct Case
    {
        const wchar_t* name;
        int32_t result;
    };
    // A refused name uses up no ID: after 1 for the first request, the misspelt "finishes" gets an
    // error and the next good name still gets 2. That row also shows that names are matched with
    // their case.
    const Case cases[] = {{L"Unknown", kApUnknownRequest},
                          {L"Finishes", 1},
                          {L"finishes", kApUnknownRequest},
                          {L"Runs", 2},
                          {L"Finishes", 3}};
    for (const Case& c : cases)
        EXPECT_EQ(Add(c.name), c.result) << testing::PrintToString(std::wstring(c.name));
    EXPECT_EQ(m_processor.AddRequest(L"Finishes", nullptr, L"server"), kApNullParameter);
    // The null request was refused under a known name, and the next ID is still 4, directly after
    // 3.
    EXPECT_EQ(Add(L"Finishes"), 4);
}

TEST_F(RequestRegistry, ARunningRequestNeverReportsZero)
{
    const auto request = std::make_shared<CUserRequest>();
    const int32_t id = Add(L"Runs", request);
    // Waits for the step to have run, so that the progress of 0 it left behind belongs to a
    // running request.
    ASSERT_TRUE(WaitUntil([&] { return request->m_nState == kRequestStateCallIssued; }));
    EXPECT_EQ(m_processor.GetRequestProgress(id), 1);
    // The raised value is also stored in the request, not merely returned to the caller.
    EXPECT_EQ(request->m_nProgress, 1);
    EXPECT_EQ(m_processor.GetRequestProgress(id), 1) << "still registered";
}

TEST_F(RequestRegistry, ReportsTheEndOnceThenForgetsTheId)
{
    struct Case
    {
        const wchar_t* name;
        int32_t report;
    };
    for (const Case& c : {Case{L"Finishes", 100}, Case{L"Fails", kApStepOutOfOrder}}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        const int32_t id = Add(c.name);
        int32_t progress = 0;
        // The call that reports the end also drops the ID, so the value is kept outside the
        // lambda; asking once more would give the unknown-ID code. A negative value is an error
        // and 100 is success, and both end the loop.
        ASSERT_TRUE(WaitUntil([&] {
            progress = m_processor.GetRequestProgress(id);
            return progress < 0 || progress == 100;
        }));
        EXPECT_EQ(progress, c.report);
        EXPECT_EQ(m_processor.GetRequestProgress(id), kApRequestIdNotFound);
    }
}

TEST_F(RequestRegistry, AnswersWithoutWaitingWhenThereIsNothingToWaitFor)
{
    const auto started = Clock::now();
    // No request has the ID 5 here. Without blocking the number comes straight back, and with
    // blocking an error code or 0 does too, so a caller can pass on whatever AddRequest returned.
    EXPECT_EQ(m_processor.GetResult(5, /*block=*/false, L"server"), 5);
    EXPECT_EQ(m_processor.GetResult(kApUnknownRequest, /*block=*/true, L"server"),
              kApUnknownRequest);
    EXPECT_EQ(m_processor.GetResult(0, /*block=*/true, L"server"), 0);
    EXPECT_LT(Elapsed(started), 150) << "a blocking wait takes 400 ms";
}

TEST_F(RequestRegistry, AnswersAtOnceForAFinishedRequest)
{
    const auto request = std::make_shared<CUserRequest>();
    const int32_t id = Add(L"Finishes", request);
    // The request is finished before the wait begins, so the time measured is that of the answer
    // and not of the work.
    ASSERT_TRUE(WaitUntil([&] { return request->m_nProgress == 100; }));
    const auto started = Clock::now();
    EXPECT_EQ(m_processor.GetResult(id, /*block=*/true, L"server"), kApOk);
    EXPECT_LT(Elapsed(started), 2000);
    // The blocking wait has already handed out the end, so the ID is gone, just as after a
    // progress call that reports it.
    EXPECT_EQ(m_processor.GetRequestProgress(id), kApRequestIdNotFound);
}

TEST_F(RequestRegistry, BlockingWaitEndsWithTheRequestsError)
{
    EXPECT_EQ(m_processor.GetResult(Add(L"Fails"), /*block=*/true, L"server"), kApStepOutOfOrder);
    EXPECT_EQ(m_processor.GetResult(99, /*block=*/true, L"server"), kApRequestIdNotFound);
}

// A failing step writes its request's state or progress before the worker stores the step's
// result; a caller looking in between must see a running request, never a success.
TEST_F(RequestRegistry, AFailingStepReadsAsRunningUntilItsResultIsStored)
{
    const struct
    {
        const wchar_t* name;
        void (*markFirst)(CUserRequest&);
    } cases[] = {
        {L"ErrorStateFirst", [](CUserRequest& request) { request.m_nState = kRequestStateError; }},
        {L"FullProgressFirst", [](CUserRequest& request) { request.m_nProgress = 100; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        // Made anew for each case, because a promise can be fulfilled once. The transaction refers
        // to them, so one request per name is added and its end awaited before they go out of
        // scope.
        std::promise<void> marked;
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        Access::AddRequestName(
            m_processor, c.name,
            [&](CUserRequest& request) {
                // The mark is made first, then announced, and then the step is held. This keeps
                // open the gap between the written state or progress and the returned error for as
                // long as the test needs.
                c.markFirst(request);
                marked.set_value();
                released.wait();
                return kApStepOutOfOrder;
            },
            &NoStep, &NoStep);
        const int32_t id = Add(c.name);
        marked.get_future().wait();
        const int32_t progress = m_processor.GetRequestProgress(id);
        // Both marks must read as a running request: even a stored progress of 100 has to be
        // reported below 100 until the step's result is known.
        EXPECT_TRUE(progress >= 1 && progress <= 99) << progress;
        // The wait is started while the step may still be held, so it can meet the half-finished
        // request too; it must return the step's error and not a success.
        std::future<int32_t> waited = std::async(std::launch::async, [&] {
            return m_processor.GetResult(id, /*block=*/true, L"server");
        });
        release.set_value();
        EXPECT_EQ(waited.get(), kApStepOutOfOrder);
    }
}

// The first poll comes 200 ms after the request was queued; a pass held up longer must not be
// read as success.
TEST_F(RequestRegistry, BlockingWaitOutlastsARequestNotYetStarted)
{
    // Starts from a known point in the worker's rhythm.
    AfterAPass();
    // Queued ahead of the request under test and blocking for 600 ms, it keeps that one in its
    // first state well past the 200 ms of the first poll.
    ASSERT_GT(Add(L"HoldsThePass"), 0);
    const int32_t id = Add(L"Fails");
    EXPECT_EQ(m_processor.GetResult(id, /*block=*/true, L"server"), kApStepOutOfOrder);
}

TEST_F(RequestRegistry, BlockingWaitGivesUpOnALostConnection)
{
    CComm_ConcordTestAccess::OpenTicket(*Access::Comm(m_processor), L"server");
    // Leaves an error on the open connection, which is what the waits below find when they look at
    // the server.
    ASSERT_EQ(m_processor.SetLastError(L"server", -9), kApOk);
    struct Case
    {
        const wchar_t* name;
        int32_t result;
    };
    // An unfinished request ends the wait with the progress it has reached, 40, while a finished
    // one still gives success despite the error.
    for (const Case& c : {Case{L"RunsAt40", 40}, Case{L"Finishes", kApOk}}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        const auto request = std::make_shared<CUserRequest>();
        const int32_t id = Add(c.name, request);
        // Waits for the transaction's own value. Before that the progress is 0, and the wait could
        // answer for a request that had not started.
        ASSERT_TRUE(WaitUntil([&] { return request->m_nProgress != 0; }));
        const auto started = Clock::now();
        EXPECT_EQ(m_processor.GetResult(id, /*block=*/true, L"server"), c.result);
        EXPECT_LT(Elapsed(started), 1500) << "one poll";
    }
    // The transaction does run but changes neither state nor progress, so the request looks
    // untouched. With no progress to give back, the wait returns the connection's error, -9.
    AddName(L"NeverStarts", [](CUserRequest&) { return kApOk; });
    EXPECT_EQ(m_processor.GetResult(Add(L"NeverStarts"), /*block=*/true, L"server"), -9)
        << "a request that never started did not succeed";
}

// The request thread takes a request up as soon as it is queued: the waiting one never leaves
// its first state, as one the stopping processor never reached.
TEST_F(RequestRegistry, AStoppedProcessorTakesNoRequestAndEndsTheWaits)
{
    AddName(L"NeverStarts", [](CUserRequest&) { return kApOk; });
    AfterAPass();
    const int32_t waiting = Add(L"NeverStarts");
    // ID 1 went to the ticking request that AfterAPass added.
    ASSERT_EQ(waiting, 2);
    CRequestProcessorTestAccess::MarkDone(*Access::RequestProcessor(m_processor));
    EXPECT_EQ(Add(L"Finishes"), kApTerminating);
    // 3 is the ID the refused request would have received.
    EXPECT_EQ(m_processor.GetRequestProgress(3), kApRequestIdNotFound) << "nothing registered";
    // ID 1 is still registered, so the answer comes from the stopped processor and not from a
    // failed lookup.
    EXPECT_EQ(m_processor.CancelRequest(1), kApTerminating);
    EXPECT_EQ(m_processor.GetResult(waiting, /*block=*/true, L"server"), kApTerminating);
    // The wait that ended with the stop also removed the ID.
    EXPECT_EQ(m_processor.GetRequestProgress(waiting), kApRequestIdNotFound);
}

TEST_F(RequestRegistry, CancelMarksTheRequestAndForgetsItsId)
{
    const auto request = std::make_shared<CUserRequest>();
    const int32_t id = Add(L"Runs", request);
    ASSERT_TRUE(WaitUntil([&] { return request->m_nState == kRequestStateCallIssued; }));
    EXPECT_EQ(m_processor.CancelRequest(id), kApOk);
    // Read through the test's own pointer, since the ID no longer leads to the request once it is
    // cancelled.
    EXPECT_EQ(request->m_nState, kRequestStateCancel);
    EXPECT_EQ(m_processor.CancelRequest(id), kApRequestIdNotFound);
    EXPECT_EQ(m_processor.GetRequestProgress(id), kApRequestIdNotFound);
    EXPECT_EQ(m_processor.CancelRequest(77), kApRequestIdNotFound);
}

// A blocking wait moves its request on itself: with the request worker gone, the caller runs the
// passes, and every step of a request of several steps, to the end.
TEST_F(RequestRegistry, ABlockingWaitRunsItsRequestWithoutTheRequestWorker)
{
    // Reports the call as ended at every check, so no step has to wait for a server.
    const StepFunctor callEnded = [](CUserRequest& request) {
        request.m_nStepProgress = 100;
        return kApOk;
    };
    std::atomic<int> steps{0};
    Access::AddRequestName(
        m_processor, L"FourSteps",
        [&steps](CUserRequest& request) {
            ++steps;
            request.m_nState = kRequestStateCallIssued;
            // m_nStep goes from 0 to 3 in the first three runs, and the fourth, finding 3, sets
            // the progress to 100. That is the count of 4 expected at the end.
            if (request.m_nStep == 3)
                request.m_nProgress = 100;
            else
                ++request.m_nStep;
            return kApOk;
        },
        &callEnded, &NoStep);
    // Stopped before the request is added, so that no pass of the worker can have moved it on.
    CRequestProcessorTestAccess::StopRequestWorker(*Access::RequestProcessor(m_processor));
    const int32_t id = Add(L"FourSteps");
    // The wait runs on a second thread, so that one which makes no headway can be noticed and
    // ended from here.
    auto waited = std::async(std::launch::async, [this, id] {
        return m_processor.GetResult(id, /*block=*/true, L"server");
    });
    const bool ended = waited.wait_for(Patience) == std::future_status::ready;
    if (!ended)
        m_processor.CancelRequest(id); // ends the wait
    EXPECT_TRUE(ended) << "the request waited for the worker";
    // If the cancel was needed, the ID is gone and the wait ends with the unknown-ID code;
    // otherwise it returns success.
    EXPECT_EQ(waited.get(), ended ? kApOk : kApRequestIdNotFound);
    EXPECT_EQ(steps, 4);
}

// A blocking wait holds no lock: another thread's request is queued while the first one runs.
TEST_F(RequestRegistry, AWaitingCallerDoesNotHoldUpAnotherThreadsRequest)
{
    std::atomic<bool> started{false};
    std::atomic<bool> released{false};
    const StepFunctor heldCall = [&released](CUserRequest& request) {
        // Until the flag is set the call stays at 0 and the first request cannot finish, which
        // keeps its caller waiting.
        request.m_nStepProgress = released ? 100 : 0;
        return kApOk;
    };
    Access::AddRequestName(
        m_processor, L"Held",
        [&started](CUserRequest& request) {
            // The first run finds the new state and issues the call. The next comes after the
            // check has reported 100 and finishes the request.
            if (request.m_nState != kRequestStateNew)
                return Finishes(request);
            request.m_nState = kRequestStateCallIssued;
            started = true;
            return kApOk;
        },
        &heldCall, &NoStep);
    // Needs no atomic: the thread writes it, and it is read after the join.
    int32_t firstResult = -1;
    std::thread first(
        [&] { firstResult = m_processor.AddRequestWithData(L"server", "Held", nullptr, true); });
    ASSERT_TRUE(WaitUntil([&] { return started.load(); }));
    auto second = std::async(std::launch::async, [this] {
        return m_processor.AddRequestWithData(L"server", "Finishes", nullptr, false);
    });
    // Taken before the release, because afterwards the second caller could get through even if it
    // had been held up.
    const bool queuedWhileTheFirstWaits = second.wait_for(Patience) == std::future_status::ready;
    released = true;
    first.join();
    EXPECT_TRUE(queuedWhileTheFirstWaits);
    EXPECT_GT(second.get(), 0);
    EXPECT_EQ(firstResult, kApOk);
}

// Callers on several threads while the processor runs: clean under ThreadSanitizer, and every
// accepted request gets an ID of its own.
TEST_F(RequestRegistry, ServesCallersOnManyThreads)
{
    std::mutex mutex;
    std::set<int32_t> ids;
    std::vector<std::thread> callers;
    for (int i = 0; i < 6; ++i) {
        callers.emplace_back([&, i] {
            for (int j = 0; j < 40; ++j) {
                // Half of the requests finish by themselves and half run on, so progress calls and
                // cancels meet requests in different states. Their answers are not checked, as
                // they depend on timing.
                const int32_t id = Add(j % 2 == 0 ? L"Runs" : L"Finishes");
                m_processor.GetRequestProgress(id);
                if ((i + j) % 3 == 0)
                    m_processor.CancelRequest(id);
                // Locked after the calls to the gateway, so that the test's own mutex does not put
                // those calls in sequence.
                std::lock_guard<std::mutex> lock(mutex);
                ids.insert(id);
            }
        });
    }
    for (std::thread& caller : callers)
        caller.join();
    // Six callers with 40 requests each make 240. As many different values, with 1 the lowest and
    // 240 the highest, leave room for neither a gap, a duplicate nor an error code.
    EXPECT_EQ(ids.size(), 240u);
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 240);
}

TEST(RequestRegistryStates, LeavesNoThreadBehind)
{
    // Compared with the count at the start, as threads of the same name may already exist.
    const int before = CountThreadsNamed(ApThreadName);
    std::atomic<int> deliveries{0};
    // The processor is given the address of this callback, so the callback and its counter are
    // declared outside the block and outlive it.
    const SubscriberCallback callback = [&deliveries](CEvent&) { ++deliveries; };
    {
        stAppSettings settings;
        settings.m_nFlags = kAppFlagUpdateEvents;
        CApplicationProcessor processor;
        ASSERT_EQ(processor.Initialize(kCommProtocolConcord, &settings), kApOk);
        Access::AddRequestName(processor, L"Runs", RunsForEver, &NoStep, &NoStep);
        processor.AddRequest(L"Runs", std::make_shared<CUserRequest>(), L"server");
        processor.Subscribe(kSubscriptionJobs, &callback);
        CEvent event;
        // The type has to match the subscription made above for the callback to be called.
        event.SetType(kSubscriptionJobs);
        processor.AddUpdateEvent(event);
        EXPECT_GT(CountThreadsNamed(ApThreadName), before);
        // Waits for a delivery before the block ends, so that the count afterwards also covers the
        // thread that made it.
        ASSERT_TRUE(WaitUntil([&] { return deliveries > 0; }));
    }
    // A detached delivery may still be leaving the kernel's task list.
    EXPECT_TRUE(WaitUntil([&] { return CountThreadsNamed(ApThreadName) == before; }));
}

} // namespace
