#include "processing/CWakeSignal.h"

#include <algorithm>
#include <thread>

namespace quarn_ap_internal_framework {

namespace {

// How long a waiter keeps looking before it sleeps: about one server round trip on this
// machine, so that a wake-up soon after the wait began costs no sleep and no wake-up of a
// sleeping thread.
constexpr std::chrono::microseconds SpinLimit(50);

} // namespace

uint64_t CWakeSignal::Count() const
{
    return m_count.load(std::memory_order_acquire);
}

void CWakeSignal::Notify()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_count.fetch_add(1, std::memory_order_release);
    }
    m_notified.notify_all();
}

bool CWakeSignal::WaitFor(uint64_t seen, std::chrono::milliseconds limit)
{
    return WaitUntil(seen, std::chrono::steady_clock::now() + limit);
}

bool CWakeSignal::WaitUntil(uint64_t seen, std::chrono::steady_clock::time_point deadline)
{
    if (SpinUntilNotified(seen, deadline))
        return true;
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_notified.wait_until(lock, deadline, [&] { return Count() != seen; });
}

// Gives the processor away between looks, so a busy machine runs the notifier meanwhile.
bool CWakeSignal::SpinUntilNotified(uint64_t seen,
                                    std::chrono::steady_clock::time_point deadline) const
{
    const auto spinEnd = std::min(deadline, std::chrono::steady_clock::now() + SpinLimit);
    do {
        if (Count() != seen)
            return true;
        std::this_thread::yield();
    } while (std::chrono::steady_clock::now() < spinEnd);
    return false;
}

} // namespace quarn_ap_internal_framework
