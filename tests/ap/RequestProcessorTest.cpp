// The request processor: one pass over its queues, the order of the passes, its workers, and
// how it refuses work once it stops.
#include "gateway/ApResultCodes.h"
#include "ApplicationProcessorTestAccess.h"
#include "Patience.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace quarn_ap_internal_framework;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Step functors that log "<step><request>" (T transaction, C check, P progress) and then do what
// the test asks of them.
class StepLog
{
public:
    using Effect = std::function<int32_t(CUserRequest&)>;

    // The three effects can be replaced after construction: the logging functors hold references
    // to these members, so assigning log.check later still takes effect. Assign them before a
    // worker can run a step, because nothing guards them.
    Effect transaction = [](CUserRequest&) { return kApOk; };
    Effect check = [](CUserRequest&) { return kApOk; };
    Effect progress = [](CUserRequest&) { return kApOk; };

    // A request that runs these functors, labelled by its data-source name.
    CUserRequestPtr Request(const wchar_t* label, int32_t state = kRequestStateNew,
                            int32_t kind = 0)
    {
        auto request = std::make_shared<CUserRequest>();
        request->m_strDataSrcName = label;
        request->m_nState = state;
        request->m_nKind = kind;
        // The request gets the addresses of functors that belong to this log, so the log must
        // outlive any processor that may still run the request. The tests declare the log before
        // the processor, which gives that order of destruction.
        request->m_pTransaction = &m_transaction;
        request->m_pCheckProgress = &m_check;
        request->m_pCalcProgress = &m_progress;
        return request;
    }
    // Returns a copy made under the lock, since a worker may append another entry while the test
    // compares the list.
    std::vector<std::string> Calls()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }

private:
    StepFunctor Logging(char step, Effect& effect)
    {
        // The entry is written before the effect runs, so a step that throws is still in the log.
        // The lock ends before the effect starts, so an effect that blocks or calls back into the
        // processor does not hold up Calls().
        return [this, step, &effect](CUserRequest& request) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                std::string entry(1, step);
                // Narrows the label one character at a time, which keeps plain ASCII labels
                // readable: step 'T' on L"A" gives "TA".
                for (wchar_t c : request.GetDataSrcName())
                    entry += static_cast<char>(c);
                m_calls.push_back(entry);
            }
            return effect(request);
        };
    }

    std::mutex m_mutex;
    std::vector<std::string> m_calls;  // guarded by m_mutex
    const StepFunctor m_transaction = Logging('T', transaction);
    const StepFunctor m_check = Logging('C', check);
    const StepFunctor m_progress = Logging('P', progress);
};

// Whether the queue still holds the request: the exit procedure marks exactly the queued ones.
bool IsQueued(CRequestProcessor& processor, CUserRequest& request)
{
    // The state is saved and put back because the exit procedure is used here just as a probe.
    // Other requests in the same queue keep the cancel mark it gives them.
    const int32_t state = request.m_nState;
    // Starts from a state other than cancel, so that a request cancelled earlier is not taken for
    // one the exit procedure has just marked.
    request.m_nState = kRequestStateCallIssued;
    processor.RunExitProc();
    const bool queued = request.m_nState == kRequestStateCancel;
    request.m_nState = state;
    return queued;
}

using Calls = std::vector<std::string>;

// Waits on the request's own signal until it has left the queue; false after the patience.
bool LeavesTheQueue(CUserRequest& request)
{
    const auto deadline = Clock::now() + Patience;
    for (;;) {
        // The count is read before the request is looked at. If the request leaves between the
        // look and the wait, the count no longer equals the one seen, so the wait does not sleep
        // through that signal.
        const uint64_t seen = request.m_waiters.Count();
        if (request.m_nProgress == 100 || request.m_nResult != kApOk)
            return true;
        // When the wait reports the deadline, one last look decides, so a request that left at the
        // last moment still counts as gone.
        if (!request.m_waiters.WaitUntil(seen, deadline))
            return request.m_nProgress == 100 || request.m_nResult != kApOk;
    }
}

