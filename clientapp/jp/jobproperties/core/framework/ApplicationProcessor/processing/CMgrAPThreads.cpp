#include "processing/CMgrAPThreads.h"

namespace quarn_ap_internal_framework {

namespace {

constexpr std::chrono::milliseconds LongestExitWait(3000);

} // namespace

// Notifies under the lock: a waiter that sees the count reach 0 may destroy this object as soon
// as it has the lock again, so nothing here may touch the condition variable after the unlock.
void CMgrAPThreads::DecreaseThreadCounter()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    --m_nThreads;
    m_changed.notify_all();
}

void CMgrAPThreads::SetExitSingnal()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bExit = true;
    m_changed.notify_all();
}

void CMgrAPThreads::WaitForThreadsToExit() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait_for(lock, LongestExitWait, [this] { return m_nThreads == 0; });
}

bool CMgrAPThreads::WaitForExitSignal(std::chrono::milliseconds limit) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, limit, [this] { return m_bExit.load(); });
}

} // namespace quarn_ap_internal_framework
