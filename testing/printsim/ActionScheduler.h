#pragma once
// Runs actions at their times, in time order (actions due at the same time in the order they were
// scheduled): the steps of a timeline and a restart's return.
//
// Threads: every action runs on the scheduler's own thread, started with the first action; one
// action at a time. Any thread may schedule, Clear, WaitUntilIdle and Stop.
// Stop: drops every queued action that has not started, waits for the running one to return and
// ends the thread; actions scheduled after Stop are dropped. The destructor stops.
// Deadlocks: an action must not call WaitUntilIdle or Stop (the scheduler waits for that very
// action to finish, so neither returns), and WaitUntilIdle returns only once nothing is due, so a
// caller waits at least until the latest action's time. An action may schedule others.
// Failures: an action that throws is reported to the failure log with its message and the others
// still run.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace printsim {

class ActionScheduler
{
public:
    using Clock = std::chrono::steady_clock;
    using Action = std::function<void()>;
    // Gets one line for each action that threw; called on the scheduler's thread.
    using FailureLog = std::function<void(const std::string& line)>;

    explicit ActionScheduler(FailureLog failureLog = {}) : m_failureLog(std::move(failureLog)) {}
    ~ActionScheduler() { Stop(); }
    ActionScheduler(const ActionScheduler&) = delete;
    ActionScheduler& operator=(const ActionScheduler&) = delete;

    void At(Clock::time_point when, Action action);
    void After(std::chrono::milliseconds delay, Action action) { At(Clock::now() + delay, std::move(action)); }
    // Blocks until nothing is due any more (or the scheduler stops). Never from an action.
    void WaitUntilIdle();
    // Drops what is due and has not started; later actions run as ever.
    void Clear();
    // Never from an action.
    void Stop();

private:
    void Run();
    void RunOne(Action& action);

    const FailureLog m_failureLog;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::multimap<Clock::time_point, Action> m_due; // guarded by m_mutex
    bool m_running = false;                          // an action runs; guarded by m_mutex
    bool m_stopping = false;                         // guarded by m_mutex
    std::thread m_thread;                            // started with the first action
};

} // namespace printsim
