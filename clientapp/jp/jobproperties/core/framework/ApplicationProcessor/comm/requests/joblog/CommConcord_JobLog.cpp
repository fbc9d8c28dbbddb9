// "RetrieveJobLog" reads the server's whole job log in portions into the data manager;
// "ClearJobLog" empties the log on the server.
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "comm/CDataActionConcord.h"
#include "data/CDataMgr.h"
#include "gateway/SingletonHolderMod.h"
#include "processing/TransactionRecords.h"

#include <memory>

namespace quarn_ap_internal_framework {

namespace {

// One more than the number of handlers in the matching transaction below: six for retrieving, two
// for clearing.
constexpr int32_t RetrieveStepCount = 7;
constexpr int32_t ClearStepCount = 3;
// Counted from zero, this is the place of RetrieveJobLogFromServer in the retrieval's handler
// list. Adding or removing a step before it means changing this number too.
constexpr int32_t PortionStep = 4;

// The position in the log across the portions, and the portion the last call returned.
class ReterieveJobLogParam : public CDataActionConcord
{
public:
    explicit ReterieveJobLogParam(int32_t requested)
        : CDataActionConcord(false), m_nRequested(requested)
    {}
    ~ReterieveJobLogParam() override
    {
        // The ticket goes first because a running call may still write to the portion fields,
        // which the next line frees.
        ReleaseTicket();
        ReleasePortion();
    }

    // Frees the records, then their array, and resets both fields, so it can run after each
    // portion and again in the destructor.
    void ReleasePortion()
    {
        for (int32_t i = 0; m_ppPortion != nullptr && i < m_nReceived; ++i)
            freeConcordAttributes(m_ppPortion[i]);
        concord_free(m_ppPortion);
        m_ppPortion = nullptr;
        m_nReceived = 0;
    }

