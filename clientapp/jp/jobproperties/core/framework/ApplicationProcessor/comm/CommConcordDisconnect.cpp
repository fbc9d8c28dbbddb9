// The disconnect of a data source, directly or as the "Disconnect" request.
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "data/CDataMgr.h"
#include "events/CLooseleafEventData.h"
#include "gateway/SingletonHolderMod.h"

namespace quarn_ap_internal_framework {

namespace {

constexpr int32_t ConnectionLost = -9;
constexpr int32_t TimedOut = -102;
constexpr int32_t ClosingTimeOutSeconds = 2;
constexpr int32_t NoSpecificType = -1;
constexpr int32_t StartedProgress = 1;
constexpr int32_t DoneProgress = 100;

CDataMgr& DataMgr()
{
    return *SingletonHolderMod<CDataMgr>::GetInstance();
}

} // namespace

// The shared connection is closed only when its last user leaves. RemoveConnectionCount first
// gives up this caller's share, and unless that returns kApOk nothing else is touched.
int32_t CComm_Concord::DisconnectDataSource(CUserRequest& request)
{
    const CStdStr<wchar_t>& dataSource = request.m_strDataSrcName;
    if (RemoveConnectionCount(dataSource) != kApOk)
        return kApDataSourceNotFound;
    CServerTicket* ticket = GetSrvTicket(dataSource);
    if (ticket == nullptr)
        return kApDataSourceNotFound;
    // With a count still at 1 or more, other users hold the connection, so this disconnect
    // succeeds without closing anything.
    if (ticket->m_nConnectionCount >= 1)
        return kApOk;
    try {
        // After a lost connection or a timeout, CloseServiceSessions is told that the server is no
        // longer live.
        const bool live = ticket->m_nLastError != ConnectionLost && ticket->m_nLastError != TimedOut;
        ConcordServerHandle* handle = ticket->m_pServerHandle.get();
        if (handle != nullptr)
            INIT_setTimeout(handle, ClosingTimeOutSeconds, nullptr);
        // Event streams are cancelled before the sessions and the server handle go, because they
        // run on that connection and their user data belongs to this ticket.
        for (auto& callback : ticket->m_vCallbackTickets)
            ReleaseConcordTicket(callback, false);
        CloseServiceSessions(ticket, live);
        INIT_disconnectFromServer(handle, nullptr);
        // Freed here, so the ticket's destructor neither disconnects nor frees it again.
        ticket->m_pServerHandle.reset();
        const int32_t result =
            DataMgr().SetDataSrcConnectionState(dataSource, kDataSourceDisconnected);
        // The ticket pointer must not be used after this call; everything that needs it has to
        // come earlier.
        RemoveTicket(dataSource);
        m_pLooseleafEventData.reset();
        return result;
    } catch (...) {
        // An exception skips the remaining steps, so the ticket may still be registered when this
        // code is returned.
        return kApConcordException;
    }
}

// Runs the whole disconnect in one blocking step. The connection-lost event is queued and the
// progress reaches 100 whatever the result; the caller learns of a failure only from the returned
// code.
int32_t CComm_Concord::DisconnectTransaction(CUserRequest& request)
{
    request.m_nProgress = StartedProgress;
    request.m_nState = kRequestStateCallIssued;
    const int32_t result = DisconnectDataSource(request);
    DataMgr().AddUpdateEvent(request.m_strDataSrcName, kSubscriptionConnectionLost, nullptr,
                             NoSpecificType);
    request.m_nProgress = DoneProgress;
    return result;
}

} // namespace quarn_ap_internal_framework
