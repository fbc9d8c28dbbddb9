#pragma once
// A server-data session whose first run has ended, over the process's application processor
// connected to a simulated print server with two devices. The session's data source is
// "127.0.0.1".

#include "CSDMToAP.h"
#include "ProcessGatewayFixture.h"
#include "SDMResultCodes.h"
#include "SDMTestAccess.h"

#include "ConnectFixture.h"

#include <memory>
#include <string>

namespace sdmtest {

inline const CStdStr<wchar_t> Host = L"127.0.0.1";
using connecttest::WaitFor;

inline printsim::Scenario TwoPrinters()
{
    printsim::Scenario scenario = AdminServer();
    AddDevice(scenario, "Back_2");
    return scenario;
}

class ConnectedSession : public ProcessGatewayTest
{
protected:
    explicit ConnectedSession(printsim::Scenario scenario = TwoPrinters())
        : ProcessGatewayTest(std::move(scenario))
    {}

    void SetUp() override
    {
        ProcessGatewayTest::SetUp();
        Connect(Host);
        CSDMToAPTestAccess::SetState(m_session, CSDMToAP::kStateConnected);
        m_session.SetSDMData(std::make_unique<CSDMData>());
    }

    // The session asks nothing more of the processor, which ends first.
    void TearDown() override
    {
        CSDMToAPTestAccess::SetState(m_session, CSDMToAP::kStateNotConnected);
        ProcessGatewayTest::TearDown();
    }

    // Marks the data source disconnecting, as a lost connection leaves it.
    static void LoseConnection()
    {
        DataMgr().SetDataSurceConnectionState(Host, kDataSourceDisconnecting);
    }

    template <typename Body> auto Sim(Body&& body)
    {
        return m_sim.State().With([&body](printsim::ServerData& data) { return body(data); });
    }

    CSDMToAP m_session{"127.0.0.1"};
};

} // namespace sdmtest
