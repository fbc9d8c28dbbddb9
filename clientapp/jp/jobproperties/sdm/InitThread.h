#pragma once

#include "processing/CWorkingThread.h"

#include "propdeck.h"

class CSDMToAP;

// The worker of a session's first run (SDMInitialize's). It reports through the host's ticket,
// or, without one, through a ticket of its own that is busy from construction until the run has
// ended, so a waiting host never sees it idle before the run began. The session owns it, starts
// it with its thread manager's StartCounted (counted in before the start; the run counts itself
// out at its end) and joins it before deleting it.
class InitThread : public quarn_ap_internal_framework::CWorkingThread<InitThread>
{
public:
    InitThread(CSDMToAP& session, SDMNBTicket* ticket);

    void operator()();
    // Whether the run of a thread without a host's ticket has not ended; any thread.
    bool IsOwnRunBusy() const;

private:
    CSDMToAP& m_session;
    SDMNBTicket m_ownTicket{};
    SDMNBTicket* const m_pTicket; // the host's or m_ownTicket
};
