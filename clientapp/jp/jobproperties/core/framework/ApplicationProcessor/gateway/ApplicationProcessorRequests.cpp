// The request registry and the operations forwarded to the server-communication object.
#include "gateway/CApplicationProcessor.h"

#include "gateway/ApResultCodes.h"
#include "processing/CRequestProcessor.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace quarn_ap_internal_framework {

namespace {

// The longest a blocking wait sleeps before it looks at the request and the connection again.
constexpr std::chrono::milliseconds LongestWaitStep(200);
// Reported only for a request that has left its queue with kApOk; while it is queued its progress
// is capped at 99, so 100 can be taken as the end.
constexpr int32_t FinishedProgress = 100;
// The RPC layer's code for a lost connection: a blocking wait gives up on it.
constexpr int32_t RpcConnectionLost = -9;

// True for 1 to 99. Zero, 100 and negative result codes all count as not running, which lets
// GetResult stop on an error code with the same test as on success.
bool IsRunning(int32_t progress)
{
    return progress >= 1 && progress < FinishedProgress;
}

// Not started yet, or cancelled by a stopping request processor before its first step.
bool IsWaitingToStart(const CUserRequest& request)
{
    const int32_t state = request.m_nState;
    return (state == kRequestStateNew || state == kRequestStateCancel) &&
           request.m_nProgress == 0 && request.m_nResult == kApOk;
}

// What a request still in its queue reports: 0 until it starts, then its progress within 1..99
// whatever its step has written so far.
int32_t ProgressWhileQueued(const CUserRequest& request)
{
    if (IsWaitingToStart(request))
        return 0;
    return std::clamp(request.m_nProgress.load(), 1, FinishedProgress - 1);
}

} // namespace

// Looks the name up in the table built at start-up, binds its steps to the request, queues it and
// gives it an id. Returns that id or an error code, so callers must tell the two apart by value.
int32_t CApplicationProcessor::AddRequest(const CStdStr<wchar_t>& name,
                                          const CUserRequestPtr& request,
                                          const CStdStr<wchar_t>& dataSource, bool callerWaits)
{
    if (request == nullptr)
        return kApNullParameter;
    // Held until the id is registered, so another thread cannot ask for progress or cancel between
    // queuing and registration.
    std::lock_guard<std::recursive_mutex> lock(m_mutexRequests);
    if (!m_bInitialized)
        return kApNotInitialized;
    const auto entry = m_mapRequestFunctors.find(name);
    if (entry == m_mapRequestFunctors.end())
        return kApUnknownRequest;
    if (m_pRequestProcessor == nullptr)
        return kApNotInitialized;
    // These are borrowed pointers to functors owned by the gateway. The functors must outlive each
    // request that was bound to them.
    request->m_pTransaction = entry->second.m_pTransaction.get();
    request->m_pCheckProgress = entry->second.m_pCheckProgress;
    request->m_pCalcProgress = entry->second.m_pCalcProgress;
    request->m_strDataSrcName = dataSource;
    // The request thread never reads the registry, so registering after queuing is safe.
    const int32_t queued = m_pRequestProcessor->AddRequest(request, callerWaits);
    // A refused request gets no id and leaves no entry in the registry.
    if (queued != kApOk)
        return queued;
    const int32_t id = CreateUniqueID(m_nRequestID);
    m_mapRequests.emplace(id, request);
    return id;
}

// The final answer can be fetched once: it removes the entry, and a later call with the same id
// gets kApRequestIdNotFound. Until the request has left its queue the call can be repeated freely.
int32_t CApplicationProcessor::GetRequestProgress(int32_t id)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexRequests);
    const auto registered = m_mapRequests.find(id);
    if (registered == m_mapRequests.end())
        return kApRequestIdNotFound;
    CUserRequest& request = *registered->second;
    const int32_t state = request.m_nState;
    // A request whose step has begun but has written no progress yet is raised to 1, so that it no
    // longer reads as not started.
    if ((state == kRequestStateInTransaction || state == kRequestStateCallIssued) &&
        request.m_nProgress == 0)
        request.m_nProgress = 1;
    if (!request.m_bLeftQueue)
        return ProgressWhileQueued(request);
    // Read before the erase, because the registry may hold the last reference and request would
    // then dangle.
    const int32_t result = request.m_nResult;
    m_mapRequests.erase(registered);
    return result != kApOk ? result : FinishedProgress;
}

