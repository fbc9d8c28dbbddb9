// The service sessions of a data source: the connect's open and close steps and the closing of
// every session of a ticket.
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "comm/CDataActionConcordDevInfo.h"
#include "comm/CDataActionConcordFTInfo.h"
#include "comm/CDataTransConnect.h"
#include "StrFmt.h"

#include "cscan.h"

namespace quarn_ap_internal_framework {

namespace {

constexpr int32_t InvalidLocale = -34;
const CStdStr<wchar_t> FallbackLocale = L"en";

// Closes one session record, or with close false only marks it closed without calling the server.
// Records that IsSessionOpen rejects are left as they are. The close call gets a null ticket and
// its result is dropped, so no later step has anything to collect.
template <typename Close> void CloseRecord(ConcordSessionHandle* record, bool close, Close call)
{
    if (!IsSessionOpen(record))
        return;
    if (close) {
        try {
            // A close that throws ends here with the whole record reset to its defaults, so the
            // exception does not reach CloseServiceSessions, which goes on with the remaining
            // sessions.
            call(record, nullptr);
        } catch (...) {
            *record = ConcordSessionHandle{};
            return;
        }
    }
    // Only the server pointer is cleared; the other fields keep their values, unlike after an
    // exception.
    record->server = nullptr;
}

} // namespace

// Common issuing step of the ATTR, JOBM, SCAN and ACCT sessions; record is a pointer to member
// that picks which session of the ticket the open call fills. With advanceAlways false a result
// other than kApOk leaves m_nStep where it is, and with true the request moves on to the
// collecting step whatever the call answered.
template <class Open>
int32_t
CComm_Concord::OpenTicketSession(CUserRequest& request, bool blocking, bool advanceAlways,
                                 std::unique_ptr<ConcordSessionHandle> CServerTicket::*record,
                                 Open open)
{
    // The state is set before the lookups, so a request that ends with kApDataSourceNotFound is in
    // this state too.
    request.m_nState = kRequestStateCallIssued;
    ConcordServerHandle* handle = GetSrvHandle(request.m_strDataSrcName);
    CServerTicket* ticket = GetSrvTicket(request.m_strDataSrcName);
    if (handle == nullptr || ticket == nullptr)
        return kApDataSourceNotFound;
    auto action = std::make_unique<CDataActionConcord>(blocking);
    // The reference is taken before the move; the object stays at its address when the request
    // becomes its owner, so session remains valid below.
    CDataActionConcord& session = *action;
    request.m_pActionData = std::move(action);
    const int32_t result = open(handle, (ticket->*record).get(), session.Ticket());
    // A blocking call has its answer at once, so it is stored where the collecting step looks for
    // it. For a non-blocking call the return value only tells how issuing went and is not stored.
    if (blocking)
        session.m_nActionResult = result;
    if (advanceAlways || result == kApOk)
        request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::OpenSessionATTR(CUserRequest& request, bool blocking)
{
    return OpenTicketSession(request, blocking, false, &CServerTicket::m_pATTRSession,
                             ATTR_openSession);
}

int32_t CComm_Concord::OpenSessionJOBM(CUserRequest& request, bool blocking)
{
    return OpenTicketSession(request, blocking, true, &CServerTicket::m_pJOBMSession,
                             JOBM_openSession);
}

int32_t CComm_Concord::OpenSessionSCAN(CUserRequest& request, bool blocking)
{
    return OpenTicketSession(request, blocking, true, &CServerTicket::m_pSCANSession,
                             SCAN_openSession);
}

// The user "Guest" gets no accounting session: the connect is finalized directly from here.
// Without a payload the user is unknown and the session is opened as for anyone else. This open is
// non-blocking in every case.
int32_t CComm_Concord::OpenSessionACCT(CUserRequest& request)
{
    const CDataTransConnect* payload = ConnectPayloadOf(request);
    if (payload != nullptr && payload->m_sUser == "Guest")
        return ConnectTransactionFinalize(request);
    return OpenTicketSession(request, false, false, &CServerTicket::m_pACCTSession,
                             ACCT_openSession);
}

int32_t CComm_Concord::OpenSessionATTRFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::OpenSessionATTRFinalize", request, true);
}

int32_t CComm_Concord::OpenSessionJOBMFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::OpenSessionJOBMFinalize", request, true);
}

int32_t CComm_Concord::OpenSessionSCANFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::OpenSessionSCANFinalize", request, true);
}

int32_t CComm_Concord::OpenSessionACCTFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::OpenSessionACCTFinalize", request, true);
}

int32_t CComm_Concord::OpenSessionFT(CUserRequest& request)
{
    return OpenSessionFTscoped(request);
}

// Passes false where the other finalizers here pass true, because CloseSessionFT still needs the
// session held in the request's action data.
int32_t CComm_Concord::OpenSessionFTFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::OpenSessionFTFinalize", request, false);
}

