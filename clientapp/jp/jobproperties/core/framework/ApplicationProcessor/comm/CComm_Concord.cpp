/*
 * Keeps the server tickets by data-source name and hands out what a ticket holds: its counters,
 * encoding, locale, server handles and sessions. A ticket enters through AddTicket, later calls
 * find it by name, and it leaves through RemoveTicket or the destructor. One mutex guards the
 * lookups; the handle and session getters go through GetSrvTicket and read the ticket after that
 * lock is released. Initialize stores the feature flags and passes the second-connection choice on
 * to the ticket table. Request transactions without a body of their own get one here that fails
 * the request.
 */
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "gateway/CApplicationProcessor.h"
#include "events/CLooseleafEventData.h"
#include "comm/ConnectSteps.h"
#include "gateway/stAppSettings.h"

#include <map>

namespace quarn_ap_internal_framework {

namespace {

const std::map<long, std::string>& StepNames()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The .def file supplies the rows, and #name turns each step's identifier into its
    // text.
    static const std::map<long, std::string> names = {
#define AP_CONNECT_STEP(number, name) {(number), #name},
#include "comm/ConnectSteps.def"
#undef AP_CONNECT_STEP
    };
    return names;
}

bool MakesSecondConnections(uint64_t flags)
{
    return (flags & kAppFlagJobProperties) == 0;
}

} // namespace

// m_nFlags can be read here because it is declared before m_Tickets, so its default of 1 is
// already set. Members are initialised in declaration order; moving m_nFlags below m_Tickets would
// pass an indeterminate value.
CComm_Concord::CComm_Concord(CApplicationProcessor* gateway)
    : m_pGateway(gateway), m_Tickets(gateway, MakesSecondConnections(m_nFlags))
{}

CComm_Concord::~CComm_Concord()
{
    // The tickets are emptied here rather than left to member destruction, which would destroy
    // m_mutexTickets first because it is declared after both containers.
    std::lock_guard<std::mutex> lock(m_mutexTickets);
    m_Tickets.Clear();
    m_vRetiredTickets.clear();
}

void CComm_Concord::Initialize(uint64_t flags)
{
    m_nFlags = flags;
    BuildRegistrations();
    std::lock_guard<std::mutex> lock(m_mutexTickets);
    m_Tickets.SetSecondConnections(MakesSecondConnections(flags));
}

int32_t CComm_Concord::AddTicket(const CStdStr<wchar_t>& dataSource, const std::string& host,
                                 const std::string& user, const std::string& password,
                                 const std::string& clientId, int32_t timeOut)
{
    std::lock_guard<std::mutex> lock(m_mutexTickets);
    return m_Tickets.AddTicket(dataSource, host, user, password, clientId, timeOut);
}

void CComm_Concord::RemoveTicket(const CStdStr<wchar_t>& dataSource)
{
    std::lock_guard<std::mutex> lock(m_mutexTickets);
    m_Tickets.RemoveTicket(dataSource);
}

// The lock covers the search alone. The pointer is used after it is released, so the caller relies
// on the ticket not being removed meanwhile.
CServerTicket* CComm_Concord::GetSrvTicket(const CStdStr<wchar_t>& dataSource) const
{
    std::lock_guard<std::mutex> lock(m_mutexTickets);
    return m_Tickets.Find(dataSource);
}

// The counters below are read and written under the tickets' lock: another thread may remove
// the ticket meanwhile.
int32_t CComm_Concord::GetLastError(const CStdStr<wchar_t>& dataSource) const
{
    std::lock_guard<std::mutex> lock(m_mutexTickets);
    // Find is called directly because GetSrvTicket would lock m_mutexTickets a second time, and a
    // std::mutex must not be locked again by the thread that holds it.
    const CServerTicket* ticket = m_Tickets.Find(dataSource);
    // A missing ticket is reported through the same return value as a stored error, so a caller
    // cannot tell it from a ticket whose last error is that very code.
    return ticket != nullptr ? ticket->m_nLastError.load() : kApDataSourceNotFound;
}

int32_t CComm_Concord::SetLastError(const CStdStr<wchar_t>& dataSource, int32_t code)
{
    std::lock_guard<std::mutex> lock(m_mutexTickets);
    CServerTicket* ticket = m_Tickets.Find(dataSource);
    if (ticket == nullptr)
        return kApDataSourceNotFound;
    ticket->m_nLastError = code;
    return kApOk;
}

int32_t CComm_Concord::AddConnectionCount(const CStdStr<wchar_t>& dataSource)
{
    std::lock_guard<std::mutex> lock(m_mutexTickets);
    CServerTicket* ticket = m_Tickets.Find(dataSource);
    if (ticket == nullptr)
        return kApDataSourceNotFound;
    ++ticket->m_nConnectionCount;
    return kApOk;
}

int32_t CComm_Concord::RemoveConnectionCount(const CStdStr<wchar_t>& dataSource)
{
    std::lock_guard<std::mutex> lock(m_mutexTickets);
    CServerTicket* ticket = m_Tickets.Find(dataSource);
    if (ticket == nullptr)
        return kApDataSourceNotFound;
    // Only the number changes: when 1 becomes 0 the ticket stays in the map with its sessions.
    // Closing and removing them is left to DisconnectDataSource.
    --ticket->m_nConnectionCount;
    return kApOk;
}

void CComm_Concord::SetServerEncoding(const CStdStr<wchar_t>& dataSource,
                                      const CStdStr<wchar_t>& encoding)
{
    if (CServerTicket* ticket = GetSrvTicket(dataSource))
        ticket->m_strServerEncoding = encoding;
}

void CComm_Concord::SetLocale(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& locale)
{
    if (CServerTicket* ticket = GetSrvTicket(dataSource))
        ticket->m_strLocale = locale;
}

