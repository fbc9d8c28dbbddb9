#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace quarn_ap_internal_framework {

// Bookkeeping of the framework's threads: how many run, and the exit signal every one of them
// polls. Any thread may call every operation.
class CMgrAPThreads
{
public:
    void IncreaseThreadCounter() { ++m_nThreads; }
    void DecreaseThreadCounter();
    int32_t GetThreadCount() const { return m_nThreads; }

    void SetExitSingnal() { m_bExit = true; }
    bool IsExiting() const { return m_bExit; }

    // Naps 50 ms, then waits until no counted thread runs, 3 s at most in all.
    void WaitForThreadsToExit() const;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_threadEnded;
    std::atomic<int32_t> m_nThreads{0}; // lowered under m_mutex, so a waiter sees the last end
    std::atomic<bool> m_bExit{false};
};

} // namespace quarn_ap_internal_framework
