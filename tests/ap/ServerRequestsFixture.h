#pragma once
// A gateway against a simulated print server whose data sources are connected as the connect
// sequence would leave them: a ticket with its second connection, the main connection and the
// sessions a request family uses. What printsim kept of the requests is read through Sim().

#include "ServerCommFixture.h"

#include <utility>

namespace servercomm {

class ServerRequestsTest : public ServerCommTest
{
protected:
    explicit ServerRequestsTest(printsim::Scenario scenario = AdminScenario())
        : ServerCommTest(std::move(scenario))
    {}

    // A ticket for `dataSource` with the main connection and the job-management, attribute and
    // accounting sessions open.
    void Connect(const CStdStr<wchar_t>& dataSource = Server)
    {
        ASSERT_EQ(m_comm->AddTicket(dataSource, "127.0.0.1", "admin", "secret", "trpc", 5), 1);
        m_comm->GetSrvHandleEx(dataSource);
        CServerTicket* ticket = m_comm->GetSrvTicket(dataSource);
        ASSERT_NE(ticket, nullptr);
        ticket->m_pServerHandle = std::make_unique<ConcordServerHandle>();
        ConcordServerHandle* handle = ticket->m_pServerHandle.get();
        ASSERT_EQ(INIT_connectToNonStandardServer("127.0.0.1", nullptr, nullptr, "trpc", -1, -1, 5,
                                                  handle, nullptr),
                  0);
        ASSERT_EQ(JOBM_openSession(handle, ticket->m_pJOBMSession.get(), nullptr), 0);
        ASSERT_EQ(ATTR_openSession(handle, ticket->m_pATTRSession.get(), nullptr), 0);
        ASSERT_EQ(ACCT_openSession(handle, ticket->m_pACCTSession.get(), nullptr), 0);
    }

    template <typename Body> auto Sim(Body&& body)
    {
        return m_sim.State().With([&body](printsim::ServerData& data) { return body(data); });
    }

    int32_t Calls(const char* operation) { return m_sim.Server().CallCount(operation); }
};

} // namespace servercomm
