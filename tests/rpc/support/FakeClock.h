#pragma once

#include <ccore/ccore.h>

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The runtime's clock for a test: a sleep returns at once and, unless the clock is frozen,
// advances the time by what was slept. Every sleep is recorded; `afterSleep` (set before the
// runtime sleeps) runs on the sleeping thread with the sleep's number, from 1.
class FakeClock
{
public:
    explicit FakeClock(bool frozen = false) : m_frozen(frozen)
    {
        concord_core_set_clock(Now, Sleep, this);
    }
    ~FakeClock() { concord_core_set_clock(nullptr, nullptr, nullptr); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    std::function<void(int)> afterSleep;

    int Sleeps() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<int>(m_slept.size());
    }

    std::vector<int32_t> Slept() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_slept;
    }

private:
    static int64_t Now(void* clock)
    {
        auto* self = static_cast<FakeClock*>(clock);
        std::lock_guard<std::mutex> lock(self->m_mutex);
        return self->m_nowMs / 1000;
    }

    static void Sleep(void* clock, int32_t milliseconds)
    {
        auto* self = static_cast<FakeClock*>(clock);
        int number = 0;
        {
            std::lock_guard<std::mutex> lock(self->m_mutex);
            if (!self->m_frozen)
                self->m_nowMs += milliseconds;
            self->m_slept.push_back(milliseconds);
            number = static_cast<int>(self->m_slept.size());
        }
        std::this_thread::yield(); // a loop of sleeps lets the threads it waits for run
        if (self->afterSleep)
            self->afterSleep(number);
    }

    const bool m_frozen;
    mutable std::mutex m_mutex;
    int64_t m_nowMs = 1000000000; // guarded by m_mutex
    std::vector<int32_t> m_slept; // guarded by m_mutex
};
