#include "CSDMThreadMgr.h"

#include "CApplicationProcessor.h"
#include "SingletonHolderMod.h"

using quarn_ap_internal_framework::CApplicationProcessor;
using quarn_ap_internal_framework::SingletonHolderMod;

namespace {

constexpr int32_t ThreadWaitNapMs = 50;
constexpr int ThreadWaitNaps = 60;

} // namespace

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
}

void CSDMThreadMgr::WaitForThreadsToExit(const Nap& nap) const
{
    int naps = 0;
    do {
        nap(ThreadWaitNapMs);
        ++naps;
    } while (m_nThreads != 0 && naps < ThreadWaitNaps);
}
