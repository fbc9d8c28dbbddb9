/*
 * Holds what one data source has open on the server and takes it down in a fixed order. Connect2
 * gives the second handle to a worker thread, and GetServerHandle2 blocks until that worker has
 * cleared m_bConnecting. The destructor ends the event streams, joins the worker, closes the
 * sessions and then the connections under them. The last error decides whether the ATTR and colour
 * sessions still get a close call.
 */
#include "comm/CServerTicket.h"

#include "comm/CDataActionConcord.h"

#include "cquarn_color.h"
#include "cscan.h"

namespace quarn_ap_internal_framework {

namespace {

constexpr int32_t ConnectionLost = -9;
constexpr int32_t TimedOut = -102;
constexpr int32_t ClosingTimeOutSeconds = 2;

// A record the runtime filled with a connection, and which it has not released since.
bool IsConnected(const ConcordServerHandle* handle)
{
    return handle != nullptr && handle->self == handle;
}

template <typename Close> void CloseIfOpen(ConcordSessionHandle* session, Close close)
{
    if (IsSessionOpen(session))
        close(session, nullptr);
}

} // namespace

CServerTicket::CServerTicket(CApplicationProcessor* gateway)
    : m_pATTRSession(std::make_unique<ConcordSessionHandle>()),
      m_pJOBMSession(std::make_unique<ConcordSessionHandle>()),
      m_pSCANSession(std::make_unique<ConcordSessionHandle>()),
      m_pACCTSession(std::make_unique<ConcordSessionHandle>()), m_pGateway(gateway)
{}

CServerTicket::~CServerTicket()
{
    EndEventStreams();
    StopConnectWorker();
    const bool live = IsLive();
    // The 2-second limit has to be in place before the sessions close, or each close call could
    // wait for the longer limit set at connect time.
    if (IsConnected(m_pServerHandle.get()))
        INIT_setTimeout(m_pServerHandle.get(), ClosingTimeOutSeconds, nullptr);
    CloseSessions(live);
    CloseConnection(m_pServerHandle);
    CloseConnection(m_pServerHandle2);
}

bool CServerTicket::IsLive() const
{
    return m_nLastError != ConnectionLost && m_nLastError != TimedOut;
}

void CServerTicket::CloseSessions(bool live)
{
    if (live)
        CloseIfOpen(m_pATTRSession.get(), ATTR_closeSession);
    CloseIfOpen(m_pJOBMSession.get(), JOBM_closeSession);
    CloseIfOpen(m_pSCANSession.get(), SCAN_closeSession);
    CloseIfOpen(m_pACCTSession.get(), ACCT_closeSession);
    if (live) {
        for (const auto& [device, session] : m_mapColorSessions)
            CloseIfOpen(session.get(), COLR_closeSession);
    }
    // The records go in either case; on a connection that is not live they are freed without a
    // close call.
    m_mapColorSessions.clear();
}

void CServerTicket::EndEventStreams()
{
    // The streams end first, because their callbacks use the ticket records and the user data
    // released below.
    for (const auto& ticket : m_vCallbackTickets)
        CancelAndDestroy(*ticket);
    m_vCallbackTickets.clear();
    m_vCallbackData.clear();
}

void CServerTicket::StopConnectWorker()
{
    if (m_pConnectThread == nullptr)
        return;
    m_pConnectThread->RequestStop();
    // A stop request does not break off a connect already running, so the join waits for it; the
    // worker writes into m_pServerHandle2 and uses m_mutex until then.
    m_pConnectThread->Join();
    m_pConnectThread.reset();
}

// The disconnect only closes our end, so a lost connection is closed too: the record's
// transport and the runtime's copies of the credentials go with it.
void CServerTicket::CloseConnection(std::unique_ptr<ConcordServerHandle>& handle)
{
    if (IsConnected(handle.get()))
        INIT_disconnectFromServer(handle.get(), nullptr);
    handle.reset();
}

void CServerTicket::Connect2(const std::string& host, const std::string& user,
                             const std::string& password, const std::string& clientId,
                             int32_t timeOut)
{
    if (m_pConnectThread != nullptr || user.empty())
        return;
    // Held until m_bConnecting is set. The worker needs this mutex to clear the flag, so it cannot
    // clear it first and leave readers waiting on a flag that stays true.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_pServerHandle2 == nullptr)
        m_pServerHandle2 = std::make_unique<ConcordServerHandle>();
    m_pConnectThread = std::make_unique<CThreadConnect>(
        m_pGateway, timeOut, host, user, password, clientId,
        CThreadConnect::Target{m_pServerHandle2.get(), &m_mutex, &m_bConnecting, &m_connected});
    m_bConnecting = m_pConnectThread->StartCounted() == kApOk;
}

ConcordNBTicket* CServerTicket::CreateCallbackTicket()
{
    m_vCallbackTickets.push_back(std::make_unique<ConcordNBTicket>());
    return m_vCallbackTickets.back().get();
}

ConcordServerHandle* CServerTicket::GetServerHandle2()
{
    std::unique_lock<std::recursive_mutex> lock(m_mutex);
    m_connected.wait(lock, [this] { return !m_bConnecting; });
    return m_pServerHandle2.get();
}

} // namespace quarn_ap_internal_framework
