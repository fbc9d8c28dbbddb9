#pragma once
// A gateway against a simulated print server with `devices` devices, for the request families:
// Connect() gives the data source its record with as many devices as asked and its ticket a main
// connection logged in as "admin"; Queue() runs a request with a payload of the test's own,
// under a request name of the table or one that Bind() gave a transaction.

#include "data/CDataMgr.h"
#include "comm/ConcordStep.h"
#include "ServerCommFixture.h"
#include "gateway/SingletonHolderMod.h"

#include <string>
#include <vector>

namespace servercomm {

inline printsim::Scenario ScenarioWithDevices(int32_t devices)
{
    printsim::Scenario scenario;
    scenario.AddUser("admin", "secret");
    for (int32_t i = 0; i < devices; ++i)
        scenario.AddDevice("Printer_" + std::to_string(i), "Printer " + std::to_string(i));
    return scenario;
}

class FamilyRequestTest : public ServerCommTest
{
protected:
    explicit FamilyRequestTest(int32_t serverDevices = 3)
        : ServerCommTest(ScenarioWithDevices(serverDevices))
    {}

    // The record of "server" with `devices` devices, and the ticket's main connection with its
    // attribute session.
    void Connect(int32_t devices)
    {
        CDataMgr& manager = *SingletonHolderMod<CDataMgr>::GetInstance();
        ASSERT_EQ(manager.AddDataSrc(Server), kApOk);
        {
            auto lock = manager.GetLock();
            CDataSourceUserInfo* record = nullptr;
            ASSERT_EQ(manager.GetDataSourceUserInfo(Server, record), kApOk);
            for (int32_t i = 0; i < devices; ++i) {
                stDevInfo device;
                device.m_nIndex = i;
                device.m_sName = "Printer_" + std::to_string(i);
                record->m_vDevices.push_back(device);
            }
        }
        AddTicket();
        CServerTicket* ticket = m_comm->GetSrvTicket(Server);
        ASSERT_NE(ticket, nullptr);
        ticket->m_pServerHandle = std::make_unique<ConcordServerHandle>();
        ASSERT_EQ(INIT_connectToNonStandardServer("127.0.0.1", "admin", "secret", "trpc", -1, -1,
                                                  5, ticket->m_pServerHandle.get(), nullptr),
                  0);
        ASSERT_EQ(ATTR_openSession(ticket->m_pServerHandle.get(), ticket->m_pATTRSession.get(),
                                   nullptr),
                  0);
    }

    // A request name of the test's own for a transaction that no name of the table runs.
    void Bind(const std::wstring& name, ConcordStep::Member transaction)
    {
        CApplicationProcessorTestAccess::AddRequestName(
            m_gateway, name, ConcordStep{m_comm, transaction},
            CApplicationProcessorTestAccess::CheckActionProgress(m_gateway),
            CApplicationProcessorTestAccess::ProgressCalculation(m_gateway));
    }

    // Runs `name` with the payload and waits for its end: 0 or the request's code.
    int32_t Queue(const char* name, std::unique_ptr<CDataTransaction> payload)
    {
        auto request = std::make_shared<CUserRequest>();
        request->m_pTransData = std::move(payload);
        const int32_t id = m_gateway.AddRequest(CStdStr<wchar_t>(name), request, Server);
        return m_gateway.GetResult(id, /*block=*/true, Server);
    }

    template <typename Body> auto WithServer(Body&& body)
    {
        return m_sim.State().With(std::forward<Body>(body));
    }

    // The operations of the server's calls that begin with `prefix`, in arrival order.
    std::vector<std::string> Calls(const std::string& prefix)
    {
        std::vector<std::string> calls;
        for (std::string& call : m_sim.State().Calls()) {
            if (call.rfind(prefix, 0) == 0)
                calls.push_back(std::move(call));
        }
        return calls;
    }

    std::vector<printsim::DeviceServiceCall> DeviceCalls()
    {
        return WithServer([](printsim::ServerData& data) { return data.deviceServices.calls; });
    }
};

} // namespace servercomm