// Sleeps on the request's own signal, so the answer comes as soon as the request leaves the
// queue; the bounded sleep still notices a lost connection or a request that never starts. Once
// the connection is lost, a request not yet taken up gets one first sleep's time to start, so
// its progress can be reported.
int32_t CApplicationProcessor::GetResult(int32_t id, bool block, const CStdStr<wchar_t>& dataSource)
{
    // Without blocking the caller gets the id to poll with. A value below 1 is an error code from
    // AddRequest and is passed through.
    if (!block || id < 1)
        return id;
    // Keeps the request alive for the whole wait, since the poll that sees the end removes it from
    // the registry. It is declared before ringAtEnd so that it is destroyed after it.
    const CUserRequestPtr request = RegisteredRequest(id);
    if (request == nullptr)
        return kApRequestIdNotFound;
    // A request queued for this wait alone goes to the request worker once the wait ends.
    struct RingAtEnd
    {
        CUserRequest& request;
        ~RingAtEnd() { CRequestProcessor::RingIfUnrung(request); }
    } const ringAtEnd{*request};
    const auto startDeadline = std::chrono::steady_clock::now() + LongestWaitStep;
    for (;;) {
        // Taken before the poll: a signal raised between the poll and the sleep then changes the
        // count, and the sleep ends at once instead of missing it.
        const uint64_t seen = request->m_waiters.Count();
        const std::optional<int32_t> progress = PollForWait(id);
        // An empty progress means not started yet. For example, 40 keeps the loop going, 100
        // returns kApOk, and an error code is returned as it is.
        if (progress.has_value() && !IsRunning(*progress))
            return *progress == FinishedProgress ? kApOk : *progress;
        const bool connectionLost = GetLastError(dataSource) == RpcConnectionLost;
        // With the connection lost, a request at 40 makes the wait return 40. One that has not
        // started is given until 200 ms after the wait began, and then the result is -9.
        if (connectionLost &&
            (progress.has_value() || std::chrono::steady_clock::now() >= startDeadline))
            return progress.value_or(RpcConnectionLost);
        // True means that the request moved on or has left its queue, so it is polled again
        // without sleeping.
        if (ContinueWhileWaiting(*request))
            continue;
        // This thread has nothing to run for the request now and is about to sleep, so the request
        // must not stay reserved for it.
        CRequestProcessor::RingIfUnrung(*request);
        if (connectionLost)
            request->m_waiters.WaitForEveryRaiseUntil(seen, startDeadline);
        else
            request->m_waiters.WaitFor(seen, LongestWaitStep);
    }
}

// Runs work on the request processor under a lease instead of under the registry lock, so a long
// piece of work does not block other callers. Returns false, without running work, when the
// processor is absent, done or exiting, or refuses the lease.
template <typename Work> bool CApplicationProcessor::WithRunningProcessor(Work&& work)
{
    CRequestProcessor* processor = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexRequests);
        if (!IsProcessorRunning() || !m_pRequestProcessor->TryLease())
            return false;
        processor = m_pRequestProcessor.get();
    }
    // Ends the lease on every way out, including an exception thrown by work.
    struct Lease
    {
        CRequestProcessor& leased;
        ~Lease() { leased.EndLease(); }
    } const lease{*processor};
    work(*processor);
    return true;
}

// Lets the waiting thread carry out the request's own steps. Returns true when GetResult should
// poll again at once, false when it should sleep.
bool CApplicationProcessor::ContinueWhileWaiting(const CUserRequest& request)
{
    std::function<void()> call;
    if (!WithRunningProcessor([&](CRequestProcessor& processor) {
            call = processor.ContinueFor(request);
        }))
        return false;
    // With nothing to run, a new poll is worthwhile only if the request has already left its
    // queue.
    if (call == nullptr)
        return request.m_bLeftQueue;
    // A call's end wakes nobody: this thread continues the request, call after call.
    while (call != nullptr) {
        // Runs with neither the registry lock nor a lease held; both are taken only briefly to
        // fetch the next call.
        call();
        // Cleared first because WithRunningProcessor may decline to run the lambda; the old call
        // would otherwise be repeated endlessly.
        call = nullptr;
        WithRunningProcessor(
            [&](CRequestProcessor& processor) { call = processor.ContinueFor(request); });
    }
    return true;
}

CUserRequestPtr CApplicationProcessor::RegisteredRequest(int32_t id)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexRequests);
    const auto registered = m_mapRequests.find(id);
    return registered != m_mapRequests.end() ? registered->second : nullptr;
}

// Differs from GetRequestProgress only for a request that has not started: it gives an empty value
// instead of 0, which GetResult would take for a final answer.
std::optional<int32_t> CApplicationProcessor::PollForWait(int32_t id)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexRequests);
    const auto registered = m_mapRequests.find(id);
    // The nested call locks the mutex again, which works because it is recursive. An unknown id
    // also goes this way and yields kApRequestIdNotFound.
    if (registered == m_mapRequests.end() || !IsWaitingToStart(*registered->second))
        return GetRequestProgress(id);
    if (IsProcessorRunning())
        return std::nullopt;
    // No processor is left to start the request, so the entry is dropped and the wait ends instead
    // of sleeping on.
    m_mapRequests.erase(registered);
    return kApTerminating;
}

