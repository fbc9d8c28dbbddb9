// The page count of a 200-page job through the server-data session's page-count slot
// (SDMGetPreviewPagesCount): a job the server gives no count for, whose pages are probed one by
// one, against a job whose count the server gives. Every page-count answer and preview lookup
// comes 1 ms late. Reports the server calls per count.
#include "CSDMToAP.h"
#include "SDMTestAccess.h"

#include "CApplicationProcessor.h"
#include "SingletonHolderMod.h"
#include "printsim/PrintSim.h"
#include "stAppSettings.h"
#include "support/PortFamily.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace quarn_ap_internal_framework;

const CStdStr<wchar_t> Host = L"127.0.0.1";
constexpr int32_t Pages = 200;
constexpr int32_t LatencyMs = 1;
constexpr uint64_t JobPropertiesFlags = 0x1000034b;

printsim::Scenario PagedJobs()
{
    printsim::Scenario scenario;
    scenario.AddUser("admin", "secret").AddDevice("Printer_0", "Printer");
    scenario.devices.back().strings["en"]["ctx"]["key"] = "text";
    for (const char* id : {"Probed", "Counted"}) {
        scenario.AddJob(id, {});
        for (int32_t page = 1; page <= Pages; ++page)
            scenario.jobs.back().previewPaths[page] = "/p/" + std::to_string(page) + ".png";
    }
    scenario.jobs.back().pageCount = Pages;
    for (const char* operation :
         {"JOBM_getNumPages", "JOBM_getPreviewFilename2", "JOBM_getPreviewFilename"})
        scenario.Delay(operation, LatencyMs);
    return scenario;
}

CApplicationProcessor& Gateway()
{
    return *SingletonHolderMod<CApplicationProcessor>::GetInstance();
}

// A session whose first run has ended, over the process's processor connected to the server.
class ConnectedSession
{
public:
    ConnectedSession() : m_sim(PagedJobs(), ChooseStandardPort({0}))
    {
        setenv("CONCORD_PORT", std::to_string(m_sim.Port()).c_str(), 1);
        stAppSettings settings;
        settings.m_nFlags = JobPropertiesFlags;
        Gateway().Initialize(kCommProtocolConcord, &settings);
        Gateway().AddDataSrc(Host, /*asRequest=*/false, /*block=*/false);
        m_connected = Gateway().Connect(Host, L"admin", L"secret", /*block=*/true) == 0;
        m_session = std::make_unique<CSDMToAP>("127.0.0.1");
        CSDMToAPTestAccess::SetState(*m_session, CSDMToAP::kStateConnected);
        m_session->SetSDMData(std::make_unique<CSDMData>());
    }
    ~ConnectedSession()
    {
        CSDMToAPTestAccess::SetState(*m_session, CSDMToAP::kStateNotConnected);
        m_session.reset();
        SingletonHolderMod<CApplicationProcessor>::DestroySingleton();
    }
    ConnectedSession(const ConnectedSession&) = delete;
    ConnectedSession& operator=(const ConnectedSession&) = delete;

    std::size_t CallCount() { return m_sim.State().Calls().size(); }

    printsim::PrintSim m_sim;
    bool m_connected = false;
    std::unique_ptr<CSDMToAP> m_session;
};

void RunCount(benchmark::State& state, const wchar_t* jobId)
{
    ConnectedSession server;
    if (!server.m_connected) {
        state.SkipWithError("the connect failed");
        return;
    }
    std::size_t calls = 0;
    for (auto _ : state) {
        const std::size_t before = server.CallCount();
        int32_t pages = 0;
        if (server.m_session->SDMGetPreviewPagesCount(jobId, &pages) != 0 || pages != Pages)
            state.SkipWithError("the count failed");
        calls += server.CallCount() - before;
        benchmark::DoNotOptimize(pages);
    }
    state.counters["server_calls"] =
        benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
}

void BM_SessionPagesCountByProbing(benchmark::State& state)
{
    RunCount(state, L"Probed");
}
BENCHMARK(BM_SessionPagesCountByProbing)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SessionPagesCountFromTheServer(benchmark::State& state)
{
    RunCount(state, L"Counted");
}
BENCHMARK(BM_SessionPagesCountFromTheServer)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