CStdStr<wchar_t> CComm_Concord::GetServerEncoding(const CStdStr<wchar_t>& dataSource) const
{
    const CServerTicket* ticket = GetSrvTicket(dataSource);
    // The default stands in for a missing ticket, not for an empty setting: a ticket whose
    // encoding is empty gives the empty text.
    return ticket != nullptr ? ticket->m_strServerEncoding : CStdStr<wchar_t>(L"MacRoman");
}

CStdStr<wchar_t> CComm_Concord::GetLocale(const CStdStr<wchar_t>& dataSource) const
{
    const CServerTicket* ticket = GetSrvTicket(dataSource);
    return ticket != nullptr ? ticket->m_strLocale : CStdStr<wchar_t>(L"en");
}

ConcordServerHandle* CComm_Concord::GetSrvHandle(const CStdStr<wchar_t>& dataSource) const
{
    const CServerTicket* ticket = GetSrvTicket(dataSource);
    return ticket != nullptr ? ticket->m_pServerHandle.get() : nullptr;
}

ConcordServerHandle* CComm_Concord::GetSrvHandleEx(const CStdStr<wchar_t>& dataSource) const
{
    CServerTicket* ticket = GetSrvTicket(dataSource);
    // GetSrvTicket has released the map's lock by now, so waiting for the second handle does not
    // hold up other threads' lookups.
    return ticket != nullptr ? ticket->GetServerHandle2() : nullptr;
}

// Writes the caller's pointer on success alone; after a failure it keeps its former value.
int32_t CComm_Concord::GetConcordServerHandle(const CStdStr<wchar_t>& dataSource,
                                              ConcordServerHandle** handle) const
{
    if (handle == nullptr)
        return kApNullParameter;
    ConcordServerHandle* found = GetSrvHandle(dataSource);
    if (found == nullptr)
        return kApDataSourceNotFound;
    *handle = found;
    return kApOk;
}

// The ticket keeps ownership of the session, here and in the getters below, so callers must not
// delete the pointer.
ConcordSessionHandle* CComm_Concord::GetATTRSessionHandle(const CStdStr<wchar_t>& dataSource) const
{
    const CServerTicket* ticket = GetSrvTicket(dataSource);
    return ticket != nullptr ? ticket->m_pATTRSession.get() : nullptr;
}

ConcordSessionHandle* CComm_Concord::GetJOBMSessionHandle(const CStdStr<wchar_t>& dataSource) const
{
    const CServerTicket* ticket = GetSrvTicket(dataSource);
    return ticket != nullptr ? ticket->m_pJOBMSession.get() : nullptr;
}

ConcordSessionHandle* CComm_Concord::GetSCANSessionHandle(const CStdStr<wchar_t>& dataSource) const
{
    const CServerTicket* ticket = GetSrvTicket(dataSource);
    return ticket != nullptr ? ticket->m_pSCANSession.get() : nullptr;
}

ConcordSessionHandle* CComm_Concord::GetACCTSessionHandle(const CStdStr<wchar_t>& dataSource) const
{
    const CServerTicket* ticket = GetSrvTicket(dataSource);
    return ticket != nullptr ? ticket->m_pACCTSession.get() : nullptr;
}

ConcordSessionHandle* CComm_Concord::GetLOCLSessionHandle(unsigned long index,
                                                          const CStdStr<wchar_t>& dataSource) const
{
    const CServerTicket* ticket = GetSrvTicket(dataSource);
    // With two sessions, indexes 0 and 1 pass and 2 gives null. The ticket is tested first because
    // the size is read through it.
    if (ticket == nullptr || index >= ticket->m_vLOCLSessions.size())
        return nullptr;
    return ticket->m_vLOCLSessions[index].get();
}

ConcordSessionHandle* CComm_Concord::GetFTSessionHandle(const CStdStr<wchar_t>& dataSource) const
{
    CServerTicket* ticket = GetSrvTicket(dataSource);
    // This session is a member object of the ticket, not a pointer, so its address says nothing
    // about its state and openness has to be asked for.
    return ticket != nullptr && IsSessionOpen(&ticket->m_FTSession) ? &ticket->m_FTSession
                                                                    : nullptr;
}

CStdStr<wchar_t> CComm_Concord::GetApplicationEncoding()
{
    // An empty answer is not remembered as one: the gateway is asked again on the next call.
    if (m_strAppEncoding.empty() && m_pGateway != nullptr)
        m_strAppEncoding = m_pGateway->GetApplicationEncoding();
    return m_strAppEncoding;
}

std::string CComm_Concord::GetStepTxt(long step) const
{
    const auto found = StepNames().find(step);
    return " - " + (found != StepNames().end() ? found->second : "step not described");
}

int32_t CComm_Concord::NotImplemented(CUserRequest& request)
{
    // The state marks the request itself as failed, while the code tells the caller why; both are
    // needed to end it.
    request.m_nState = kRequestStateError;
    return kApNotImplemented;
}

// The transactions not built yet fail their requests.
#define AP_BUILT_REQUEST_NAME(constant, text, transaction)
// Each remaining AP_REQUEST_NAME row becomes a member definition, while AP_BUILT_REQUEST_NAME rows
// expand to nothing because their transactions have bodies elsewhere. Writing a real transaction
// therefore means changing its row to the built form, or the member is defined twice.
#define AP_REQUEST_NAME(constant, text, transaction)                                               \
    int32_t CComm_Concord::transaction(CUserRequest& request) { return NotImplemented(request); }
#include "gateway/RequestNames.def"
#undef AP_REQUEST_NAME
#undef AP_BUILT_REQUEST_NAME

} // namespace quarn_ap_internal_framework
