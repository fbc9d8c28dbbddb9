#pragma once
// A gateway started against a simulated print server: the data source "server" gets a ticket
// whose second connection logs in as "admin"; MainConnection() makes the main connection and
// its job-management session, as the connect sequence would.

#include "gateway/ApResultCodes.h"
#include "ApplicationProcessorTestAccess.h"
#include "printsim/PrintSim.h"
#include "support/PortFamily.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace servercomm {

using namespace quarn_ap_internal_framework;

// A request step that does nothing.
inline const StepFunctor NoStep = [](CUserRequest&) { return kApOk; };
using Clock = std::chrono::steady_clock;

inline const CStdStr<wchar_t> Server = L"server";
constexpr auto Patience = std::chrono::seconds(10);

template <class Condition> bool WaitUntil(Condition condition)
{
    const auto deadline = Clock::now() + Patience;
    while (!condition()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline printsim::Scenario AdminScenario()
{
    printsim::Scenario scenario;
    scenario.AddUser("admin", "secret").AddDevice("Printer_1", "Front printer");
    return scenario;
}

class ServerCommTest : public testing::Test
{
protected:
    explicit ServerCommTest(printsim::Scenario scenario = AdminScenario())
        : m_sim(std::move(scenario), ChooseStandardPort({0})),
          m_port("CONCORD_PORT", std::to_string(m_sim.Port()))
    {}

    void SetUp() override
    {
        ASSERT_EQ(m_gateway.Initialize(kCommProtocolConcord, nullptr), kApOk);
        m_comm = CApplicationProcessorTestAccess::Comm(m_gateway);
        ASSERT_NE(m_comm, nullptr);
    }

    // A ticket for "server" whose second connection logs in with `user`; waits for it.
    void AddTicket(const std::string& user = "admin")
    {
        ASSERT_EQ(m_comm->AddTicket(Server, "127.0.0.1", user, "secret", "trpc", 5), 1);
        m_comm->GetSrvHandleEx(Server); // waits for the connect worker
    }

    // The main connection and its job-management session.
    void MainConnection()
    {
        CServerTicket* ticket = m_comm->GetSrvTicket(Server);
        ASSERT_NE(ticket, nullptr);
        ticket->m_pServerHandle = std::make_unique<ConcordServerHandle>();
        ASSERT_EQ(INIT_connectToNonStandardServer("127.0.0.1", nullptr, nullptr, "trpc", -1, -1, 5,
                                                  ticket->m_pServerHandle.get(), nullptr),
                  0);
        ASSERT_EQ(
            JOBM_openSession(ticket->m_pServerHandle.get(), ticket->m_pJOBMSession.get(), nullptr),
            0);
    }

    // Queues `name` with the record and waits for its end: 0 or the request's code.
    int32_t Run(const char* name, void* record)
    {
        return m_gateway.AddRequestWithData(Server, name, record, /*block=*/true);
    }

    int32_t OpenSessions(printsim::Service service)
    {
        return m_sim.State().With([service](printsim::ServerData& data) {
            int32_t open = 0;
            for (const auto& [id, session] : data.sessions)
                open += session.service == service ? 1 : 0;
            return open;
        });
    }

    printsim::PrintSim m_sim;
    ScopedEnvironment m_port;
    CApplicationProcessor m_gateway;
    CComm_Concord* m_comm = nullptr;
};

} // namespace servercomm
