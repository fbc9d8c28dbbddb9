#pragma once

#include "CStdString.h"
#include "comm/CThreadConnect.h"

#include "c10.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quarn_ap_internal_framework {

class CApplicationProcessor;

// The connection of one data source: the main server handle, a second handle for file
// transfers made by a connect worker, the sessions of the server's services (colour sessions
// included), the callback
// tickets of its event registrations, and the server's encoding, locale, last error and
// connection count.
//
// Threads: the fields carry no lock; only the second handle is guarded (m_mutex, held by the
// connect worker for its whole connect and by GetServerHandle2).
class CServerTicket
{
public:
    explicit CServerTicket(CApplicationProcessor* gateway = nullptr);
    // Ends the event streams on the callback tickets, stops and joins the connect worker, closes
    // the open sessions (ATTR only unless the last error says the connection is lost (-9) or
    // timed out (-102)), then closes both connections, live or not, and frees every record.
    virtual ~CServerTicket();
    CServerTicket(const CServerTicket&) = delete;
    CServerTicket& operator=(const CServerTicket&) = delete;

    // Starts the worker that makes the second connection. Nothing happens when a worker exists
    // already or the user name is empty.
    void Connect2(const std::string& host, const std::string& user, const std::string& password,
                  const std::string& clientId, int32_t timeOut);
    // A new zeroed ticket record that lives as long as this ticket.
    ConcordNBTicket* CreateCallbackTicket();
    // The second handle once its connect worker has ended; null when none was made.
    ConcordServerHandle* GetServerHandle2();
    bool HasConnectWorker() const { return m_pConnectThread != nullptr; }

    std::unique_ptr<ConcordSessionHandle> m_pATTRSession;
    std::unique_ptr<ConcordSessionHandle> m_pJOBMSession;
    std::unique_ptr<ConcordSessionHandle> m_pSCANSession;
    std::unique_ptr<ConcordSessionHandle> m_pACCTSession;
    std::vector<std::unique_ptr<ConcordSessionHandle>> m_vLOCLSessions; // by device index
    // Colour sessions by device name (narrow), opened by the first profile lookup of a device
    // and closed with the ticket.
    std::map<std::string, std::unique_ptr<ConcordSessionHandle>> m_mapColorSessions;
    std::mutex m_mutexColorSessions; // guards m_mapColorSessions for the callers' threads
    std::vector<std::unique_ptr<ConcordNBTicket>> m_vCallbackTickets;
    // The user data of the event streams on the callback tickets; released after the streams.
    std::vector<std::shared_ptr<void>> m_vCallbackData;
    ConcordSessionHandle m_FTSession{}; // open while its server word is set
    int32_t m_nConnectionCount = 0;
    // Read by callers waiting for a request while the request thread sets it.
    std::atomic<int32_t> m_nLastError{0};
    CStdStr<wchar_t> m_strServerEncoding;
    CStdStr<wchar_t> m_strLocale;
    std::unique_ptr<ConcordServerHandle> m_pServerHandle;

private:
    bool IsLive() const;
    void CloseSessions(bool live);
    void StopConnectWorker();
    void EndEventStreams();
    static void CloseConnection(std::unique_ptr<ConcordServerHandle>& handle);

    CApplicationProcessor* m_pGateway;
    std::unique_ptr<CThreadConnect> m_pConnectThread;
    std::unique_ptr<ConcordServerHandle> m_pServerHandle2;
    std::recursive_mutex m_mutex;
    bool m_bConnecting = false;  // a worker makes the second connection; guarded by m_mutex
    std::condition_variable_any m_connected;
};

// Whether a session record is open: its server word is set while it is.
inline bool IsSessionOpen(const ConcordSessionHandle* session)
{
    return session != nullptr && session->server != nullptr;
}

} // namespace quarn_ap_internal_framework
