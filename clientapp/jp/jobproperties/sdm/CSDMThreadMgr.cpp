/*
 * Counts a session's running workers, tells them to end and waits a bounded time for them. The
 * exit signal and each worker's end notify one process-wide signal that cuts naps short, so
 * waiters look again promptly.
 */
#include "CSDMThreadMgr.h"

#include "gateway/CApplicationProcessor.h"
#include "gateway/SingletonHolderMod.h"

#include <chrono>

using quarn_ap_internal_framework::CApplicationProcessor;
using quarn_ap_internal_framework::CWakeSignal;
using quarn_ap_internal_framework::SingletonHolderMod;

namespace {

constexpr int32_t ThreadWaitNapMs = 50;
constexpr int ThreadWaitNaps = 60;

} // namespace

void CSDMThreadMgr::SetExitSignal()
{
    m_bExit = true;
    Changes().Notify();
}

bool CSDMThreadMgr::IsExiting() const
{
    return m_bExit || SingletonHolderMod<CApplicationProcessor>::GetInstance()->IsExiting();
}

void CSDMThreadMgr::IncreaseThreadCounter()
{
    ++m_nThreads;
    SingletonHolderMod<CApplicationProcessor>::GetInstance()->IncreaseThreadProcCounter();
}

void CSDMThreadMgr::DecreaseThreadCounter()
{
    --m_nThreads;
    SingletonHolderMod<CApplicationProcessor>::GetInstance()->DecreaseThreadProcCounter();
    Changes().Notify();
}

void CSDMThreadMgr::WaitForThreadsToExit(const Nap& nap) const
{
    int naps = 0;
    // Naps at least once, even with no worker counted. A nap ended early counts as a whole one, so
    // 60 x 50 ms is the upper bound.
    do {
        nap(ThreadWaitNapMs);
        ++naps;
    } while (m_nThreads != 0 && naps < ThreadWaitNaps);
}

CWakeSignal& CSDMThreadMgr::Changes()
{
    static CWakeSignal* const changes = new CWakeSignal;
    return *changes;
}

void CSDMThreadMgr::NapUntilChange(int32_t milliseconds)
{
    // Kept per thread, so one waiter's nap does not use up a change that another has not seen yet.
    thread_local uint64_t seenAtLastNap = 0;
    Changes().WaitFor(seenAtLastNap, std::chrono::milliseconds(milliseconds));
    seenAtLastNap = Changes().Count();
}
