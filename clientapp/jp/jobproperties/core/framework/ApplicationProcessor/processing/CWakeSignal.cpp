#include "processing/CWakeSignal.h"

namespace quarn_ap_internal_framework {

uint64_t CWakeSignal::Count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_count;
}

void CWakeSignal::Notify()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_count;
    }
    m_notified.notify_all();
}

bool CWakeSignal::WaitFor(uint64_t seen, std::chrono::milliseconds limit)
{
    return WaitUntil(seen, std::chrono::steady_clock::now() + limit);
}

bool CWakeSignal::WaitUntil(uint64_t seen, std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_notified.wait_until(lock, deadline, [&] { return m_count != seen; });
}

} // namespace quarn_ap_internal_framework
