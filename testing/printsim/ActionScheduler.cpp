/*
 * Keeps actions in a map ordered by time and runs them one by one on a thread that sleeps until
 * the first is due. A single condition variable carries every change: it wakes that thread for
 * new, cleared or stopped work, and it wakes WaitUntilIdle when an action ends. m_mutex is
 * released while an action runs, so the action itself can schedule or clear.
 */
#include "printsim/ActionScheduler.h"

#include <exception>

namespace printsim {

void ActionScheduler::At(Clock::time_point when, Action action)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping)
            return;
        m_due.emplace(when, std::move(action));
        if (!m_thread.joinable())
            m_thread = std::thread([this] { Run(); });
    }
    m_changed.notify_all();
}

void ActionScheduler::WaitUntilIdle()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_stopping || (m_due.empty() && !m_running); });
}

void ActionScheduler::Clear()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_due.clear();
    }
    m_changed.notify_all();
}

void ActionScheduler::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_due.clear();
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void ActionScheduler::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        if (m_due.empty()) {
            m_changed.wait(lock);
            continue;
        }
        const auto first = m_due.begin();
        // A copy: the wait reads the time again after Stop() may have dropped the entry.
        const Clock::time_point due = first->first;
        if (Clock::now() < due) {
            // A wake-up proves nothing by itself: an earlier action may have been added or the
            // queue emptied, so the loop starts over from the first entry.
            m_changed.wait_until(lock, due);
            continue;
        }
        Action action = std::move(first->second);
        m_due.erase(first);
        // Set under the same lock that erased the entry, so WaitUntilIdle never sees an empty
        // queue while the action is still to run.
        m_running = true;
        lock.unlock();
        RunOne(action);
        lock.lock();
        m_running = false;
        m_changed.notify_all();
    }
}

void ActionScheduler::RunOne(Action& action)
{
    std::string failure;
    try {
        action();
        return;
    } catch (const std::exception& error) {
        failure = std::string("scheduled action failed: ") + error.what();
    } catch (...) {
        failure = "scheduled action failed: unknown exception";
    }
    if (m_failureLog)
        m_failureLog(failure);
}

} // namespace printsim
