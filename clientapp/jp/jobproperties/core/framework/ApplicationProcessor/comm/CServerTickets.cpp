/*
 * Keeps the tickets in a map by data-source name, each owned by its entry. Erasing an entry runs
 * the ticket's destructor, which closes the connections, while Detach hands the ticket out so that
 * the caller chooses when this happens. Threads that share the map must lock around these calls.
 */
#include "comm/CServerTickets.h"

namespace quarn_ap_internal_framework {

int32_t CServerTickets::AddTicket(const CStdStr<wchar_t>& name, const std::string& host,
                                  const std::string& user, const std::string& password,
                                  const std::string& clientId, int32_t timeOut)
{
    if (m_mapTickets.count(name) != 0)
        return 0;
    auto& ticket = m_mapTickets[name];
    ticket = std::make_unique<CServerTicket>(m_pGateway);
    if (m_bSecondConnections)
        ticket->Connect2(host, user, password, clientId, timeOut);
    return 1;
}

void CServerTickets::RemoveTicket(const CStdStr<wchar_t>& name)
{
    m_mapTickets.erase(name);
}

std::unique_ptr<CServerTicket> CServerTickets::Detach(const CStdStr<wchar_t>& name)
{
    const auto found = m_mapTickets.find(name);
    if (found == m_mapTickets.end())
        return nullptr;
    // Moved out before the erase, which would otherwise destroy the ticket.
    std::unique_ptr<CServerTicket> ticket = std::move(found->second);
    m_mapTickets.erase(found);
    return ticket;
}

CServerTicket* CServerTickets::Find(const CStdStr<wchar_t>& name) const
{
    const auto found = m_mapTickets.find(name);
    return found != m_mapTickets.end() ? found->second.get() : nullptr;
}

} // namespace quarn_ap_internal_framework
