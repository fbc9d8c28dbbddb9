/*
 * Moves queued requests through their steps and passes queued update events to the application
 * processor. Initialize creates one worker for each queue. A request cycle looks at the priority
 * list, then the normal one, and drops each request that reaches progress 100 or gets a result
 * other than kApOk. Both sides share m_bDone: once set, new work is refused and the cycles process
 * nothing more.
 */
#include "CRequestProcessor.h"

#include "ApResultCodes.h"
#include "ApSleep.h"

namespace quarn_ap_internal_framework {

namespace {

constexpr uint32_t CycleMs = 100;
constexpr int32_t StopNapMs = 50;
constexpr double MinUpdateIntervalSeconds = 0.01;
constexpr double MaxUpdateIntervalSeconds = 0.5;
constexpr int32_t FinishedProgress = 100;
constexpr int32_t LastRunningStepProgress = 99;

// Runs what the request's state asks for in this cycle; the functors record their results.
void Step(CUserRequest& request)
{
    if (request.m_pTransaction == nullptr || request.m_pCheckProgress == nullptr ||
        request.m_pCalcProgress == nullptr || request.m_nState == kRequestStateError)
        return;
    // The first transaction call must move the state on from new; otherwise each cycle would call
    // it again and never check progress.
    if (request.m_nState == kRequestStateNew) {
        request.m_nResult = (*request.m_pTransaction)(request);
        return;
    }
    if (request.m_nResult != kApOk)
        return;
    request.m_nResult = (*request.m_pCheckProgress)(request);
    if (request.m_nResult != kApOk)
        return;
    request.m_nResult = (*request.m_pCalcProgress)(request);
    // At step progress 99 or less the step is still running and the request waits for the next
    // cycle. At 100 the next step starts in this same cycle.
    if (request.m_nResult != kApOk || request.m_nStepProgress <= LastRunningStepProgress)
        return;
    // Reset only after the overall progress is worked out, since that sum includes the finished
    // step's 100.
    request.m_nStepProgress = 0;
    request.m_nResult = (*request.m_pTransaction)(request);
}

// One look at a request; true when it leaves the queue. A step that throws fails its request,
// so a caller waiting for the result learns of it.
bool StepAndTellIfDone(CUserRequest& request)
{
    try {
        Step(request);
    } catch (...) {
        request.m_nResult = kApConcordException;
        return true;
    }
    return request.m_nProgress >= FinishedProgress || request.m_nResult != kApOk;
}

} // namespace

CRequestProcessor::CRequestProcessor(CApplicationProcessor& processor)
    : m_processor(processor), m_pRequestQueue(std::make_unique<CRequestQueue>()),
      m_pEventQueue(std::make_unique<CEventQueue>())
{}

CRequestProcessor::~CRequestProcessor()
{
    // Set before the stop requests so that no new work gets in. Both threads are told to stop
    // before either is joined, so they wind down side by side.
    m_bDone = true;
    ap_nap(StopNapMs);
    if (m_pRequestThread != nullptr) {
        m_pRequestThread->RequestStop();
        m_pUpdateThread->RequestStop();
        m_pRequestThread->Join();
        m_pUpdateThread->Join();
    }
    RunExitProc();
}

int32_t CRequestProcessor::Initialize()
{
    if (m_pRequestThread != nullptr)
        return kApOk;
    m_pRequestThread = std::make_unique<CThreadProcessRequestQueue>(*this);
    m_pUpdateThread = std::make_unique<CThreadProcessUpdateQueue>(*this);
    if (m_pRequestThread->Start() == kApOk && m_pUpdateThread->Start() == kApOk)
        return kApOk;
    // A processor without both workers would hold its requests for ever.
    m_bDone = true;
    return kApCreateThreadFailed;
}

int32_t CRequestProcessor::AddRequest(const CUserRequestPtr& request)
{
    if (m_bDone)
        return kApTerminating;
    if (request == nullptr)
        return kApNullParameter;
    if (request->m_nKind != 0 && request->m_nKind != 1)
        return kApIndexOutOfBounds;
    // Kind 1 goes to the priority list and kind 0 to the normal one; other kinds were refused
    // above.
    std::lock_guard<std::recursive_mutex> lock(m_pRequestQueue->m_mutex);
    (request->m_nKind == 1 ? m_pRequestQueue->m_vPriorityRequests : m_pRequestQueue->m_vRequests)
        .push_back(request);
    return kApOk;
}

int32_t CRequestProcessor::CancelRequest(const CUserRequestPtr& request)
{
    if (m_bDone)
        return kApTerminating;
    std::lock_guard<std::recursive_mutex> lock(m_pRequestQueue->m_mutex);
    // Only marks the request; the progress check acts on it in a later cycle. A pass holds this
    // lock throughout, so the call may wait for running steps to return.
    request->m_nState = kRequestStateCancel;
    return kApOk;
}

int32_t CRequestProcessor::AddUpdateEvent(const CEvent& event)
{
    if (m_bDone)
        return kApTerminating;
    return m_pEventQueue->Add(event);
}

int32_t CRequestProcessor::SetEventUpdateInterval(double seconds)
{
    // Both bounds are accepted, and a refused value leaves the interval as it was.
    if (seconds < MinUpdateIntervalSeconds || seconds > MaxUpdateIntervalSeconds)
        return kApUpdateIntervalOutOfRange;
    m_dUpdateInterval = seconds;
    return kApOk;
}

void CRequestProcessor::ProcessRequestQueue()
{
    // Sleeps before taking the lock, so other threads can add and cancel requests between passes.
    ap_sleep(CycleMs);
    if (m_bDone) {
        RunExitProc();
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(m_pRequestQueue->m_mutex);
    PassOver(m_pRequestQueue->m_vPriorityRequests);
    PassOver(m_pRequestQueue->m_vRequests);
}

// A request that leaves restarts the pass from the first request of the list.
void CRequestProcessor::PassOver(std::vector<CUserRequestPtr>& requests)
{
    // An index, unlike an iterator, stays valid if a functor adds a request on this thread, which
    // the recursive lock allows.
    std::size_t next = 0;
    while (next < requests.size()) {
        if (StepAndTellIfDone(*requests[next])) {
            requests.erase(requests.begin() + static_cast<std::ptrdiff_t>(next));
            // With A, B and C queued and B leaving, the order is A, B, A, C, so A is stepped twice
            // in one pass. Each restart follows a removal.
            next = 0;
        } else {
            ++next;
        }
    }
}

void CRequestProcessor::ProcessUpdateQueue()
{
    ap_sleep(CycleMs);
    if (m_bDone)
        return;
    // A failure here stops request handling too, because the flag is shared.
    if (m_pEventQueue->Process(m_processor) != kApOk)
        m_bDone = true;
}

// Sets states only: it calls no functor and removes nothing, so it can run from both the request
// cycle and the destructor.
void CRequestProcessor::RunExitProc()
{
    std::lock_guard<std::recursive_mutex> lock(m_pRequestQueue->m_mutex);
    for (const CUserRequestPtr& request : m_pRequestQueue->m_vRequests)
        request->m_nState = kRequestStateCancel;
    for (const CUserRequestPtr& request : m_pRequestQueue->m_vPriorityRequests)
        request->m_nState = kRequestStateCancel;
}

} // namespace quarn_ap_internal_framework
