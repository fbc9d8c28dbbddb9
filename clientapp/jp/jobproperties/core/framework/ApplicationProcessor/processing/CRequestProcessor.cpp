#include "processing/CRequestProcessor.h"

#include "gateway/ApResultCodes.h"
#include "gateway/CApplicationProcessor.h"

#include "ccore/AwaitedCalls.h"

#include <chrono>

namespace quarn_ap_internal_framework {

namespace {

constexpr double MinUpdateIntervalSeconds = 0.01;
constexpr double MaxUpdateIntervalSeconds = 0.5;
constexpr int32_t FinishedProgress = 100;
constexpr int32_t LastRunningStepProgress = 99;

// What a step changes of its request; a transaction call that changes none of it has not
// moved the request on, and the worker may sleep before looking again.
struct Footprint
{
    int32_t step;
    int32_t state;
    int32_t progress;
    bool stepDone;
    const CDataAction* action;

    explicit Footprint(const CUserRequest& request)
        : step(request.m_nStep), state(request.m_nState), progress(request.m_nProgress),
          stepDone(request.m_bStepDone), action(request.m_pActionData.get())
    {}
    bool operator!=(const Footprint& other) const
    {
        return step != other.step || state != other.state || progress != other.progress ||
               stepDone != other.stepDone || action != other.action;
    }
};

// Calls the transaction for the request's next step; true when that moved the request on.
bool RunTransaction(CUserRequest& request)
{
    const Footprint before(request);
    request.m_nResult = (*request.m_pTransaction)(request);
    return Footprint(request) != before;
}

// Runs what the request's state asks for in this pass; the functors record their results. True
// when a step moved the request on, so it may be ready for its next one at once.
bool Step(CUserRequest& request)
{
    if (request.m_pTransaction == nullptr || request.m_pCheckProgress == nullptr ||
        request.m_pCalcProgress == nullptr || request.m_nState == kRequestStateError)
        return false;
    if (request.m_nState == kRequestStateNew)
        return RunTransaction(request);
    if (request.m_nResult != kApOk)
        return false;
    request.m_nResult = (*request.m_pCheckProgress)(request);
    if (request.m_nResult != kApOk)
        return false;
    request.m_nResult = (*request.m_pCalcProgress)(request);
    if (request.m_nResult != kApOk || request.m_nStepProgress <= LastRunningStepProgress)
        return false;
    request.m_nStepProgress = 0;
    return RunTransaction(request);
}

struct Look
{
    bool stepped = false;
    bool leaves = false;
};

// One look at a request. A step that throws fails its request, so a caller waiting for the
// result learns of it.
Look StepAndTellIfDone(CUserRequest& request)
{
    Look look;
    try {
        look.stepped = Step(request);
    } catch (...) {
        request.m_nResult = kApConcordException;
        look.leaves = true;
        return look;
    }
    look.leaves = request.m_nProgress >= FinishedProgress || request.m_nResult != kApOk;
    return look;
}

// Set while this thread runs a pass: a step that waits for a request must not start a pass of
// its own inside it (the queue's mutex is recursive).
thread_local bool t_inPass = false;

class InPass
{
public:
    InPass() { t_inPass = true; }
    ~InPass() { t_inPass = false; }
    InPass(const InPass&) = delete;
    InPass& operator=(const InPass&) = delete;
};

// Counts the worker in before its start, so an exit wait never misses a thread that has not run
// yet; a worker that could not start is counted out again.
template <class Worker> int32_t StartCounted(CApplicationProcessor& gateway, Worker& worker)
{
    gateway.IncreaseThreadProcCounter();
    const int32_t started = worker.Start();
    if (started != kApOk)
        gateway.DecreaseThreadProcCounter();
    return started;
}

} // namespace

CRequestProcessor::CRequestProcessor(CApplicationProcessor& processor)
    : m_processor(processor), m_pRequestQueue(std::make_unique<CRequestQueue>()),
      m_pEventQueue(std::make_unique<CEventQueue>())
{}

CRequestProcessor::~CRequestProcessor()
{
    {
        std::lock_guard<std::mutex> lock(m_leaseMutex);
        m_bDone = true;
    }
    if (m_pRequestThread != nullptr) {
        m_pRequestThread->RequestStop();
        m_pUpdateThread->RequestStop();
        WakeWorkers();
        m_pRequestThread->Join();
        m_pUpdateThread->Join();
    }
    {
        std::unique_lock<std::mutex> lock(m_leaseMutex);
        m_leaseEnded.wait(lock, [this] { return m_nLeases == 0; });
    }
    RunExitProc();
}

int32_t CRequestProcessor::Initialize()
{
    if (m_pRequestThread != nullptr)
        return kApOk;
    m_pRequestThread = std::make_unique<CThreadProcessRequestQueue>(*this);
    m_pUpdateThread = std::make_unique<CThreadProcessUpdateQueue>(*this);
    if (StartCounted(m_processor, *m_pRequestThread) == kApOk &&
        StartCounted(m_processor, *m_pUpdateThread) == kApOk)
        return kApOk;
    // A processor without both workers would hold its requests for ever.
    m_bDone = true;
    return kApCreateThreadFailed;
}

int32_t CRequestProcessor::AddRequest(const CUserRequestPtr& request, bool callerContinues)
{
    if (m_bDone)
        return kApTerminating;
    if (request == nullptr)
        return kApNullParameter;
    if (request->m_nKind != 0 && request->m_nKind != 1)
        return kApIndexOutOfBounds;
    {
        std::lock_guard<std::recursive_mutex> lock(m_pRequestQueue->m_mutex);
        (request->m_nKind == 1 ? m_pRequestQueue->m_vPriorityRequests
                               : m_pRequestQueue->m_vRequests)
            .push_back(request);
        request->m_bWorkerUnrung = callerContinues;
    }
    if (!callerContinues)
        Wakeup().Notify();
    return kApOk;
}

void CRequestProcessor::RingIfUnrung(CUserRequest& request)
{
    if (request.m_bWorkerUnrung.exchange(false))
        Wakeup().Notify();
}

int32_t CRequestProcessor::CancelRequest(const CUserRequestPtr& request)
{
    if (m_bDone)
        return kApTerminating;
    {
        std::lock_guard<std::recursive_mutex> lock(m_pRequestQueue->m_mutex);
        request->m_nState = kRequestStateCancel;
    }
    Wakeup().Notify();
    request->m_waiters.Notify();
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
    if (seconds < MinUpdateIntervalSeconds || seconds > MaxUpdateIntervalSeconds)
        return kApUpdateIntervalOutOfRange;
    m_dUpdateInterval = seconds;
    return kApOk;
}

void CRequestProcessor::WakeWorkers()
{
    Wakeup().Notify();
    m_updateWakeup.Notify();
}

CWakeSignal& CRequestProcessor::Wakeup()
{
    static CWakeSignal* const wakeup = new CWakeSignal;
    return *wakeup;
}

// The wake-up count is read before the pass, so a wake-up during the pass is not lost.
void CRequestProcessor::ProcessRequestQueue()
{
    if (!m_bLastPassAdvanced)
        Wakeup().WaitFor(m_nWakeupsSeen, std::chrono::milliseconds(m_nLongestSleepMs.load()));
    m_nWakeupsSeen = Wakeup().Count();
    m_bLastPassAdvanced = false;
    if (m_bDone) {
        RunExitProc();
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(m_pRequestQueue->m_mutex);
    const InPass inPass;
    const bool priorityAdvanced = PassOver(m_pRequestQueue->m_vPriorityRequests);
    const bool ordinaryAdvanced = PassOver(m_pRequestQueue->m_vRequests);
    m_bLastPassAdvanced = priorityAdvanced || ordinaryAdvanced;
}

bool CRequestProcessor::TryLease()
{
    std::lock_guard<std::mutex> lock(m_leaseMutex);
    if (m_bDone)
        return false;
    ++m_nLeases;
    return true;
}

void CRequestProcessor::EndLease()
{
    {
        std::lock_guard<std::mutex> lock(m_leaseMutex);
        --m_nLeases;
    }
    m_leaseEnded.notify_all();
}

std::function<void()> CRequestProcessor::ContinueFor(const CUserRequest& waited)
{
    if (t_inPass)
        return {};
    std::function<void()> call = ContinueInPass(waited);
    // A call held for this thread that it does not run goes to a ticket thread.
    if (call == nullptr)
        nb_start_awaited_elsewhere();
    return call;
}

std::function<void()> CRequestProcessor::ContinueInPass(const CUserRequest& waited)
{
    std::lock_guard<std::recursive_mutex> lock(m_pRequestQueue->m_mutex);
    const InPass inPass;
    bool advanced = true;
    while (advanced && !waited.m_bLeftQueue && !m_bDone) {
        const bool priorityAdvanced = PassOver(m_pRequestQueue->m_vPriorityRequests, &waited);
        const bool ordinaryAdvanced =
            !waited.m_bLeftQueue && PassOver(m_pRequestQueue->m_vRequests, &waited);
        advanced = priorityAdvanced || ordinaryAdvanced;
    }
    if (waited.m_bLeftQueue) {
        // The pass ended early: the request worker passes over the others.
        if (!m_pRequestQueue->m_vPriorityRequests.empty() || !m_pRequestQueue->m_vRequests.empty())
            Wakeup().Notify();
        return {};
    }
    if (m_bDone || waited.m_pActionData == nullptr)
        return {};
    return waited.m_pActionData->CallToRunHere();
}

// A request that leaves restarts the pass from the first request of the list. A request's
// waiters are woken when it leaves once the queue has let it go; its first step only marks the
// signal, which wakes just a wait for the request's start; the steps between wake nobody.
bool CRequestProcessor::PassOver(std::vector<CUserRequestPtr>& requests,
                                 const CUserRequest* stopAfter)
{
    bool advanced = false;
    std::size_t next = 0;
    while (next < requests.size()) {
        const bool starting = requests[next]->m_nState == kRequestStateNew;
        // The waiting thread runs the call its own request's step starts, so no ticket thread
        // needs waking for it; any other ticket use first starts it on a ticket thread.
        if (requests[next].get() == stopAfter)
            nb_next_spawn_is_awaited();
        const Look look = StepAndTellIfDone(*requests[next]);
        advanced = advanced || look.stepped || look.leaves;
        if (!look.leaves) {
            if (look.stepped && starting)
                requests[next]->m_waiters.Mark();
            ++next;
            continue;
        }
        const CUserRequestPtr leaving = requests[next];
        requests.erase(requests.begin() + static_cast<std::ptrdiff_t>(next));
        leaving->m_bWorkerUnrung = false;
        leaving->m_bLeftQueue = true;
        leaving->m_waiters.Notify();
        if (leaving.get() == stopAfter)
            break;
        next = 0;
    }
    return advanced;
}

void CRequestProcessor::ProcessUpdateQueue()
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(m_nUpdateCycleMs.load());
    for (;;) {
        const uint64_t seen = m_updateWakeup.Count();
        if (IsUpdateWorkerStopping() || !m_updateWakeup.WaitUntil(seen, deadline))
            break;
    }
    if (m_bDone)
        return;
    if (m_pEventQueue->Process(m_processor) != kApOk)
        m_bDone = true;
}

bool CRequestProcessor::IsUpdateWorkerStopping() const
{
    return m_bDone || m_processor.IsExiting() ||
           (m_pUpdateThread != nullptr && m_pUpdateThread->IsStopRequested());
}

void CRequestProcessor::RunExitProc()
{
    std::lock_guard<std::recursive_mutex> lock(m_pRequestQueue->m_mutex);
    for (const auto* requests :
         {&m_pRequestQueue->m_vRequests, &m_pRequestQueue->m_vPriorityRequests}) {
        for (const CUserRequestPtr& request : *requests) {
            request->m_nState = kRequestStateCancel;
            request->m_waiters.Notify();
        }
    }
}

} // namespace quarn_ap_internal_framework
