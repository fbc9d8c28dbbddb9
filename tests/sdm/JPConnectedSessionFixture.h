#pragma once
// A server-data session as its first run leaves it, over the process's application processor
// connected the job-properties way (BlockConnectJP) to a simulated print server: connected,
// with a current set naming the data source "127.0.0.1" and sized for the server's devices.

#include "CSDMToAP.h"
#include "ProcessGatewayFixture.h"
#include "SDMResultCodes.h"
#include "SDMTestAccess.h"

#include <memory>
#include <string>
#include <utility>

namespace sdmtest {

class JPConnectedSession : public ProcessGatewayTest
{
protected:
    explicit JPConnectedSession(printsim::Scenario scenario) : ProcessGatewayTest(std::move(scenario))
    {}

    void SetUp() override
    {
        ProcessGatewayTest::SetUp();
        m_dataSources.push_back(DataSource);
        CStdStr<wchar_t> serverName;
        ASSERT_EQ(ProcessGateway().BlockConnectJP(DataSource, L"admin", L"secret", serverName,
                                                  m_deviceCount, L"en"),
                  kApOk);
        CSDMToAPTestAccess::SetState(m_session, CSDMToAP::kStateConnected);
        m_session.SetSDMData(NewSet());
    }

    // The session asks nothing more of the processor, which ends first.
    void TearDown() override
    {
        CSDMToAPTestAccess::SetState(m_session, CSDMToAP::kStateNotConnected);
        ProcessGatewayTest::TearDown();
    }

    // An empty set of the data source, sized for its devices, as a run starts it.
    std::unique_ptr<CSDMData> NewSet() const
    {
        auto set = std::make_unique<CSDMData>();
        set->m_server = DataSource;
        set->InitDeviceData(m_deviceCount);
        return set;
    }

    template <typename Body> auto Sim(Body&& body)
    {
        return m_sim.State().With([&body](printsim::ServerData& data) { return body(data); });
    }

    static inline const CStdStr<wchar_t> DataSource = L"127.0.0.1";
    int32_t m_deviceCount = 0;
    CSDMToAP m_session{"127.0.0.1"};
};

} // namespace sdmtest
