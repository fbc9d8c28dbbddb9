// The request processor: one pass over its queues, the order of the passes, its workers, and
// how it refuses work once it stops.
#include "ApResultCodes.h"
#include "ApplicationProcessorTestAccess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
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
        request->m_pTransaction = &m_transaction;
        request->m_pCheckProgress = &m_check;
        request->m_pCalcProgress = &m_progress;
        return request;
    }
    std::vector<std::string> Calls()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }

private:
    StepFunctor Logging(char step, Effect& effect)
    {
        return [this, step, &effect](CUserRequest& request) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                std::string entry(1, step);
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
    const int32_t state = request.m_nState;
    request.m_nState = kRequestStateCallIssued;
    processor.RunExitProc();
    const bool queued = request.m_nState == kRequestStateCancel;
    request.m_nState = state;
    return queued;
}

using Calls = std::vector<std::string>;

TEST(RequestProcessor, OnePassRunsWhatTheStateAsksFor)
{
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
        EXPECT_EQ(IsQueued(processor, *request), c.queued);
        if (c.calls.size() == 3) {
            EXPECT_EQ(request->m_nStepProgress, 0) << "the next step starts from 0";
        }
    }
}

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

TEST(RequestProcessor, ALeavingRequestRestartsThePass)
{
    StepLog log;
    log.check = [](CUserRequest& r) {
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
    EXPECT_EQ(processor.AddRequest(log.Request(L"A", kRequestStateNew, 2)), kApIndexOutOfBounds);
    processor.ProcessRequestQueue();
    EXPECT_TRUE(log.Calls().empty());
}

TEST(RequestProcessor, CancelMarksTheRequestAndTheExitMarksAllQueued)
{
    StepLog log;
    CApplicationProcessor gateway;
    CRequestProcessor processor(gateway);
    const CUserRequestPtr first = log.Request(L"A");
    const CUserRequestPtr second = log.Request(L"B", kRequestStateCallIssued, 1);
    processor.AddRequest(first);
    processor.AddRequest(second);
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
        EXPECT_EQ(processor.GetEventUpdateInterval(), c.result == kApOk ? c.seconds : 0.2);
    }
}

TEST(RequestProcessor, RunsTheFirstStepWithinAboutOneCycle)
{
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
    while (!ran && Clock::now() - added < std::chrono::seconds(5))
        std::this_thread::sleep_for(milliseconds(2));
    EXPECT_TRUE(ran);
    EXPECT_LT(Clock::now() - added, milliseconds(1000)) << "one cycle is 100 ms";
}

// A step still running when the processor's end begins sees every kind of work refused.
TEST(RequestProcessor, RefusesWorkOnceItsEndHasBegun)
{
    std::atomic<int32_t> request{1}, cancel{1}, event{1};
    std::atomic<bool> entered{false};
    StepLog log;
    CApplicationProcessor gateway;
    CRequestProcessor* requests = nullptr;
    CUserRequestPtr late = log.Request(L"late");
    log.transaction = [&](CUserRequest&) {
        entered = true;
        while (!requests->IsDone())
            std::this_thread::sleep_for(milliseconds(1));
        request = requests->AddRequest(late);
        cancel = requests->CancelRequest(late);
        event = requests->AddUpdateEvent(CEvent());
        return kApOk;
    };
    {
        CRequestProcessor running(gateway);
        requests = &running;
        ASSERT_EQ(running.AddRequest(log.Request(L"A")), kApOk);
        ASSERT_EQ(running.Initialize(), kApOk);
        while (!entered)
            std::this_thread::sleep_for(milliseconds(1));
    }
    EXPECT_EQ(request, kApTerminating);
    EXPECT_EQ(cancel, kApTerminating);
    EXPECT_EQ(event, kApTerminating);
    EXPECT_EQ(log.Calls(), Calls{"TA"});
}

} // namespace
