#pragma once

#include "CWorkingThread.h"

#include <atomic>
#include <cstdint>

class CSDMToAP;

// The worker that refreshes a session's server data: after every 1,000 naps of 50 ms it runs a
// refresh and, when that succeeds, has the session push its data on the GUI thread. It ends at a
// stop request, the session's exit signal, the application processor's exit or a failed
// refresh. The owner starts it with Start and joins it before deleting it.
class PollingThread : public quarn_ap_internal_framework::CWorkingThread<PollingThread>
{
public:
    explicit PollingThread(CSDMToAP& session) : m_session(session) {}

    void operator()();
    // True from creation until operator() ends, so a thread about to start counts as running;
    // read by any thread.
    bool IsRunning() const { return m_bRunning.load(); }

private:
    bool ShouldStop() const;
    // Naps until the next refresh is due; false when the thread is to stop first.
    bool WaitForNextRefresh();
    // One refresh and, after it, the push; false when the thread is to end.
    bool Refresh();

    CSDMToAP& m_session;
    std::atomic<bool> m_bRunning{true};
};
