// The connects against a simulated print server on this machine with no injected latency.
// A "Connect" request through the gateway's request thread, for 1, 3 and 10 devices with one
// installable option each and for 3 devices with 40, with the job-properties module's flag word
// less its job-properties bit (device data, mixed media, JOBM session, features, installed
// options); the counters give the steps of one connect. Beside it, its floor: the same request's
// steps run on the calling thread, each call waited for with NB_block. The job-properties connect
// on the caller's thread for 3 devices with 40 options each, with the server's bulk defaults call
// and with the server answering -100 to it (one call per key); the counters give the server calls
// of one connect. The connect and its floor run idle and beside busy processes, two for each
// processor (the last argument), and count their context switches per connect.
#include "ApplicationProcessorTestAccess.h"
#include "BusyLoad.h"
#include "data/CDataMgr.h"
#include "comm/CDataTransConnect.h"
#include "InlineRequest.h"
#include "gateway/SingletonHolderMod.h"
#include "printsim/PrintSim.h"
#include "gateway/stAppSettings.h"
#include "support/PortFamily.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using namespace quarn_ap_internal_framework;

const CStdStr<wchar_t> Host = L"127.0.0.1";
constexpr uint64_t Flags = 0x34b;
constexpr uint64_t JobPropertiesFlags = 0x1000034b;

printsim::Scenario Server(int64_t devices, int64_t options)
{
    printsim::Scenario scenario;
    scenario.AddUser("admin", "secret");
    for (int64_t i = 0; i < devices; ++i) {
        scenario.AddDevice("Printer_" + std::to_string(i + 1), "Printer");
        printsim::Device& device = scenario.devices.back();
        device.strings["en"]["ctx"]["key"] = "text";
        for (int64_t option = 0; option < options; ++option) {
            const std::string key = "Option" + std::to_string(option);
            device.keyGroups["fpinstallableoptions"].push_back(key);
            device.defaults[key] = "Value" + std::to_string(option);
        }
    }
    return scenario;
}

struct Gateway
{
    explicit Gateway(uint64_t flags, const printsim::PrintSim& sim)
    {
        setenv("CONCORD_PORT", std::to_string(sim.Port()).c_str(), 1);
        stAppSettings settings;
        settings.m_nFlags = flags;
        gateway.Initialize(kCommProtocolConcord, &settings);
        comm = CApplicationProcessorTestAccess::Comm(gateway);
    }

    // Forgets the data source and its connection, for the next connect.
    void Forget()
    {
        comm->RemoveTicket(Host);
        SingletonHolderMod<CDataMgr>::GetInstance()->RemoveDataSource(Host);
    }

    CApplicationProcessor gateway;
    CComm_Concord* comm = nullptr;
};

CUserRequestPtr ConnectRequest()
{
    auto payload = std::make_unique<CDataTransConnect>();
    payload->m_strDataSrc = Host;
    payload->m_sDataSrc = "127.0.0.1";
    payload->SetUserPswd(L"admin", L"secret");
    auto request = std::make_shared<CUserRequest>();
    request->m_pTransData = std::move(payload);
    return request;
}

void BM_ConnectThroughTheRequestThread(benchmark::State& state)
{
    printsim::PrintSim sim(Server(state.range(0), state.range(1)), ChooseStandardPort({0}));
    Gateway connection(Flags, sim);
    CApplicationProcessor& gateway = connection.gateway;
    CDataMgr& manager = *SingletonHolderMod<CDataMgr>::GetInstance();
    int32_t stepCount = 0;
    const BusyLoad load(state.range(2));
    const SwitchesPerIteration switches(state);
    for (auto _ : state) {
        manager.AddDataSrc(Host);
        manager.VerifyDataSourceNotInDB(Host, L"admin", L"secret");
        const CUserRequestPtr request = ConnectRequest();
        const int32_t id = gateway.AddRequest(L"Connect", request, Host);
        if (gateway.GetResult(id, /*block=*/true, Host) != 0)
            state.SkipWithError("the connect failed");
        stepCount = request->m_nStepCount;
        state.PauseTiming();
        connection.Forget();
        state.ResumeTiming();
    }
    state.counters["step_count"] = stepCount;
}
BENCHMARK(BM_ConnectThroughTheRequestThread)
    ->ArgsProduct({{1, 3, 10}, {1}, {0, 2}})
    ->Args({3, 40, 0})
    ->ArgNames({"devices", "options", "load"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_SameConnectStepsBlocking(benchmark::State& state)
{
    printsim::PrintSim sim(Server(state.range(0), state.range(1)), ChooseStandardPort({0}));
    Gateway connection(Flags, sim);
    CDataMgr& manager = *SingletonHolderMod<CDataMgr>::GetInstance();
    int32_t stepCount = 0;
    const BusyLoad load(state.range(2));
    const SwitchesPerIteration switches(state);
    for (auto _ : state) {
        manager.AddDataSrc(Host);
        manager.VerifyDataSourceNotInDB(Host, L"admin", L"secret");
        const CUserRequestPtr request = ConnectRequest();
        if (RunRequestInline(connection.gateway, L"Connect", *request, Host) != 0)
            state.SkipWithError("the connect failed");
        stepCount = request->m_nStepCount;
        state.PauseTiming();
        connection.Forget();
        state.ResumeTiming();
    }
    state.counters["step_count"] = stepCount;
}
BENCHMARK(BM_SameConnectStepsBlocking)
    ->ArgsProduct({{1, 3, 10}, {1}, {0, 2}})
    ->Args({3, 40, 0})
    ->ArgNames({"devices", "options", "load"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Argument: 1 with the bulk defaults call, 0 with the server answering -100 to it.
void BM_BlockConnectJP(benchmark::State& state)
{
    printsim::PrintSim sim(Server(3, 40), ChooseStandardPort({0}));
    if (state.range(0) == 0)
        sim.SetSwitch("ATTR_getMultipleDefaults", -100);
    Gateway connection(JobPropertiesFlags, sim);
    std::size_t calls = 0;
    for (auto _ : state) {
        const std::size_t callsBefore = sim.State().Calls().size();
        CStdStr<wchar_t> serverName;
        int32_t devices = 0;
        if (connection.gateway.BlockConnectJP(Host, L"admin", L"secret", serverName, devices,
                                              L"en") != 0)
            state.SkipWithError("the connect failed");
        state.PauseTiming();
        calls = sim.State().Calls().size() - callsBefore;
        connection.Forget();
        state.ResumeTiming();
    }
    state.counters["server_calls"] = static_cast<double>(calls);
}
BENCHMARK(BM_BlockConnectJP)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