    int32_t m_nRequested; // read, never used to narrow the retrieval: the whole log is read
    // This and the index move together: after each portion one falls and the other rises by the
    // number of records received.
    int32_t m_nRemaining = 0;
    int64_t m_nIndex = 0;
    int32_t m_nReceived = 0;
    ConcordAttributes** m_ppPortion = nullptr;
};

} // namespace

int32_t CComm_Concord::GetJobLogSize(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    ConcordSessionHandle* session = GetACCTSessionHandle(request.m_strDataSrcName);
    if (!IsSessionOpen(session))
        return kApDataSourceNotFound;
    auto* payload = dynamic_cast<CDataTransGeneric*>(request.m_pTransData.get());
    const auto* requested =
        payload != nullptr ? static_cast<const int32_t*>(payload->m_pData) : nullptr;
    auto action = std::make_unique<ReterieveJobLogParam>(requested != nullptr ? *requested : 0);
    if (payload != nullptr)
        payload->m_pData = nullptr; // the caller's integer is read here only
    ReterieveJobLogParam& log = *action;
    // The request takes ownership before the call, which writes the length into this object later.
    request.m_pActionData = std::move(action);
    const int32_t result = ACCT_getJobLogLength(session, &log.m_nRemaining, log.Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::GetJobLogSizeFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::GetJobLogSizeFinalize", request, false);
}

int32_t CComm_Concord::GetJobLogIndex(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    ConcordSessionHandle* session = GetACCTSessionHandle(request.m_strDataSrcName);
    // This is the object GetJobLogSize created; it carries the position through all the remaining
    // steps.
    auto* log = ActionOf<ReterieveJobLogParam>(request);
    if (!IsSessionOpen(session) || log == nullptr)
        return kApDataSourceNotFound;
    const int32_t result = ACCT_getFirstIndex(session, &log->m_nIndex, log->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::GetJobLogIndexFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::GetJobLogIndexFinalize", request, false);
}

int32_t CComm_Concord::RetrieveJobLogFromServer(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    auto* log = ActionOf<ReterieveJobLogParam>(request);
    if (log == nullptr)
        return kApRequestDataNull;
    // An empty log, or one fully read, needs no call. The step is marked done and advances, and
    // the finalizing step then sees the same count and closes the request.
    if (log->m_nRemaining <= 0) {
        request.m_bStepDone = true;
        request.m_nStep = NextStep(request.m_nStep);
        return kApOk;
    }
    ConcordSessionHandle* session = GetACCTSessionHandle(request.m_strDataSrcName);
    if (!IsSessionOpen(session))
        return kApDataSourceNotFound;
    // Asks for everything that remains; the server may return fewer records, and the finalizing
    // step then comes back here for the rest.
    const int32_t result = ACCT_getJobLogPortionEx(session, &log->m_ppPortion, &log->m_nReceived,
                                                   log->m_nIndex, log->m_nRemaining, log->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

// Each portion goes to the data manager; a portion without records while records remain ends
// the retrieval, the records read so far kept.
int32_t CComm_Concord::RetrieveJobLogFromServerFinalize(CUserRequest& request)
{
    auto* log = ActionOf<ReterieveJobLogParam>(request);
    if (log == nullptr)
        return kApRequestDataNull;
    // Covers both ways out of the loop, nothing left to read and a failed call.
    if (log->m_nRemaining <= 0 || log->m_nActionResult != kApOk)
        return FinalizeStep("CComm_Concord::RetrieveJobLogFromServerFinalize", request, true);
    request.m_bStepDone = true;
    // Each portion's ticket is released before the next call asks the same object for one.
    ReleaseConcordTicket(log->m_pTicket, false);
    // Without this exit the index and the count would not move, and the same portion would be
    // requested forever.
    if (log->m_nReceived <= 0) {
        request.ReleaseActionData();
        return kApIndexOutOfBounds;
    }
    SingletonHolderMod<CDataMgr>::GetInstance()->UpdateJobLogs(
        CStdStr<wchar_t>(request.m_strDataSrcName), log->m_nIndex, log->m_nReceived,
        log->m_ppPortion);
    // With index 1000, 250 remaining and 100 received, the next call starts at 1100 with 150
    // remaining. Both updates must come before ReleasePortion, which sets the received count to 0.
    log->m_nIndex += log->m_nReceived;
    log->m_nRemaining -= log->m_nReceived;
    log->ReleasePortion();
    // Goes back to the portion step even when nothing remains; that step then skips its call and
    // lets the finalizing step finish.
    request.m_nStep = PortionStep;
    return kApOk;
}

int32_t CComm_Concord::ClearJobLog(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    ConcordSessionHandle* session = GetACCTSessionHandle(request.m_strDataSrcName);
    if (!IsSessionOpen(session))
        return kApDataSourceNotFound;
    // Clearing returns no data, so the plain base class is enough to hold the ticket.
    auto action = std::make_unique<CDataActionConcord>(false);
    ConcordNBTicket* ticket = action->Ticket();
    request.m_pActionData = std::move(action);
    const int32_t result = ACCT_clearJobLog(session, ticket);
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::ClearJobLogFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::ClearJobLogFinalize", request, true);
}

// The size and the first index are each fetched and finalized once; only the last two handlers
// repeat, once per portion.
int32_t CComm_Concord::GetRetrieveJobLogTransaction(CUserRequest& request)
{
    return RunStep(request, RetrieveStepCount,
                   {&CComm_Concord::GetJobLogSize, &CComm_Concord::GetJobLogSizeFinalize,
                    &CComm_Concord::GetJobLogIndex, &CComm_Concord::GetJobLogIndexFinalize,
                    &CComm_Concord::RetrieveJobLogFromServer,
                    &CComm_Concord::RetrieveJobLogFromServerFinalize});
}

int32_t CComm_Concord::GetClearJobLogTransaction(CUserRequest& request)
{
    return RunStep(request, ClearStepCount,
                   {&CComm_Concord::ClearJobLog, &CComm_Concord::ClearJobLogFinalize});
}

} // namespace quarn_ap_internal_framework
