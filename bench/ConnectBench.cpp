// A "Connect" request through the gateway's request thread against a simulated print server on
// this machine with no injected latency, for 1, 3 and 10 devices, with the job-properties
// module's flag word less its job-properties bit (device data, mixed media, JOBM session,
// features, installed options). Each step advances once per 100 ms cycle of the request thread,
// which bounds the wall time; the counters give the steps of one connect.
#include "ApplicationProcessorTestAccess.h"
#include "CDataMgr.h"
#include "CDataTransConnect.h"
#include "SingletonHolderMod.h"
#include "printsim/PrintSim.h"
#include "stAppSettings.h"
#include "support/PortFamily.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using namespace quarn_ap_internal_framework;

const CStdStr<wchar_t> Host = L"127.0.0.1";
constexpr uint64_t Flags = 0x34b;

printsim::Scenario Server(int64_t devices)
{
    printsim::Scenario scenario;
    scenario.AddUser("admin", "secret");
    for (int64_t i = 0; i < devices; ++i) {
        scenario.AddDevice("Printer_" + std::to_string(i + 1), "Printer");
        scenario.devices.back().strings["en"]["ctx"]["key"] = "text";
        scenario.devices.back().keyGroups["fpinstallableoptions"] = {"Finisher"};
        scenario.devices.back().defaults["Finisher"] = "Booklet";
    }
    return scenario;
}

void BM_ConnectThroughTheRequestThread(benchmark::State& state)
{
    printsim::PrintSim sim(Server(state.range(0)), ChooseStandardPort({0}));
    setenv("CONCORD_PORT", std::to_string(sim.Port()).c_str(), 1);
    CApplicationProcessor gateway;
    stAppSettings settings;
    settings.m_nFlags = Flags;
    gateway.Initialize(kCommProtocolConcord, &settings);
    CComm_Concord* comm = CApplicationProcessorTestAccess::Comm(gateway);
    CDataMgr& manager = *SingletonHolderMod<CDataMgr>::GetInstance();
    int32_t stepCount = 0;
    for (auto _ : state) {
        manager.AddDataSrc(Host);
        manager.VerifyDataSourceNotInDB(Host, L"admin", L"secret");
        auto payload = std::make_unique<CDataTransConnect>();
        payload->m_strDataSrc = Host;
        payload->m_sDataSrc = "127.0.0.1";
        payload->SetUserPswd(L"admin", L"secret");
        auto request = std::make_shared<CUserRequest>();
        request->m_pTransData = std::move(payload);
        const int32_t id = gateway.AddRequest(L"Connect", request, Host);
        if (gateway.GetResult(id, /*block=*/true, Host) != 0)
            state.SkipWithError("the connect failed");
        stepCount = request->m_nStepCount;
        state.PauseTiming();
        comm->RemoveTicket(Host);
        manager.RemoveDataSource(Host);
        state.ResumeTiming();
    }
    state.counters["step_count"] = stepCount;
}
BENCHMARK(BM_ConnectThroughTheRequestThread)
    ->Arg(1)
    ->Arg(3)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
