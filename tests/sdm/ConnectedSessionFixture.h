#pragma once
// A server-data session whose first run has ended, over the process's application processor
// connected to a simulated print server. The session's data source is "127.0.0.1".

#include "CSDMToAP.h"
#include "SDMResultCodes.h"
#include "SDMTestAccess.h"

#include "ConnectFixture.h"

#include <filesystem>
#include <memory>
#include <string>

namespace sdmtest {

using namespace quarn_ap_internal_framework;

using connecttest::Host;
using connecttest::JobPropertiesFlags;
using connecttest::WaitFor;

// Two devices and the users a connect logs in as.
inline printsim::Scenario TwoPrinters()
{
    return connecttest::Server(2);
}

class ConnectedSession : public testing::Test
{
protected:
    explicit ConnectedSession(printsim::Scenario scenario = TwoPrinters())
        : m_sim(std::move(scenario), ChooseStandardPort({0})),
          m_port("CONCORD_PORT", std::to_string(m_sim.Port()))
    {}

    void SetUp() override
    {
        std::filesystem::create_directories(m_tmp);
        stAppSettings settings;
        settings.m_nFlags = JobPropertiesFlags;
        settings.m_strTmpPath = m_tmp.wstring();
        ASSERT_EQ(Gateway().Initialize(kCommProtocolConcord, &settings), kApOk);
        Gateway().AddDataSrc(Host, /*asRequest=*/false, /*block=*/false);
        ASSERT_EQ(Gateway().Connect(Host, L"admin", L"secret", /*block=*/true), kApOk);
        CSDMToAPTestAccess::SetState(m_session, CSDMToAP::kStateConnected);
        m_session.SetSDMData(std::make_unique<CSDMData>());
    }

    void TearDown() override
    {
        SingletonHolderMod<CApplicationProcessor>::DestroySingleton();
        std::filesystem::remove_all(m_tmp);
    }

    static CApplicationProcessor& Gateway()
    {
        return *SingletonHolderMod<CApplicationProcessor>::GetInstance();
    }
    static CDataMgr& DataMgr() { return *SingletonHolderMod<CDataMgr>::GetInstance(); }

    // Marks the data source disconnected, as a lost connection leaves it.
    static void LoseConnection()
    {
        DataMgr().SetDataSurceConnectionState(Host, kDataSourceDisconnecting);
    }

    template <typename Body> auto Sim(Body&& body)
    {
        return m_sim.State().With([&body](printsim::ServerData& data) { return body(data); });
    }

    printsim::PrintSim m_sim;
    ScopedEnvironment m_port;
    std::filesystem::path m_tmp =
        std::filesystem::path(ArtifactsDir()) /
        ("sdm-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    CSDMToAP m_session{"127.0.0.1"};
};

} // namespace sdmtest
