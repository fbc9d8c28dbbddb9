#pragma once

#include "processing/CWorkingThread.h"

#include <atomic>
#include <cstdint>
#include <mutex>

class CSDMToAP;

// The worker that refreshes a session's server data: after every 1,000 naps of 50 ms it runs a
// refresh and, when that succeeds, has the session push its data on the GUI thread. It ends at a
// stop request, the session's exit signal, the application processor's exit or a failed
// refresh, unless a restart was asked for: then it polls anew from a nap count of 0. The owner
// starts it with its thread manager's StartCounted (counted in before the start; the thread
// counts itself out at its end) and joins it before deleting it.
class PollingThread : public quarn_ap_internal_framework::CWorkingThread<PollingThread>
{
public:
    explicit PollingThread(CSDMToAP& session) : m_session(session) {}

    void operator()();
    // True from creation until operator() ends, so a thread about to start counts as running;
    // read by any thread.
    bool IsRunning() const { return m_bRunning.load(); }
    // Stops the current polling and has the thread poll anew once it has stopped. False when
    // the thread has already decided to end: the caller then starts a new one. Any thread.
    bool RequestRestart();
    // Stops the thread and drops a restart asked for earlier. Any thread.
    void RequestEnd();

private:
    bool ShouldStop() const;
    // Naps until the next refresh is due; false when the thread is to stop first.
    bool WaitForNextRefresh();
    // One refresh and, after it, the push; false when the thread is to end.
    bool Refresh();
    // Called when the polling has stopped: true (with the stop request cleared) when a restart
    // was asked for and the session is not exiting; otherwise the thread is marked as ending.
    bool TakeRestart();

    CSDMToAP& m_session;
    std::atomic<bool> m_bRunning{true};
    std::mutex m_restartMutex;
    bool m_bRestartWanted = false; // guarded by m_restartMutex
    bool m_bEnding = false;        // guarded by m_restartMutex
};
