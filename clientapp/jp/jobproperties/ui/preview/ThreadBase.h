#pragma once

#include <mutex>

class ThreadInfo;

// The worker thread of a ThreadInfo: runs its steps pass after pass as the request word says and
// reports through the status word. ThreadInfo::RequestThread makes one per worker and hands it to
// the thread that runs it, which owns it from then on.
class ThreadBase
{
public:
    ThreadBase(ThreadInfo* info, bool once) : m_pInfo(info), m_bOnce(once) {}

    // The worker's loop; returns once the worker has reported its exit.
    void Entry();

private:
    // Waits, without spinning, until there is something to do: a request other than run, or a
    // wake. Called with the job object's lock held.
    void WaitForWork(std::unique_lock<std::mutex>& lock) const;

    ThreadInfo* m_pInfo; // not owned; outlives the worker's last status write
    bool m_bOnce;        // the first false step ends the worker
};
