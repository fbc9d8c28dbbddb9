#pragma once

#include "processing/CDataAction.h"
#include "processing/CWorkingThread.h"

#include "c10.h"

#include <memory>

namespace quarn_ap_internal_framework {

class CApplicationProcessor;

// Cancels and destroys the ticket of a cancelled call on a thread of its own, so the request
// thread never waits for the call's end. A step's action data may come along with its ticket:
// the call's outputs point into it, so it goes only after the call has ended. Start hands the
// worker to its thread, which deletes it at the end; the gateway counts it from the hand-over
// until its work is done, so the gateway's shutdown waits for it.
class CReleaseConcordTicket : public CWorkingThread<CReleaseConcordTicket>
{
public:
    // 0, or kApCreateThreadFailed, when the release happens at once in the calling thread.
    static int32_t Start(CApplicationProcessor* gateway, std::unique_ptr<ConcordNBTicket> ticket);
    static int32_t Start(CApplicationProcessor* gateway, std::unique_ptr<CDataAction> action);

    CReleaseConcordTicket(CApplicationProcessor* gateway, std::unique_ptr<ConcordNBTicket> ticket,
                          std::unique_ptr<CDataAction> action);
    // A worker whose thread never ran releases its ticket here, in the deleting thread.
    ~CReleaseConcordTicket() override;
    void operator()();

private:
    static int32_t Hand(std::unique_ptr<CReleaseConcordTicket> worker);
    void Release();

    CApplicationProcessor* m_pGateway;
    std::unique_ptr<ConcordNBTicket> m_pOwnTicket;
    std::unique_ptr<CDataAction> m_pAction;
    ConcordNBTicket* m_pTicket; // the own ticket or the action data's, or null
    bool m_bReleased = false;
};

} // namespace quarn_ap_internal_framework
