#pragma once

#include "comm/CServerTicket.h"
#include "CStdString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace quarn_ap_internal_framework {

class CApplicationProcessor;

// The server tickets by data-source name. Threads: no lock of its own; the server-communication
// object guards the map.
class CServerTickets
{
public:
    // `makeSecondConnections`: whether a new ticket starts its second connection (every mode but
    // the job-properties one).
    CServerTickets(CApplicationProcessor* gateway, bool makeSecondConnections)
        : m_pGateway(gateway), m_bSecondConnections(makeSecondConnections)
    {}

    // 0 and nothing changed when the name has a ticket; else a new ticket, its second connection
    // started, and 1.
    int32_t AddTicket(const CStdStr<wchar_t>& name, const std::string& host,
                      const std::string& user, const std::string& password,
                      const std::string& clientId, int32_t timeOut);
    // Deletes the name's ticket, if any.
    void RemoveTicket(const CStdStr<wchar_t>& name);
    // Takes the name's ticket out of the map (null without one); the caller owns it.
    std::unique_ptr<CServerTicket> Detach(const CStdStr<wchar_t>& name);
    // The name's ticket, or null.
    CServerTicket* Find(const CStdStr<wchar_t>& name) const;
    void SetSecondConnections(bool make) { m_bSecondConnections = make; }
    void Clear() { m_mapTickets.clear(); }

private:
    CApplicationProcessor* m_pGateway;
    bool m_bSecondConnections;
    std::map<CStdStr<wchar_t>, std::unique_ptr<CServerTicket>> m_mapTickets;
};

} // namespace quarn_ap_internal_framework
