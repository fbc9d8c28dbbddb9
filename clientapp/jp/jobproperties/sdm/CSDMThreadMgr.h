#pragma once

#include "processing/CWakeSignal.h"

#include <atomic>
#include <cstdint>
#include <functional>

// The worker threads of one server-data session: how many run and the exit signal they poll.
// Each worker counts itself in and out here and in the application processor's own count. Any
// thread may call every operation.
class CSDMThreadMgr
{
public:
    using Nap = std::function<void(int32_t milliseconds)>;

    // Set once by the disconnecting or destroying thread; never cleared.
    void SetExitSignal();
    // The exit signal, or the application processor's exit.
    bool IsExiting() const;
    void IncreaseThreadCounter();
    void DecreaseThreadCounter();
    // Starts `worker` counted in from before its start, so no wait for the threads' end misses
    // it; the worker counts itself out at its end. Not counted when it could not start.
    template <class Worker> int32_t StartCounted(Worker& worker)
    {
        IncreaseThreadCounter();
        const int32_t started = worker.Start();
        if (started != 0)
            DecreaseThreadCounter();
        return started;
    }
    int32_t GetThreadCount() const { return m_nThreads; }
    // Naps 50 ms, then on while a counted thread runs, at most 60 naps (3 s) in all.
    void WaitForThreadsToExit(const Nap& nap) const;

    // Notified whenever something a session's waits look at changes: a connection state, a
    // worker's end, an exit signal, a stop asked of a polling thread. Process-wide and never
    // destroyed, so a worker ending late still finds it.
    static quarn_ap_internal_framework::CWakeSignal& Changes();
    // The sessions' nap: at most `milliseconds`, ended early by a change since the calling
    // thread's previous nap ended (so also by one that came while the caller looked at what it
    // waits for).
    static void NapUntilChange(int32_t milliseconds);

private:
    std::atomic<int32_t> m_nThreads{0};
    std::atomic<bool> m_bExit{false};
};
