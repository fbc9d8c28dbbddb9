#pragma once
// Runs actions at their times on one thread of its own, in time order (actions due at the same
// time in the order they were scheduled): the steps of a timeline and a restart's return. An
// action may schedule others. Stop() ends the thread; what is still due then never runs, and
// actions scheduled after it are dropped. Any thread may schedule.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace printsim {

class ActionScheduler
{
public:
    using Clock = std::chrono::steady_clock;
    using Action = std::function<void()>;

    ActionScheduler() = default;
    ~ActionScheduler() { Stop(); }
    ActionScheduler(const ActionScheduler&) = delete;
    ActionScheduler& operator=(const ActionScheduler&) = delete;

    void At(Clock::time_point when, Action action);
    void After(std::chrono::milliseconds delay, Action action) { At(Clock::now() + delay, std::move(action)); }
    // Blocks until nothing is due any more (or the scheduler stops).
    void WaitUntilIdle();
    // Drops what is due and has not started; later actions run as ever.
    void Clear();
    void Stop();

private:
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::multimap<Clock::time_point, Action> m_due; // guarded by m_mutex
    bool m_running = false;                          // an action runs; guarded by m_mutex
    bool m_stopping = false;                         // guarded by m_mutex
    std::thread m_thread;                            // started with the first action
};

} // namespace printsim
