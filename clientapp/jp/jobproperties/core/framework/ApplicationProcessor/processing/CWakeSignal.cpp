/*
 * Puts threads to sleep and wakes them through a raise counter: a wait compares the counter with
 * the value its caller read earlier, and returns at once when the two already differ.
 */
#include "processing/CWakeSignal.h"

namespace quarn_ap_internal_framework {

uint64_t CWakeSignal::Count() const
{
    return m_count.load(std::memory_order_acquire);
}

void CWakeSignal::Notify()
{
    {
        // Without the lock, a raise could fall between a waiter's test of the count and its sleep,
        // and the wake-up would be lost.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_count.fetch_add(1, std::memory_order_release);
    }
    m_notified.notify_all();
    m_everyRaise.notify_all();
}

void CWakeSignal::Mark()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_count.fetch_add(1, std::memory_order_release);
    }
    m_everyRaise.notify_all();
}

bool CWakeSignal::WaitFor(uint64_t seen, std::chrono::milliseconds limit)
{
    return WaitUntil(seen, std::chrono::steady_clock::now() + limit);
}

bool CWakeSignal::WaitUntil(uint64_t seen, std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // With seen at 5, a Mark makes the count 6 without waking this wait, yet the test at the
    // deadline then returns true.
    return m_notified.wait_until(lock, deadline, [&] { return Count() != seen; });
}

bool CWakeSignal::WaitForEveryRaiseUntil(uint64_t seen,
                                         std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_everyRaise.wait_until(lock, deadline, [&] { return Count() != seen; });
}

} // namespace quarn_ap_internal_framework
