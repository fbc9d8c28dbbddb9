#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace quarn_ap_internal_framework {

// Bookkeeping of the framework's threads: how many run, and the exit signal every one of them
// polls. A thread is counted in by whoever starts it, before the start, and counts itself out
// at its end, so a thread started before the exit wait is always waited for. Any thread may call
// every operation.
class CMgrAPThreads
{
public:
    void IncreaseThreadCounter() { ++m_nThreads; }
    void DecreaseThreadCounter();
    int32_t GetThreadCount() const { return m_nThreads; }

    void SetExitSingnal();
    bool IsExiting() const { return m_bExit; }

    // Waits until no counted thread runs, 3 s at most.
    void WaitForThreadsToExit() const;
    // Waits until the exit signal is set, at most `limit`; true when it is set.
    bool WaitForExitSignal(std::chrono::milliseconds limit) const;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed; // a thread ended or the exit signal was set
    std::atomic<int32_t> m_nThreads{0}; // lowered under m_mutex, so a waiter sees the last end
    std::atomic<bool> m_bExit{false};   // set under m_mutex, so a waiter sees it
};

} // namespace quarn_ap_internal_framework
