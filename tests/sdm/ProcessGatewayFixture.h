#pragma once
// The process's application processor, which every session reaches, started with the
// job-properties flags against a simulated print server. Connect() connects a data source with
// the processor's "Connect" request (its name is the server's address: "127.0.0.1" and
// "localhost" reach the same simulated server as two servers). The processor and the data
// sources it listed are gone after each test, before the server goes.

#include "gateway/ApResultCodes.h"
#include "gateway/CApplicationProcessor.h"
#include "data/CDataMgr.h"
#include "gateway/SingletonHolderMod.h"
#include "TestPaths.h"
#include "printsim/PrintSim.h"
#include "gateway/stAppSettings.h"
#include "support/PortFamily.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace sdmtest {

using namespace quarn_ap_internal_framework;

constexpr uint64_t JobPropertiesFlags = 0x1000034b;

inline CApplicationProcessor& ProcessGateway()
{
    return *SingletonHolderMod<CApplicationProcessor>::GetInstance();
}

inline CDataMgr& DataMgr()
{
    return *SingletonHolderMod<CDataMgr>::GetInstance();
}

// A device whose localization session opens: the connect asks for one in "en".
inline printsim::Scenario& AddDevice(printsim::Scenario& scenario, const std::string& name)
{
    scenario.AddDevice(name, name + " printer");
    scenario.devices.back().strings["en"]["ctx"]["key"] = "text";
    return scenario;
}

inline printsim::Scenario AdminServer()
{
    printsim::Scenario scenario;
    AddDevice(scenario.AddUser("admin", "secret"), "Front_1");
    return scenario;
}

class ProcessGatewayTest : public testing::Test
{
protected:
    explicit ProcessGatewayTest(printsim::Scenario scenario = AdminServer())
        : m_sim(std::move(scenario), ChooseStandardPort({0})),
          m_port("CONCORD_PORT", std::to_string(m_sim.Port()))
    {}

    void SetUp() override
    {
        stAppSettings settings;
        settings.m_nFlags = JobPropertiesFlags;
        settings.m_nTimeout = m_timeoutSeconds;
        ASSERT_EQ(ProcessGateway().Initialize(kCommProtocolConcord, &settings), kApOk);
    }

    void TearDown() override
    {
        for (const CStdStr<wchar_t>& dataSource : m_dataSources)
            DataMgr().RemoveDataSource(dataSource);
        SingletonHolderMod<CApplicationProcessor>::DestroySingleton();
    }

    void Connect(const CStdStr<wchar_t>& dataSource)
    {
        m_dataSources.push_back(dataSource);
        ASSERT_EQ(ProcessGateway().AddDataSrc(dataSource, /*asRequest=*/false, /*block=*/false),
                  kApOk);
        ASSERT_EQ(ProcessGateway().Connect(dataSource, L"admin", L"secret", /*block=*/true), kApOk);
    }

    // A path for a folder of the test's own below the program's artifacts; nothing is there.
    static std::filesystem::path TestFolder()
    {
        const std::filesystem::path artifacts(ArtifactsDir());
        std::filesystem::create_directories(artifacts);
        const std::filesystem::path folder =
            artifacts / testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder);
        return folder;
    }

    // What the processor's connections wait for a reply; a test may shorten it before SetUp.
    int32_t m_timeoutSeconds = stAppSettings{}.m_nTimeout;
    printsim::PrintSim m_sim;
    ScopedEnvironment m_port;
    std::vector<CStdStr<wchar_t>> m_dataSources;
};

} // namespace sdmtest
