#pragma once

#include "events/CEventQueue.h"
#include "processing/CRequestQueue.h"
#include "processing/CThreadProcessRequestQueue.h"
#include "processing/CThreadProcessUpdateQueue.h"
#include "processing/CWakeSignal.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace quarn_ap_internal_framework {

class CApplicationProcessor;

// Runs the application processor's requests and update events in the background: owns the
// request queue, the event queue and their two worker threads. The request worker passes over
// the queue again at once while a pass advanced a request; otherwise it sleeps until a ticket's
// call ends, a request is added or cancelled, or the processor stops, at most one cycle (100 ms).
// The update worker publishes every cycle; only a stop cuts its sleep short, so the request
// road's wake-ups never wake it. Once done it refuses work with kApTerminating and never starts
// again.
//
// A thread that waits for one of the requests may move the requests on meanwhile
// (ContinueFor): it runs the request worker's passes, and the request's running call on itself,
// so the call's reply wakes the thread that continues the request. It holds a lease meanwhile.
//
// Threads: AddRequest and CancelRequest come from the application processor under its request
// mutex; AddUpdateEvent from any thread; the cycles run on the workers; ContinueFor on a
// waiting thread under a lease. A pass runs under the queue's mutex whichever thread runs it.
// The destructor runs on the owner's thread: it stops and joins both workers and waits for the
// leases, so nothing they use is freed under them.
class CRequestProcessor
{
public:
    // `processor` is the gateway the workers count themselves in with; it outlives this object.
    explicit CRequestProcessor(CApplicationProcessor& processor);
    ~CRequestProcessor();
    CRequestProcessor(const CRequestProcessor&) = delete;
    CRequestProcessor& operator=(const CRequestProcessor&) = delete;

    // Starts both workers once. 0, or kApCreateThreadFailed when a worker cannot be started; the
    // processor is then done.
    int32_t Initialize();
    bool IsDone() const { return m_bDone; }

    // Queues the request on the list of its kind (0, or 1 served first) and wakes the request
    // worker, unless `callerContinues`: the caller then waits for the request at once and moves
    // it on itself (ContinueFor), and wakes the worker (RingIfUnrung) before it sleeps or gives
    // the request up. 0; kApTerminating when done; kApNullParameter for a null request;
    // kApIndexOutOfBounds for another kind.
    int32_t AddRequest(const CUserRequestPtr& request, bool callerContinues = false);
    // Wakes the request worker for a request queued without waking it.
    static void RingIfUnrung(CUserRequest& request);
    // Marks the request cancelled; it leaves the queue in a later cycle. 0, or kApTerminating.
    int32_t CancelRequest(const CUserRequestPtr& request);
    // Queues the event unless an equal one waits (CEventQueue::Add). 0, or kApTerminating.
    int32_t AddUpdateEvent(const CEvent& event);

    // 0, or kApUpdateIntervalOutOfRange for a value below 0.01 s or above 0.5 s (the interval
    // then stays). The cycles do not use it.
    int32_t SetEventUpdateInterval(double seconds);
    double GetEventUpdateInterval() const { return m_dUpdateInterval; }

    // One cycle of the request worker: unless the last pass advanced a request, a sleep until
    // the wake-up (at most 100 ms); then one pass.
    void ProcessRequestQueue();
    // One cycle of the update worker: a 100 ms sleep that only a stop cuts short, then one
    // publication.
    void ProcessUpdateQueue();
    // Marks every queued request cancelled, kind 0 first, and wakes their waiters.
    void RunExitProc();
    // Wakes both workers, so that a sleeping one sees a stop at once.
    void WakeWorkers();

    // What the request worker sleeps on. Process-wide and never destroyed: the RPC runtime calls
    // it from a ticket's end callback, which may come after every processor has gone.
    static CWakeSignal& Wakeup();

    // Keeps the processor from being destroyed until EndLease; false, and no lease, once done.
    bool TryLease();
    void EndLease();
    // For a thread that waits for `waited` and holds a lease: the passes the request worker
    // would run, again while they move a request on and `waited` is queued, stopping once it
    // leaves; then the call of `waited` to run on this thread (CDataAction::CallToRunHere), or
    // an empty function when it has left or waits for no call. Nothing on a thread that is
    // inside a pass already (a step's own wait).
    std::function<void()> ContinueFor(const CUserRequest& waited);

    CApplicationProcessor& GetApplicationProcessor() const { return m_processor; }
    std::size_t QueuedEventCount() const { return m_pEventQueue->Size(); }

private:
    friend struct CRequestProcessorTestAccess;

    bool IsUpdateWorkerStopping() const;
    // ContinueFor's passes under the queue's mutex.
    std::function<void()> ContinueInPass(const CUserRequest& waited);
    // True when a request took a step or left the list. The pass ends early once `stopAfter`
    // has left it.
    bool PassOver(std::vector<CUserRequestPtr>& requests, const CUserRequest* stopAfter = nullptr);

    CApplicationProcessor& m_processor;
    std::atomic<bool> m_bDone{false}; // set under m_leaseMutex
    std::mutex m_leaseMutex;
    std::condition_variable m_leaseEnded;
    int32_t m_nLeases = 0; // guarded by m_leaseMutex
    const std::unique_ptr<CRequestQueue> m_pRequestQueue;
    const std::unique_ptr<CEventQueue> m_pEventQueue;
    double m_dUpdateInterval = 0.2;  // seconds
    std::unique_ptr<CThreadProcessRequestQueue> m_pRequestThread;
    std::unique_ptr<CThreadProcessUpdateQueue> m_pUpdateThread;
    // What the update worker sleeps on between publications.
    CWakeSignal m_updateWakeup;
    // The workers' longest sleeps; tests lengthen them so that only a wake-up can end them.
    std::atomic<int64_t> m_nLongestSleepMs{100};
    std::atomic<int64_t> m_nUpdateCycleMs{100};
    // The request worker's own: the wake-up count read before its last pass, and whether that
    // pass advanced a request.
    uint64_t m_nWakeupsSeen = 0;
    bool m_bLastPassAdvanced = false;
};

} // namespace quarn_ap_internal_framework