int32_t CComm_Concord::CloseSessionFT(CUserRequest& request)
{
    // The cast gives null both for absent action data and for data of another type, so either ends
    // in kApRequestDataNull before the state or the step changes.
    auto* info = dynamic_cast<CDataActionConcordFTInfo*>(request.m_pActionData.get());
    if (info == nullptr)
        return kApRequestDataNull;
    request.m_nState = kRequestStateCallIssued;
    const int32_t result = FT_closeSession(info->m_pSession.get(), info->Ticket());
    // The step moves on even when the close call reports an error, so CloseSessionFTFinalize
    // follows in both cases.
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::CloseSessionFTFinalize(CUserRequest& request)
{
    // The result is dropped on purpose of the signature's answer: this step reports kApOk even if
    // the close failed.
    FinalizeStep("CComm_Concord::CloseSessionFTFinalize", request, true);
    return kApOk;
}

int32_t CComm_Concord::IssueLOCL(CUserRequest& request, CDataActionConcordDevInfo& action)
{
    ConcordServerHandle* handle = GetSrvHandle(request.m_strDataSrcName);
    CServerTicket* ticket = GetSrvTicket(request.m_strDataSrcName);
    if (handle == nullptr || ticket == nullptr)
        return kApDataSourceNotFound;
    // Each attempt gets a new record, which replaces the one of a refused attempt.
    action.m_pLOCLSession = std::make_unique<ConcordSessionHandle>();
    // The narrow strings are kept in the action rather than in locals, because the call receives
    // their c_str() pointers and a non-blocking call may still be running when this method
    // returns.
    action.m_sLocale = StrFmt::String2string(ticket->m_strLocale, false);
    action.m_sEncoding = StrFmt::String2string(ticket->m_strServerEncoding, false);
    // The session belongs to the device whose loop begins: the one after those already read.
    const int32_t device = static_cast<int32_t>(action.m_vDeviceInfos.size());
    const int32_t result =
        LOCL_openSession(handle, device, action.m_sLocale.c_str(), action.m_sEncoding.c_str(),
                         action.m_pLOCLSession.get(), action.Ticket());
    if (action.m_bBlocking)
        action.m_nActionResult = result;
    return result;
}

int32_t CComm_Concord::OpenSessionLOCL(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    if (GetSrvHandle(request.m_strDataSrcName) == nullptr)
        return kApDataSourceNotFound;
    CDataActionConcordDevInfo* action = DevInfoOf(request);
    if (action == nullptr)
        return kApRequestDataNull;
    // For a blocking call IssueLOCL also stores the result in the action. When -34 is turned into
    // kApOk below, m_nActionResult therefore still holds -34, which is what
    // OpenSessionLOCLFinalize tests to start its second attempt.
    int32_t result = IssueLOCL(request, *action);
    // A blocking call answers a refused locale at once; the collecting step asks again as "en".
    if (action->m_bBlocking && result == InvalidLocale)
        result = kApOk;
    if (result == kApOk)
        request.m_nStep = NextStep(request.m_nStep);
    return result;
}

// A locale the server refuses (-34) is asked again as "en", which the ticket keeps from then on;
// a refused "en" fails. Only an opened session joins the ticket's list, at its device's index.
int32_t CComm_Concord::OpenSessionLOCLFinalize(CUserRequest& request)
{
    CDataActionConcordDevInfo* action = DevInfoOf(request);
    CServerTicket* ticket = GetSrvTicket(request.m_strDataSrcName);
    if (action == nullptr)
        return kApRequestDataNull;
    if (ticket == nullptr)
        return kApDataSourceNotFound;
    // The ticket of the finished call is given up before IssueLOCL takes one for a new call.
    ReleaseConcordTicket(action->m_pTicket, false);
    // The locale test bounds the loop. With a ticket locale of "ja" and a result of -34, the
    // locale becomes "en" and the call is issued again; a further -34 finds "en" already set and
    // is not retried.
    while (action->m_nActionResult == InvalidLocale && ticket->m_strLocale != FallbackLocale) {
        ticket->m_strLocale = FallbackLocale;
        const int32_t started = IssueLOCL(request, *action);
        if (started != kApOk)
            return started;
        if (!action->m_bBlocking) {
            // The step stays where it is, so the engine checks the new call only when it ends.
            action->WakeRequestThreadAtCallEnd();
            return kApOk;
        }
    }
    // Reached only when no new call is under way, which is why the non-blocking return above
    // leaves this flag alone.
    request.m_bStepDone = true;
    const int32_t result = action->m_nActionResult;
    if (result == kApOk) {
        ticket->m_vLOCLSessions.push_back(std::move(action->m_pLOCLSession));
        request.m_nStep = NextStep(request.m_nStep);
    }
    // After a success the pointer has already been moved into the ticket's list, so this discards
    // only the record of a failed open.
    action->m_pLOCLSession.reset();
    return result;
}

// The FT record is part of the ticket itself, while the others are held by pointer. Records are
// closed in place and m_vLOCLSessions is not emptied, so the remaining entries keep their device
// indexes.
void CComm_Concord::CloseServiceSessions(CServerTicket* ticket, bool close)
{
    if (ticket == nullptr)
        return;
    CloseRecord(&ticket->m_FTSession, close, FT_closeSession);
    CloseRecord(ticket->m_pJOBMSession.get(), close, JOBM_closeSession);
    CloseRecord(ticket->m_pSCANSession.get(), close, SCAN_closeSession);
    CloseRecord(ticket->m_pATTRSession.get(), close, ATTR_closeSession);
    CloseRecord(ticket->m_pACCTSession.get(), close, ACCT_closeSession);
    for (const auto& session : ticket->m_vLOCLSessions)
        CloseRecord(session.get(), close, LOCL_closeSession);
}

} // namespace quarn_ap_internal_framework