// A transaction of `steps` steps that need no server: each one's call has ended by the next
// check.
StepLog::Effect LocalSteps(int32_t steps)
{
    // The transaction runs steps + 1 times for a request whose m_nStep starts at 0. With steps =
    // 3, three runs raise m_nStep to 3 and the fourth, finding them equal, sets the progress to
    // 100.
    return [steps](CUserRequest& r) {
        // Leaving the new state makes the next pass begin with the check instead of treating the
        // request as one still to be started.
        r.m_nState = kRequestStateCallIssued;
        if (r.m_nStep == steps)
            r.m_nProgress = 100;
        else
            ++r.m_nStep;
        return kApOk;
    };
}

// Tells the test thread that the worker has looked at a request once.
class FirstLook
{
public:
    void Tell()
    {
        // The check that calls this runs again on later passes, and a second set_value on the same
        // promise would throw, so just the first call goes through.
        std::call_once(m_once, [this] { m_looked.set_value(); });
    }
    // Waits without taking the value out of the future; false means that no look came within the
    // patience.
    bool Happened() { return m_future.wait_for(Patience) == std::future_status::ready; }

private:
    std::once_flag m_once;
    std::promise<void> m_looked;
    // Must stay below m_looked, because members are initialised in declaration order and this one
    // is made from the promise.
    std::future<void> m_future = m_looked.get_future();
};

// A step progress of 100 tells the processor that the running call has ended, so the same pass
// goes on to the transaction for the next step.
const StepLog::Effect CallEnded = [](CUserRequest& r) {
    r.m_nStepProgress = 100;
    return kApOk;
};

