#pragma once

#include "processing/CDataAction.h"

#include "c10.h"

#include <cstdint>
#include <memory>

namespace quarn_ap_internal_framework {

// Cancels the ticket's call, waits for its end, destroys the ticket's internals and leaves the
// record zeroed for a next call; a ticket on which no call was started is left alone.
void CancelAndDestroy(ConcordNBTicket& ticket);

// The action data of one step: the ticket its call runs on (null when the step's calls block)
// and the call's result. A call still on the ticket when the action data goes is cancelled and
// waited for first, since its outputs point into the action data.
class CDataActionConcord : public CDataAction
{
public:
    explicit CDataActionConcord(bool blocking);
    ~CDataActionConcord() override;
    CDataActionConcord(const CDataActionConcord&) = delete;
    CDataActionConcord& operator=(const CDataActionConcord&) = delete;

    // Drops the ticket record (its memory only) and, unless blocking, makes a new zeroed one.
    void SetUseConcordBlockingCalls(bool blocking);
    ConcordNBTicket* Ticket() const { return m_pTicket.get(); }
    // Cancels a call still on the ticket and waits for its end. Action data whose own members
    // receive a call's outputs calls it first in its destructor.
    void ReleaseTicket();
    // Has the end of the ticket's running call wake the request thread, which may sleep until
    // then; a call that has ended in the meantime wakes it at once. One callback per call.
    void WakeRequestThreadAtCallEnd();
    // The running call has ended: the runtime may give the next call the same word.
    void ForgetEndedCall() { m_nWakingCall = 0; }
    // The ticket's call while it runs, run through a copy of the ticket's words: its end wakes
    // no request thread when it ends on the thread that runs this, which continues the request
    // itself.
    std::function<void()> CallToRunHere() const override;

    std::unique_ptr<ConcordNBTicket> m_pTicket;
    // The call hands what it finds to the caller's callback, which runs on the framework's
    // thread: a waiting thread does not run the call.
    bool m_bCallStaysOnTicketThread = false;
    // The runtime's word of the last call whose end wakes the request thread, so a call gets one
    // end callback however often its progress is checked.
    intptr_t m_nWakingCall = 0;
    int32_t m_nActionResult = 0;
    bool m_bBlocking = false;
};

} // namespace quarn_ap_internal_framework
