/*
 * Drives a session's refresh loop and settles the race between a thread that is ending and a
 * caller who wants it to poll again. WaitForNextRefresh and Refresh leave the inner loop by
 * returning false. TakeRestart then decides, under the mutex that RequestRestart also takes,
 * whether to poll anew or to end for good.
 */
#include "PollingThread.h"

#include "CSDMToAP.h"

namespace {

constexpr int32_t PollingNapMs = 50;
constexpr int NapsPerRefresh = 1000;

} // namespace

void PollingThread::operator()()
{
    do {
        while (WaitForNextRefresh() && Refresh()) {
        }
    } while (TakeRestart());
    m_session.ThreadMgr().DecreaseThreadCounter();
    m_bRunning = false;
    CSDMThreadMgr::Changes().Notify(); // a restart waits for the thread to stop running
}

bool PollingThread::RequestRestart()
{
    std::lock_guard<std::mutex> lock(m_restartMutex);
    if (m_bEnding)
        return false;
    m_bRestartWanted = true;
    RequestStop();
    CSDMThreadMgr::Changes().Notify();
    return true;
}

void PollingThread::RequestEnd()
{
    std::lock_guard<std::mutex> lock(m_restartMutex);
    m_bRestartWanted = false;
    RequestStop();
    CSDMThreadMgr::Changes().Notify();
}

bool PollingThread::TakeRestart()
{
    std::lock_guard<std::mutex> lock(m_restartMutex);
    if (!m_bRestartWanted || m_session.ThreadMgr().IsExiting()) {
        // Set under the lock, so a later RequestRestart returns false instead of leaving a request
        // that no loop would read.
        m_bEnding = true;
        return false;
    }
    m_bRestartWanted = false;
    ClearStopRequest();
    return true;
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