// Initialize is not called here, so no worker competes with the test: the one pass is the
// ProcessRequestQueue call on the test's own thread. Each row gives the request's state beforehand
// and the calls, result and queue membership expected after it.
TEST(RequestProcessor, OnePassRunsWhatTheStateAsksFor)
{
    // These build effects from a value: fails(code) makes a step return that code, setsStep(value)
    // makes a check report that much of the running call.
    const auto fails = [](int32_t code) { return [code](CUserRequest&) { return code; }; };
    const auto setsStep = [](int32_t value) {
        return [value](CUserRequest& r) { r.m_nStepProgress = value; return kApOk; };
    };
    const auto throws = [](CUserRequest&) -> int32_t { throw std::runtime_error("step"); };
    struct Case
    {
        const char* name;
        int32_t state;
        int32_t progress;
        StepLog::Effect transaction, check;
        Calls calls;
        int32_t result;
        bool queued;
    };
    const StepLog::Effect ok = [](CUserRequest&) { return kApOk; };
    const StepLog::Effect finishes = [](CUserRequest& r) { r.m_nProgress = 100; return kApOk; };
    // The step progress decides how far a pass goes. At 99 it ends after check and progress ("CA",
    // "PA"); at 100 the transaction follows in the same pass ("TA"). A request in the error state
    // gets no call, and its progress decides whether it stays: at 0 it does, at 100 it leaves.
    const Case cases[] = {
        {"first step", kRequestStateNew, 0, ok, ok, {"TA"}, kApOk, true},
        {"failed first step", kRequestStateNew, 0, fails(kApStepOutOfOrder), ok, {"TA"},
         kApStepOutOfOrder, false},
        {"step still running", kRequestStateCallIssued, 0, ok, setsStep(99), {"CA", "PA"}, kApOk,
         true},
        {"step done, next step", kRequestStateCallIssued, 0, ok, setsStep(100),
         {"CA", "PA", "TA"}, kApOk, true},
        {"last step", kRequestStateCallIssued, 0, finishes, setsStep(100), {"CA", "PA", "TA"},
         kApOk, false},
        {"failed check", kRequestStateCallIssued, 0, ok, fails(kApRequestCanceled), {"CA"},
         kApRequestCanceled, false},
        {"failed step, unfinished", kRequestStateError, 0, ok, ok, {}, kApOk, true},
        {"failed step, finished", kRequestStateError, 100, ok, ok, {}, kApOk, false},
        {"throwing transaction", kRequestStateNew, 0, throws, ok, {"TA"}, kApConcordException,
         false},
        {"throwing check", kRequestStateCallIssued, 0, ok, throws, {"CA"}, kApConcordException,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh log, gateway and processor for each row keep calls and queued requests of one
        // case out of the next.
        StepLog log;
        log.transaction = c.transaction;
        log.check = c.check;
        CApplicationProcessor gateway;
        CRequestProcessor processor(gateway);
        const CUserRequestPtr request = log.Request(L"A", c.state);
        request->m_nProgress = c.progress;
        ASSERT_EQ(processor.AddRequest(request), kApOk);
        processor.ProcessRequestQueue();
        EXPECT_EQ(log.Calls(), c.calls);
        EXPECT_EQ(request->m_nResult, c.result);
        // This comes after the other checks on the request because the probe runs the exit
        // procedure on the processor.
        EXPECT_EQ(IsQueued(processor, *request), c.queued);
        // Three logged calls mean that the transaction followed a check which had set the step
        // progress to 100. The processor must have cleared it, or the new step would look finished
        // before its call had run.
        if (c.calls.size() == 3) {
            EXPECT_EQ(request->m_nStepProgress, 0) << "the next step starts from 0";
        }
    }
}

// The failing check takes the request off the queue in the first pass, so the second pass finds
// nothing to call and the log keeps its single entry.
TEST(RequestProcessor, AFailedRequestIsNeverCalledAgain)
{
    StepLog log;
    log.check = [](CUserRequest&) { return kApRequestDataNull; };
    CApplicationProcessor gateway;
    CRequestProcessor processor(gateway);
    ASSERT_EQ(processor.AddRequest(log.Request(L"A", kRequestStateCallIssued)), kApOk);
    processor.ProcessRequestQueue();
    processor.ProcessRequestQueue();
    EXPECT_EQ(log.Calls(), Calls{"CA"});
}

// When B reaches 100 and is removed, the pass begins again at the front of the queue. A is
// therefore checked twice, before and after B leaves, and C is reached just in the second round.
TEST(RequestProcessor, ALeavingRequestRestartsThePass)
{
    StepLog log;
    log.check = [](CUserRequest& r) {
        // The check sets the overall progress and leaves the step progress alone, so B leaves
        // after its progress call and no transaction is logged for it.
        if (r.GetDataSrcName() == L"B")
            r.m_nProgress = 100;
        return kApOk;
    };
    CApplicationProcessor gateway;
    CRequestProcessor processor(gateway);
    for (const wchar_t* label : {L"A", L"B", L"C"})
        processor.AddRequest(log.Request(label, kRequestStateCallIssued));
    processor.ProcessRequestQueue();
    EXPECT_EQ(log.Calls(), (Calls{"CA", "PA", "CB", "PB", "CA", "PA", "CC", "PC"}));
}

// The requests are added with kinds 0, 1, 0, 1. Those of kind 1 (B, D) run ahead of those of kind
// 0 (A, C), and within a kind the order of adding is kept.
TEST(RequestProcessor, ServesKindOneFirst)
{
    StepLog log;
    CApplicationProcessor gateway;
    CRequestProcessor processor(gateway);
    processor.AddRequest(log.Request(L"A", kRequestStateNew, 0));
    processor.AddRequest(log.Request(L"B", kRequestStateNew, 1));
    processor.AddRequest(log.Request(L"C", kRequestStateNew, 0));
    processor.AddRequest(log.Request(L"D", kRequestStateNew, 1));
    processor.ProcessRequestQueue();
    EXPECT_EQ(log.Calls(), (Calls{"TB", "TD", "TA", "TC"}));
}

TEST(RequestProcessor, RefusesWhatItCannotQueue)
{
    StepLog log;
    CApplicationProcessor gateway;
    CRequestProcessor processor(gateway);
    EXPECT_EQ(processor.AddRequest(nullptr), kApNullParameter);
    // Kinds 0 and 1 are accepted elsewhere in these tests; 2 is the first value past them and is
    // refused with an index error.
    EXPECT_EQ(processor.AddRequest(log.Request(L"A", kRequestStateNew, 2)), kApIndexOutOfBounds);
    // The pass shows that a refusal has no side effect: had the request of kind 2 been queued
    // anyway, its transaction would be in the log.
    processor.ProcessRequestQueue();
    EXPECT_TRUE(log.Calls().empty());
}

TEST(RequestProcessor, CancelMarksTheRequestAndTheExitMarksAllQueued)
{
    StepLog log;
    CApplicationProcessor gateway;
    CRequestProcessor processor(gateway);
    // The two requests have different kinds, so the exit procedure has to mark requests of both to
    // pass.
    const CUserRequestPtr first = log.Request(L"A");
    const CUserRequestPtr second = log.Request(L"B", kRequestStateCallIssued, 1);
    processor.AddRequest(first);
    processor.AddRequest(second);
    // A cancel changes the state of the request it is given and leaves the other one alone. No
    // pass runs in this test, so the marks come from the calls themselves.
    EXPECT_EQ(processor.CancelRequest(first), kApOk);
    EXPECT_EQ(first->m_nState, kRequestStateCancel);
    EXPECT_EQ(second->m_nState, kRequestStateCallIssued);
    processor.RunExitProc();
    EXPECT_EQ(second->m_nState, kRequestStateCancel);
}

TEST(RequestProcessor, KeepsTheUpdateIntervalWithinItsRange)
{
    struct Case
    {
        double seconds;
        int32_t result;
    };
    // Both limits belong to the range: 0.01 and 0.5 are taken, while 0.009 and 0.51 just outside
    // them are refused, as is a negative value.
    const Case cases[] = {{0.009, kApUpdateIntervalOutOfRange},
                          {0.51, kApUpdateIntervalOutOfRange},
                          {0.01, kApOk},
                          {0.5, kApOk},
                          {-1.0, kApUpdateIntervalOutOfRange}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        CApplicationProcessor gateway;
        CRequestProcessor processor(gateway);
        EXPECT_EQ(processor.SetEventUpdateInterval(c.seconds), c.result);
        // A refused value must leave the interval as it was, here the initial 0.2 of a new
        // processor; an accepted one is read back unchanged.
        EXPECT_EQ(processor.GetEventUpdateInterval(), c.result == kApOk ? c.seconds : 0.2);
    }
}

// A blocking wait sleeps on the request's signal: it is woken when the first step has run and
// when the request leaves, never by the steps between.
TEST(RequestProcessor, WakesTheWaitersWhenTheRequestStartsAndWhenItLeaves)
{
    StepLog log;
    log.transaction = LocalSteps(3);
    log.check = CallEnded;
    CApplicationProcessor gateway;
    CRequestProcessor processor(gateway);
    const CUserRequestPtr request = log.Request(L"A");
    ASSERT_EQ(processor.AddRequest(request), kApOk);
    // Read after the request is queued, so that the numbers below cover what the passes signal and
    // nothing from the adding.
    const uint64_t before = request->m_waiters.Count();
    std::vector<uint64_t> wakes;
    // LocalSteps(3) needs four transactions, and with CallEnded each pass runs one of them, so the
    // fourth pass is the one in which the request leaves.
    for (int pass = 0; pass < 4; ++pass) {
        processor.ProcessRequestQueue();
        // Each entry is the total since the start, not the signals of one pass: {1, 1, 1, 2} means
        // one signal in the first pass, none in the next two and one more in the last.
        wakes.push_back(request->m_waiters.Count() - before);
    }
    EXPECT_EQ(request->m_nProgress, 100);
    EXPECT_EQ(wakes, (std::vector<uint64_t>{1, 1, 1, 2})) << "first step, two steps, last step";
}

TEST(RequestProcessor, RunsTheFirstStepWithinAboutOneCycle)
{
    // Declared ahead of the processor, so it is still there if the worker runs the transaction
    // again before the processor ends.
    std::atomic<bool> ran{false};
    StepLog log;
    log.transaction = [&ran](CUserRequest&) {
        ran = true;
        return kApOk;
    };
    CApplicationProcessor gateway;
    CRequestProcessor processor(gateway);
    ASSERT_EQ(processor.Initialize(), kApOk);
    const auto added = Clock::now();
    processor.AddRequest(log.Request(L"A"));
    // The five seconds merely end the loop if the step never runs; the time limit under test is
    // the one checked below.
    while (!ran && Clock::now() - added < std::chrono::seconds(5))
        std::this_thread::sleep_for(milliseconds(2));
    EXPECT_TRUE(ran);
    EXPECT_LT(Clock::now() - added, milliseconds(1000)) << "one cycle is 100 ms";
}

// A step still running when the processor's end begins sees every kind of work refused.
TEST(RequestProcessor, RefusesWorkOnceItsEndHasBegun)
{
    // The values start at 1, which is not the code expected below, so a transaction that never
    // reached the three calls fails the test.
    std::atomic<int32_t> request{1}, cancel{1}, event{1};
    std::atomic<bool> entered{false};
    StepLog log;
    CApplicationProcessor gateway;
    // The transaction is set up before the processor exists and reaches it through this pointer.
    // The processor lives in the inner block, so that its destructor runs while the results are
    // still in scope.
    CRequestProcessor* requests = nullptr;
    CUserRequestPtr late = log.Request(L"late");
    log.transaction = [&](CUserRequest&) {
        entered = true;
        // Holds the step inside the worker until the processor's end has begun. The three calls
        // after it therefore arrive while the processor is stopping but still exists.
        while (!requests->IsDone())
            std::this_thread::sleep_for(milliseconds(1));
        request = requests->AddRequest(late);
        cancel = requests->CancelRequest(late);
        event = requests->AddUpdateEvent(CEvent());
        return kApOk;
    };
    {
        CRequestProcessor running(gateway);
        // Set before Initialize starts the workers, so the transaction cannot find a null pointer.
        requests = &running;
        ASSERT_EQ(running.AddRequest(log.Request(L"A")), kApOk);
        ASSERT_EQ(running.Initialize(), kApOk);
        // The block may end only once the step is running. Otherwise the processor could stop
        // before it had taken up the request, and the calls would not be made.
        while (!entered)
            std::this_thread::sleep_for(milliseconds(1));
    }
    EXPECT_EQ(request, kApTerminating);
    EXPECT_EQ(cancel, kApTerminating);
    EXPECT_EQ(event, kApTerminating);
    // The late request shares this log, so its absence shows that it was refused and not run.
    EXPECT_EQ(log.Calls(), Calls{"TA"});
}

// The workers count as running from their start on, so the gateway's exit wait, which no longer
// naps before it looks, cannot miss one that has not run yet.
TEST(RequestProcessor, CountsItsWorkersInBeforeTheyRun)
{
    CApplicationProcessor gateway;
    CMgrAPThreads& threads = CApplicationProcessorTestAccess::Threads(gateway);
    // The gateway's count is compared with its own earlier value, so the test does not depend on
    // what else is counted there.
    const int32_t before = threads.GetThreadCount();
    {
        CRequestProcessor processor(gateway);
        ASSERT_EQ(processor.Initialize(), kApOk);
        // Looked at directly after Initialize, with no wait in between: a count made by the
        // workers themselves once they ran could still be missing here.
        EXPECT_EQ(threads.GetThreadCount(), before + 2);
    }
    EXPECT_EQ(threads.GetThreadCount(), before) << "both workers counted out at their end";
}

// The workers sleep only until a wake-up here: each test ends only if the event it names woke
// them (a stop wakes the update worker too).
TEST(RequestProcessorWakeUps, ARequestWhoseStepsNeedNoServerRunsWithoutASleep)
{
    StepLog log;
    log.transaction = LocalSteps(5);
    log.check = CallEnded;
    CApplicationProcessor gateway;
    CRequestProcessor processor(gateway);
    // Must come before Initialize, so that the workers go into their first sleep with this
    // setting.
    CRequestProcessorTestAccess::SleepOnlyUntilWokenUp(processor);
    ASSERT_EQ(processor.Initialize(), kApOk);
    const CUserRequestPtr request = log.Request(L"A");
    ASSERT_EQ(processor.AddRequest(request), kApOk);
    EXPECT_TRUE(LeavesTheQueue(*request));
    EXPECT_EQ(request->m_nProgress, 100);
    // LocalSteps(5) takes six transactions. The first stands alone, and the other five each follow
    // a check and a progress call: 1 + 5 * 3 = 16 entries.
    EXPECT_EQ(log.Calls().size(), 1u + 5 * 3) << "the first step, then check, progress, step";
}

TEST(RequestProcessorWakeUps, ACancelWakesASleepingWorker)
{
    StepLog log;
    FirstLook looked;
    // While the call is running the check reports no end, so the request stays queued. Once the
    // cancel mark is seen, the returned code becomes the request's result and takes it off the
    // queue.
    log.check = [&looked](CUserRequest& r) {
        looked.Tell();
        return r.m_nState == kRequestStateCancel ? kApRequestCanceled : kApOk;
    };
    CApplicationProcessor gateway;
    CRequestProcessor processor(gateway);
    CRequestProcessorTestAccess::SleepOnlyUntilWokenUp(processor);
    ASSERT_EQ(processor.Initialize(), kApOk);
    const CUserRequestPtr request = log.Request(L"A", kRequestStateCallIssued);
    ASSERT_EQ(processor.AddRequest(request), kApOk);
    // Without this the cancel could come before the first pass, which would then see the mark
    // without any wake-up from the cancel.
    ASSERT_TRUE(looked.Happened()) << "the worker found the call running and went to sleep";
    ASSERT_EQ(processor.CancelRequest(request), kApOk);
    EXPECT_TRUE(LeavesTheQueue(*request));
    EXPECT_EQ(request->m_nResult, kApRequestCanceled);
}

TEST(RequestProcessorWakeUps, AStopWakesASleepingWorker)
{
    StepLog log;
    FirstLook looked;
    log.check = [&looked](CUserRequest&) {
        looked.Tell();
        return kApOk;
    };
    CApplicationProcessor gateway;
    // Held by pointer so that another thread can destroy it while this one measures how long that
    // takes.
    auto processor = std::make_unique<CRequestProcessor>(gateway);
    CRequestProcessorTestAccess::SleepOnlyUntilWokenUp(*processor);
    ASSERT_EQ(processor->Initialize(), kApOk);
    const CUserRequestPtr request = log.Request(L"A", kRequestStateCallIssued);
    ASSERT_EQ(processor->AddRequest(request), kApOk);
    ASSERT_TRUE(looked.Happened());
    // Destroying it on a second thread lets a stop that does not wake the worker show up as a
    // timeout at the check below.
    auto stopped = std::async(std::launch::async, [&processor] { processor.reset(); });
    EXPECT_EQ(stopped.wait_for(Patience), std::future_status::ready);
    // The destructor must have returned before the request's state is read, even when the check
    // above has failed.
    stopped.wait();
    // The test's own shared pointer keeps the request alive after its processor; the cancel state
    // is the mark the exit gives to requests still queued.
    EXPECT_EQ(request->m_nState, kRequestStateCancel);
}

// Two requests stepped in turn, one of whose calls needs three looks before it has ended, run by
// the worker from the start: the order of their steps is the one the 100 ms cycle gave.
TEST(RequestProcessorWakeUps, InterleavedRequestsKeepTheirStepOrder)
{
    StepLog log;
    std::atomic<int> looksAtB{0};
    log.transaction = [](CUserRequest& r) {
        // A runs four transactions and B three, so the two leave the queue at different points of
        // the trace.
        return LocalSteps(r.GetDataSrcName() == L"A" ? 3 : 2)(r);
    };
    log.check = [&looksAtB](CUserRequest& r) {
        // The order of the conditions matters: looks are counted just while B is at step 1. The
        // first two then report 99 and keep B waiting, and the third reports 100; A's calls end at
        // the first look.
        const bool ended = r.GetDataSrcName() != L"B" || r.m_nStep != 1 || ++looksAtB >= 3;
        r.m_nStepProgress = ended ? 100 : 99;
        return kApOk;
    };
    CApplicationProcessor gateway;
    CRequestProcessor processor(gateway);
    const CUserRequestPtr a = log.Request(L"A");
    const CUserRequestPtr b = log.Request(L"B");
    // Both are queued before the worker starts, so its first pass finds them together and the
    // order does not depend on timing.
    ASSERT_EQ(processor.AddRequest(a), kApOk);
    ASSERT_EQ(processor.AddRequest(b), kApOk);
    ASSERT_EQ(processor.Initialize(), kApOk);
    // Once both have left the queue no more steps are logged, so the list compared below is
    // complete.
    ASSERT_TRUE(LeavesTheQueue(*a));
    ASSERT_TRUE(LeavesTheQueue(*b));
    std::ifstream fixture(FixturesDir() + "/ap/interleaved-steps.trace");
    ASSERT_TRUE(fixture.is_open());
    Calls recorded;
    for (std::string line; std::getline(fixture, line);) {
        // The trace holds one log entry per line, such as "TA"; empty lines and those starting
        // with # are skipped.
        if (!line.empty() && line[0] != '#')
            recorded.push_back(line);
    }
    EXPECT_EQ(log.Calls(), recorded);
}

} // namespace
