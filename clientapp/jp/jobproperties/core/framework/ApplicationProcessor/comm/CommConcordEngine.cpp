// The transaction engine: the progress steps every request shares, the collecting steps and the
// release of tickets.
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "comm/CDataActionConcord.h"
#include "comm/CReleaseConcordTicket.h"

#include <algorithm>
#include <utility>

namespace quarn_ap_internal_framework {

namespace {

constexpr int32_t CallRunning = -101;
constexpr int32_t DoneProgress = 100;
// Only a transaction's last step sets the overall progress to 100.
constexpr int32_t MaxRunningProgress = 99;

// Null when there is no action data or when it is not a library call.
CDataActionConcord* ConcordAction(CUserRequest& request)
{
    return dynamic_cast<CDataActionConcord*>(request.m_pActionData.get());
}

} // namespace

int32_t CComm_Concord::StepProgress(int32_t status, float percentage)
{
    if (status == CallRunning)
        return MaxRunningProgress;
    // The limit is applied before the conversion, and the result stays at 1 or above: 150.0 gives
    // 100, while 0.4 is cut to 0 and raised to 1.
    const int32_t whole = percentage > 100.0f ? DoneProgress : static_cast<int32_t>(percentage);
    return std::max(whole, 1);
}

// Polls the request's running call once without blocking. The return value tells whether polling
// worked; the outcome of the call itself goes into m_nActionResult, where the collecting step
// picks it up.
int32_t CComm_Concord::CheckActionProgress(CUserRequest& request)
{
    // A collecting step has set this flag. It is cleared here, so it counts for one check and the
    // next step is polled normally.
    if (request.m_bStepDone) {
        request.m_nStepProgress = DoneProgress;
        request.m_bStepDone = false;
        return kApOk;
    }
    if (request.m_pActionData == nullptr)
        return kApRequestDataNull;
    if (request.m_nState == kRequestStateCancel) {
        // The action, with its ticket, moves to CReleaseConcordTicket, so the request no longer
        // holds it when the cancel callback runs.
        ReleaseOnThread(std::move(request.m_pActionData));
        if (request.m_pCancel != nullptr)
            (*request.m_pCancel)(request);
        return kApRequestCanceled;
    }
    CDataActionConcord* action = ConcordAction(request);
    // Nothing is pending on the server, so there is no progress to update.
    if (action == nullptr || action->Ticket() == nullptr)
        return kApOk;
    action->m_nActionResult = kApOk;
    float percentage = 0.0f;
    int32_t status = 0;
    // Two codes come back: the return value concerns the check itself, while status is the state
    // or final result of the call.
    const int32_t checked = NB_checkTicket(action->Ticket(), &percentage, nullptr, &status);
    // The ticket can't be polled any more, so the action is given up and the request ends in
    // error.
    if (checked != 0) {
        action->m_nActionResult = checked;
        ReleaseOnThread(std::move(request.m_pActionData));
        request.m_nState = kRequestStateError;
        return checked;
    }
    action->m_nActionResult = status;
    request.m_nStepProgress = StepProgress(status, percentage);
    if (status == CallRunning)
        action->WakeRequestThreadAtCallEnd();
    else
        action->ForgetEndedCall();
    return kApOk;
}

int32_t CComm_Concord::TransactionProgressCalculation(CUserRequest& request)
{
    // Each step counts for an equal share. In step 1 of 3 at 50 percent this is (50 + 100) / 3 =
    // 50; step 2 at 100 percent gives 300 / 3 = 100, which is then held at 99. RunStep must have
    // set a nonzero step count before.
    const int32_t progress =
        (request.m_nStepProgress + 100 * request.m_nStep) / request.m_nStepCount;
    request.m_nProgress = std::min(progress, MaxRunningProgress);
    return kApOk;
}

// Shared end of a step: releases the ticket, moves the request on and returns the result of the
// collected call. With deleteAction false the action stays in the request for a later step.
int32_t CComm_Concord::FinalizeStep(const char* /*name*/, CUserRequest& request, bool deleteAction)
{
    request.m_bStepDone = true;
    CDataActionConcord* action = ConcordAction(request);
    if (action == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(action->m_pTicket, false);
    request.m_nStep = NextStep(request.m_nStep);
    // Must be read before ReleaseActionData, which may destroy the action.
    const int32_t result = action->m_nActionResult;
    if (deleteAction)
        request.ReleaseActionData();
    return result;
}

// Unlike FinalizeStep, this accepts a request without an action and returns kApOk without looking
// at the call's result.
int32_t CComm_Concord::GetDeviceKeysFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    if (CDataActionConcord* action = ConcordAction(request))
        ReleaseConcordTicket(action->m_pTicket, false);
    request.ReleaseActionData();
    request.m_nStep = NextStep(request.m_nStep);
    return kApOk;
}

int32_t CComm_Concord::SetJobPropertiesFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::SetJobPropertiesFinalize", request, true);
}

int32_t CComm_Concord::TransactionStepError(CUserRequest& request)
{
    request.m_nState = kRequestStateError;
    return kApStepOutOfOrder;
}

// Without onThread the ticket is cancelled in place and the object stays with its owner. With it,
// the old ticket is handed to CReleaseConcordTicket and a fresh one takes its place, so the
// owner's pointer is not left null.
int32_t CComm_Concord::ReleaseConcordTicket(std::unique_ptr<ConcordNBTicket>& ticket, bool onThread)
{
    if (ticket == nullptr)
        return kApOk;
    if (!onThread) {
        CancelAndDestroy(*ticket);
        return kApOk;
    }
    CReleaseConcordTicket::Start(m_pGateway,
                                 std::exchange(ticket, std::make_unique<ConcordNBTicket>()));
    return kApOk;
}

void CComm_Concord::ReleaseOnThread(std::unique_ptr<CDataAction> action)
{
    CReleaseConcordTicket::Start(m_pGateway, std::move(action));
}

int32_t CComm_Concord::RunStep(CUserRequest& request, int32_t stepCount,
                               std::initializer_list<Step> steps)
{
    return RunStep(request, stepCount, steps.begin(), steps.size());
}

// Runs the one function that belongs to m_nStep; moving to the next step is left to that function.
// A negative step is an error.
int32_t CComm_Concord::RunStep(CUserRequest& request, int32_t stepCount, const Step* steps,
                               std::size_t count)
{
    request.m_nStepCount = stepCount;
    if (request.m_nStep < 0)
        return TransactionStepError(request);
    const auto step = static_cast<std::size_t>(request.m_nStep);
    // Past the last function, or at a null entry, the transaction is complete: with two functions,
    // step 2 ends here. This is where the progress passes the 99 that
    // TransactionProgressCalculation allows.
    if (step >= count || steps[step] == nullptr) {
        request.m_nProgress = DoneProgress;
        return kApOk;
    }
    const int32_t result = (this->*steps[step])(request);
    if (result != kApOk)
        request.m_nState = kRequestStateError;
    return result;
}

} // namespace quarn_ap_internal_framework