bool CApplicationProcessor::IsProcessorRunning() const
{
    return m_pRequestProcessor != nullptr && !m_pRequestProcessor->IsDone() && !IsExiting();
}

// The id is gone afterwards whatever the processor answers. A thread blocked in GetResult on the
// same id finds no entry at its next poll and stops.
int32_t CApplicationProcessor::CancelRequest(int32_t id)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexRequests);
    if (!m_bInitialized || m_pRequestProcessor == nullptr)
        return kApNotInitialized;
    const auto registered = m_mapRequests.find(id);
    if (registered == m_mapRequests.end())
        return kApRequestIdNotFound;
    const int32_t result = m_pRequestProcessor->CancelRequest(registered->second);
    m_mapRequests.erase(registered);
    return result;
}

CStdStr<wchar_t> CApplicationProcessor::GetLocale(const CStdStr<wchar_t>& dataSource) const
{
    // Before start-up has created the communication object, callers get a usable default instead
    // of an error.
    return m_pComm != nullptr ? m_pComm->GetLocale(dataSource) : CStdStr<wchar_t>(L"en");
}

CStdStr<wchar_t> CApplicationProcessor::GetServerEncoding(const CStdStr<wchar_t>& dataSource) const
{
    return m_pComm != nullptr ? m_pComm->GetServerEncoding(dataSource)
                              : CStdStr<wchar_t>(L"MacRoman");
}

void CApplicationProcessor::SetLocale(const CStdStr<wchar_t>& dataSource,
                                      const CStdStr<wchar_t>& locale)
{
    if (m_pComm != nullptr)
        m_pComm->SetLocale(dataSource, locale);
}

void CApplicationProcessor::SetServerEncoding(const CStdStr<wchar_t>& dataSource,
                                              const CStdStr<wchar_t>& encoding)
{
    if (m_pComm != nullptr)
        m_pComm->SetServerEncoding(dataSource, encoding);
}

int32_t CApplicationProcessor::SetLastError(const CStdStr<wchar_t>& dataSource, int32_t code)
{
    return m_pComm != nullptr ? m_pComm->SetLastError(dataSource, code) : kApNotInitialized;
}

// GetResult compares this value with RpcConnectionLost on each round, so it decides when a
// blocking wait gives up.
int32_t CApplicationProcessor::GetLastError(const CStdStr<wchar_t>& dataSource) const
{
    return m_pComm != nullptr ? m_pComm->GetLastError(dataSource) : kApNotInitialized;
}

// The text is left as the caller passed it when there is no communication object; check the
// returned code before using it.
int32_t CApplicationProcessor::GetDisplayStringFast(const CStdStr<wchar_t>& dataSource,
                                                    const CStdStr<wchar_t>& key,
                                                    CStdStr<wchar_t>& text)
{
    CComm* comm = m_pComm.get();
    return comm != nullptr ? comm->GetDisplayStringFast(dataSource, key, text) : kApNotInitialized;
}

int32_t CApplicationProcessor::GetDisplayStringWithContextFast(const CStdStr<wchar_t>& dataSource,
                                                               const CStdStr<wchar_t>& context,
                                                               const CStdStr<wchar_t>& word,
                                                               CStdStr<wchar_t>& text)
{
    CComm* comm = m_pComm.get();
    return comm != nullptr ? comm->GetDisplayStringWithContextFast(dataSource, context, word, text)
                           : kApNotInitialized;
}

int32_t CApplicationProcessor::GetDisplayStringWithContextFastEx(
    const CStdStr<wchar_t>& dataSource, uint32_t number, const CStdStr<wchar_t>& context,
    const CStdStr<wchar_t>& word, CStdStr<wchar_t>& text)
{
    CComm* comm = m_pComm.get();
    return comm != nullptr
               ? comm->GetDisplayStringWithContextFastEx(dataSource, number, context, word, text)
               : kApNotInitialized;
}

int32_t CApplicationProcessor::GetJobsProperties(const CStdStr<wchar_t>& /*dataSource*/,
                                                 const std::vector<CStdStr<wchar_t>>& /*jobIds*/,
                                                 std::vector<KeyValue>& /*properties*/) const
{
    return kApDataSourceNotFound;
}

int32_t CApplicationProcessor::GetJobMgr(const CStdStr<wchar_t>& /*dataSource*/,
                                         void*& /*jobManager*/) const
{
    return kApNotImplemented;
}

} // namespace quarn_ap_internal_framework
