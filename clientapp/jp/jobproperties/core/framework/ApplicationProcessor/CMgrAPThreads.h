#pragma once

#include <atomic>
#include <cstdint>

namespace quarn_ap_internal_framework {

// Bookkeeping of the framework's threads: how many run, and the exit signal every one of them
// polls. Any thread may call every operation.
class CMgrAPThreads
{
public:
    void IncreaseThreadCounter() { ++m_nThreads; }
    void DecreaseThreadCounter() { --m_nThreads; }
    int32_t GetThreadCount() const { return m_nThreads; }

    void SetExitSingnal() { m_bExit = true; }
    bool IsExiting() const { return m_bExit; }

    // Naps 50 ms until no counted thread runs, at most 60 times; the first nap always happens,
    // so the wait lasts 50 ms to 3 s.
    void WaitForThreadsToExit() const;

private:
    std::atomic<int32_t> m_nThreads{0};
    std::atomic<bool> m_bExit{false};
};

} // namespace quarn_ap_internal_framework
