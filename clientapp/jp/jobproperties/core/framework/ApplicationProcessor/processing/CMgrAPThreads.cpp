#include "processing/CMgrAPThreads.h"

#include "processing/ApSleep.h"

#include <chrono>

namespace quarn_ap_internal_framework {

namespace {

constexpr uint32_t FirstNapMs = 50;
constexpr std::chrono::milliseconds LongestExitWait(3000);

} // namespace

// Notifies under the lock: a waiter that sees the count reach 0 may destroy this object as soon
// as it has the lock again, so nothing here may touch the condition variable after the unlock.
void CMgrAPThreads::DecreaseThreadCounter()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    --m_nThreads;
    m_threadEnded.notify_all();
}

void CMgrAPThreads::WaitForThreadsToExit() const
{
    const auto deadline = std::chrono::steady_clock::now() + LongestExitWait;
    ap_sleep(FirstNapMs);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_threadEnded.wait_until(lock, deadline, [this] { return m_nThreads == 0; });
}

} // namespace quarn_ap_internal_framework
