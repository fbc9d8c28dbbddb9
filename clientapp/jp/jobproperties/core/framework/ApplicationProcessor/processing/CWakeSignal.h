#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace quarn_ap_internal_framework {

// Lets a thread sleep until something it waits on has happened, with an upper bound. A waiter
// reads Count() before it looks at what it waits on and then calls WaitFor with that count, so
// a Notify that comes between the look and the wait is not lost. A wait sleeps at once: the
// notifier wakes it directly, and no waiter keeps a processor that a busy machine needs.
//
// Mark raises the count like Notify, but wakes only the waiters that asked for every raise
// (WaitForEveryRaiseUntil); the others see it once something else wakes them.
//
// Threads: any thread may call every operation.
class CWakeSignal
{
public:
    uint64_t Count() const;
    void Notify();
    void Mark();
    // Returns once Notify has been called after `seen` was read, or after `limit`; true when
    // notified. A Mark after `seen` also counts once the waiter is awake.
    bool WaitFor(uint64_t seen, std::chrono::milliseconds limit);
    // The same, up to a point in time.
    bool WaitUntil(uint64_t seen, std::chrono::steady_clock::time_point deadline);
    // The same, woken by a Mark too.
    bool WaitForEveryRaiseUntil(uint64_t seen, std::chrono::steady_clock::time_point deadline);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_notified;   // the waits that only a Notify wakes
    std::condition_variable m_everyRaise; // the waits for every raise
    std::atomic<uint64_t> m_count{0};     // raised under m_mutex, so a sleeping waiter sees it
};

} // namespace quarn_ap_internal_framework
