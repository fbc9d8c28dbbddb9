#pragma once
// A two-step transaction of the tests' own on the engine: the first step asks the data source's
// server for its number of jobs on a ticket, the second collects the answer.

#include "comm/CComm_Concord.h"
#include "comm/CDataActionConcord.h"

#include <atomic>
#include <memory>

namespace servercomm {

using namespace quarn_ap_internal_framework;

class CountJobsTransaction
{
public:
    // Four steps declared, two run: a running call shows 49 %.
    static constexpr int32_t StepCount = 4;

    explicit CountJobsTransaction(CComm_Concord& comm) : m_comm(comm) {}

    int32_t operator()(CUserRequest& request)
    {
        request.m_nStepCount = StepCount;
        switch (request.m_nStep) {
        case 0:
            return Issue(request);
        case 1:
            return Collect(request);
        default:
            request.m_nProgress = 100;
            return 0;
        }
    }

    std::atomic<int32_t> count{-1};

private:
    struct CountAction : CDataActionConcord
    {
        CountAction() : CDataActionConcord(false) {}
        ~CountAction() override { ReleaseTicket(); }
        int32_t count = -1;
    };

    int32_t Issue(CUserRequest& request)
    {
        request.m_nState = kRequestStateCallIssued;
        auto action = std::make_unique<CountAction>();
        CountAction& counting = *action;
        request.m_pActionData = std::move(action);
        request.m_nStep = CComm_Concord::NextStep(request.m_nStep);
        return JOBM_getNumJobs(m_comm.GetJOBMSessionHandle(request.m_strDataSrcName),
                               &counting.count, counting.Ticket());
    }

    int32_t Collect(CUserRequest& request)
    {
        const int32_t result = m_comm.FinalizeStep("CountJobsFinalize", request, false);
        count = static_cast<CountAction&>(*request.m_pActionData).count;
        request.ReleaseActionData();
        if (result != 0)
            request.m_nState = kRequestStateError;
        return result;
    }

    CComm_Concord& m_comm;
};

} // namespace servercomm
