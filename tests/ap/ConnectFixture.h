#pragma once
// A gateway started with given feature flags against a simulated print server, and two ways to
// run a "Connect" of the data source "127.0.0.1": Drive() runs the request's cycle on the test's
// thread (1 ms instead of 100 ms) and records the step each transaction call ran; Queue() hands
// it to the gateway's request thread.

#include "gateway/ApResultCodes.h"
#include "ApplicationProcessorTestAccess.h"
#include "data/CDataMgr.h"
#include "comm/CDataTransConnect.h"
#include "gateway/SingletonHolderMod.h"
#include "TestPaths.h"
#include "printsim/PrintSim.h"
#include "gateway/stAppSettings.h"
#include "support/PortFamily.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace connecttest {

using namespace quarn_ap_internal_framework;

inline const CStdStr<wchar_t> Host = L"127.0.0.1";
constexpr uint64_t JobPropertiesFlags = 0x1000034b;

template <class Condition> bool WaitFor(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A device with the strings a localization session needs.
inline printsim::Scenario& AddDevice(printsim::Scenario& scenario, const std::string& name)
{
    scenario.AddDevice(name, name + " printer");
    scenario.devices.back().strings["en"]["ctx"]["key"] = "text";
    return scenario;
}

inline printsim::Scenario Server(int devices)
{
    printsim::Scenario scenario;
    scenario.AddUser("admin", "secret").AddUser("Guest", "secret").AddUser("guest", "secret");
    for (int i = 0; i < devices; ++i)
        AddDevice(scenario, "Printer_" + std::to_string(i + 1));
    return scenario;
}

// What one connect did: the steps its transaction calls ran, in order, its result and the
// request it ran on.
struct ConnectRun
{
    std::vector<int32_t> steps;
    int32_t result = 0;
    CUserRequestPtr request;

    bool Ran(int32_t step) const
    {
        return std::find(steps.begin(), steps.end(), step) != steps.end();
    }
    // The step run right after the first run of `step`, or -2.
    int32_t After(int32_t step) const
    {
        auto found = std::find(steps.begin(), steps.end(), step);
        return found != steps.end() && found + 1 != steps.end() ? *(found + 1) : -2;
    }
};

class ConnectTest : public testing::Test
{
protected:
    explicit ConnectTest(printsim::Scenario scenario = Server(1))
        : m_sim(std::move(scenario), ChooseStandardPort({0})),
          m_port("CONCORD_PORT", std::to_string(m_sim.Port()))
    {}

    ~ConnectTest() override
    {
        CApplicationProcessorTestAccess::SetTmpPath(ProcessGateway(), L"");
        std::filesystem::remove_all(m_tmp);
    }

    static CApplicationProcessor& ProcessGateway()
    {
        return *SingletonHolderMod<CApplicationProcessor>::GetInstance();
    }

    void Start(uint64_t flags)
    {
        stAppSettings settings;
        settings.m_nFlags = flags;
        ASSERT_EQ(m_gateway.Initialize(kCommProtocolConcord, &settings), kApOk);
        std::filesystem::create_directories(m_tmp);
        // The data manager finds the application's folder through the process's gateway.
        CApplicationProcessorTestAccess::SetTmpPath(m_gateway, m_tmp.wstring());
        CApplicationProcessorTestAccess::SetTmpPath(ProcessGateway(), m_tmp.wstring());
        m_comm = CApplicationProcessorTestAccess::Comm(m_gateway);
        ASSERT_NE(m_comm, nullptr);
    }

    static CDataMgr& DataMgr() { return *SingletonHolderMod<CDataMgr>::GetInstance(); }

    // A connect request for the host, its data source made and set connecting.
    CUserRequestPtr MakeRequest(const std::wstring& user, const std::wstring& password = L"")
    {
        DataMgr().AddDataSrc(Host);
        EXPECT_EQ(DataMgr().VerifyDataSourceNotInDB(Host, user, password), kApOk);
        auto payload = std::make_unique<CDataTransConnect>();
        payload->m_strDataSrc = Host;
        payload->m_sDataSrc = "127.0.0.1";
        payload->SetUserPswd(user, password);
        auto request = std::make_shared<CUserRequest>();
        request->m_strDataSrcName = Host;
        request->m_pTransData = std::move(payload);
        return request;
    }

    // Runs the connect as the request thread would, every millisecond; `beforeStep` sees the
    // request before each transaction call.
    ConnectRun Drive(const std::wstring& user = L"admin", const std::wstring& password = L"secret",
                     const std::function<void(CUserRequest&)>& beforeStep = {})
    {
        ConnectRun run;
        run.request = MakeRequest(user, password);
        CUserRequest& request = *run.request;
        auto transaction = [&] {
            if (beforeStep)
                beforeStep(request);
            run.steps.push_back(
                CComm_Concord::ConnectStepAfterSkips(request.m_nStep, m_comm->GetFlags()));
            return m_comm->ConnectTransaction(request);
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            int32_t result = kApOk;
            if (request.m_nState == kRequestStateNew) {
                result = transaction();
            } else {
                result = m_comm->CheckActionProgress(request);
                if (result == kApOk)
                    result = m_comm->TransactionProgressCalculation(request);
                if (result == kApOk && request.m_nStepProgress > 99) {
                    request.m_nStepProgress = 0;
                    result = transaction();
                }
            }
            if (result != kApOk || request.m_nProgress >= 100) {
                run.result = result;
                return run;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ADD_FAILURE() << "the connect did not end";
        return run;
    }

    // Queues a connect on the gateway and waits for its result.
    int32_t Queue(const std::wstring& user = L"admin", const std::wstring& password = L"secret")
    {
        const int32_t id = m_gateway.AddRequest(L"Connect", MakeRequest(user, password), Host);
        return m_gateway.GetResult(id, /*block=*/true, Host);
    }

    enumDataSourceConnectionState State()
    {
        enumDataSourceConnectionState state{};
        DataMgr().GetDataSurceConnectionState(Host, state);
        return state;
    }

    CDataSourceUserInfo Record()
    {
        CDataSourceUserInfo record;
        DataMgr().GetDataSourceInfo(Host, record);
        return record;
    }

    printsim::PrintSim m_sim;
    ScopedEnvironment m_port;
    std::filesystem::path m_tmp =
        std::filesystem::path(ArtifactsDir()) /
        ("connect-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    CApplicationProcessor m_gateway;
    CComm_Concord* m_comm = nullptr;
};

} // namespace connecttest
