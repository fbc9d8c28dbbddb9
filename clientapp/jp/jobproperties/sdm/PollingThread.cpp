#include "PollingThread.h"

#include "CSDMToAP.h"

namespace {

constexpr int32_t PollingNapMs = 50;
constexpr int NapsPerRefresh = 1000;

} // namespace

void PollingThread::operator()()
{
    m_session.ThreadMgr().IncreaseThreadCounter();
    while (WaitForNextRefresh() && Refresh()) {
    }
    m_session.ThreadMgr().DecreaseThreadCounter();
    m_bRunning = false;
}

bool PollingThread::ShouldStop() const
{
    return IsStopRequested() || m_session.ThreadMgr().IsExiting();
}

bool PollingThread::WaitForNextRefresh()
{
    for (int naps = 0; naps < NapsPerRefresh; ++naps) {
        if (ShouldStop())
            return false;
        m_session.Nap(PollingNapMs);
    }
    return !ShouldStop();
}

bool PollingThread::Refresh()
{
    if (!m_session.RunRefresh())
        return false;
    if (ShouldStop())
        return false;
    m_session.PostServerDataUpdate();
    return !ShouldStop();
}
