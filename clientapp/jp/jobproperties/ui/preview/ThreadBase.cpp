/*
 * Runs a worker as a loop of passes: read the request under the job object's lock, answer it in
 * the status word, then park, sleep or make one ThreadCall. Apart from the waits, the lock is
 * given up just for that call, so a request made during a step takes effect once the step returns.
 */
#include "ThreadBase.h"

#include "ThreadInfo.h"

void ThreadBase::Entry()
{
    ThreadInfo& info = *m_pInfo;
    std::unique_lock<std::mutex> lock(info.m_lock);
    bool idle = false;
    for (;;) {
        const int request = info.m_iRequest.load();
        if (request == ThreadInfo::RequestExit)
            break;
        if (request == ThreadInfo::RequestPause) {
            info.m_iStatus.store(ThreadInfo::StatusPaused);
            info.m_changed.notify_all();
            info.m_changed.wait(lock, [&info] {
                return info.m_iRequest.load() != ThreadInfo::RequestPause;
            });
            continue;
        }
        if (info.m_iStatus.load() != ThreadInfo::StatusRunning) {
            info.m_iStatus.store(ThreadInfo::StatusRunning);
            info.m_changed.notify_all();
        }
        if (idle && !info.m_bWake) {
            WaitForWork(lock);
            continue;
        }
        // Cleared before the step, not after it: a wake that arrives while ThreadCall runs stays
        // set, so a false answer is followed by another try instead of sleep.
        info.m_bWake = false;
        lock.unlock();
        const bool worked = info.ThreadCall();
        lock.lock();
        if (!worked && m_bOnce)
            break;
        idle = !worked;
    }
    // The last access to the job object: the controlling thread joins this thread before it
    // lets the object go, so the lock is released in time.
    info.m_iStatus.store(ThreadInfo::StatusExited);
    info.m_changed.notify_all();
}

void ThreadBase::WaitForWork(std::unique_lock<std::mutex>& lock) const
{
    ThreadInfo& info = *m_pInfo;
    info.m_changed.wait(lock, [&info] {
        return info.m_iRequest.load() != ThreadInfo::RequestRun || info.m_bWake;
    });
}
