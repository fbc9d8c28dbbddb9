#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class ThreadBase;

// The job object of a preview worker: a request word written by its controlling threads, a status
// word written by the worker, and the worker's step, ThreadCall, which derived classes override.
//
// Threads: RequestThread and ExitThread run on the one controlling thread that owns the worker
// (the GUI thread); PauseThread, ResumeThread and WakeThread may run on any thread but the
// worker's. The words change under m_lock and are read without it. A worker with nothing to do
// (its step answered false) sleeps until a resume, a wake or another request. A pending exit is
// never replaced by a pause or a resume. A derived class calls ExitThread in its own destructor,
// before its data goes.
class ThreadInfo
{
public:
    // The request word.
    static constexpr int RequestRun = 0;
    static constexpr int RequestExit = 1;
    static constexpr int RequestPause = 2;
    // The status word.
    static constexpr int StatusRunning = 0; // inside ThreadCall or about to call it
    static constexpr int StatusExited = 1;  // no worker thread exists
    static constexpr int StatusPaused = 2;

    ThreadInfo();
    virtual ~ThreadInfo();
    ThreadInfo(const ThreadInfo&) = delete;
    ThreadInfo& operator=(const ThreadInfo&) = delete;

    // Makes sure a worker exists and is paused. Without one it starts a new worker, parked, and
    // answers false; a worker that cannot be created leaves status exited. With one it answers
    // PauseThread's result.
    bool RequestThread(bool once);
    // Returns once the worker is outside ThreadCall and will not enter it until resumed; true
    // when it was running or about to run. False at once without a worker.
    bool PauseThread();
    // Lets a paused worker run and wakes an idle one. Nothing without a worker or while an exit
    // is pending.
    void ResumeThread();
    // Wakes an idle worker to try its step again (new work may have arrived); keeps the request.
    void WakeThread();
    // Asks the worker to exit and waits until it has, yielding to the toolkit's pending events
    // meanwhile; then the worker no longer touches this object.
    void ExitThread();

    int GetStatus() const { return m_iStatus.load(); }
    int GetRequest() const { return m_iRequest.load(); }

    // One step of work on the worker thread. True: the next step follows at once. False: nothing
    // to do now (the worker sleeps until woken) or, with the once flag, the work has ended.
    virtual bool ThreadCall();

protected:
    // Runs the worker on a thread of its own; false when the system gives no thread.
    virtual bool StartThread(std::unique_ptr<ThreadBase> worker);

private:
    friend class ThreadBase;

    // Joins a worker thread that has reported its exit.
    void JoinExited();

    mutable std::mutex m_lock;
    std::condition_variable m_changed; // any change of the words or of m_bWake
    std::atomic<int> m_iRequest{RequestExit};
    std::atomic<int> m_iStatus{StatusExited};
    bool m_bWake = false; // guarded by m_lock: an idle worker should try its step again
    std::thread m_thread; // started and joined by the controlling thread only
};
