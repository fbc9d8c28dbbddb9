// The page count of a 500-page job by probing each page's preview (BlockGetPreviewPagesCountEx)
// against the server's own count (BlockGetPreviewPagesCount), with 1 ms of injected latency on
// every preview lookup and page-count answer. Reports the server calls per count.
#include "ApplicationProcessorTestAccess.h"
#include "printsim/PrintSim.h"
#include "support/PortFamily.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using namespace quarn_ap_internal_framework;

const CStdStr<wchar_t> Server = L"server";
constexpr int32_t Pages = 500;
constexpr int32_t LatencyMs = 1;

printsim::Scenario PagedJob()
{
    printsim::Scenario scenario;
    scenario.AddDevice("Printer_0", "Printer").AddJob("500", {});
    // Pages are keyed from 1, so page 7 gets "/p/7.jpg" and nothing is stored beyond page 500.
    for (int32_t page = 1; page <= Pages; ++page)
        scenario.jobs.back().previewPaths[page] = "/p/" + std::to_string(page) + ".jpg";
    // Set apart from the preview paths because the two benchmarks count from different data; both
    // must agree with Pages, or RunCount rejects the result.
    scenario.jobs.back().pageCount = Pages;
    scenario.Delay("JOBM_getPreviewFilename2", LatencyMs);
    scenario.Delay("JOBM_getNumPages", LatencyMs);
    return scenario;
}

class PreviewServer
{
public:
    PreviewServer() : m_sim(PagedJob(), ChooseStandardPort({0}))
    {
        // The simulator's port is handed to the client code only through this variable, so it is
        // set before anything connects; the final 1 replaces an inherited value.
        setenv("CONCORD_PORT", std::to_string(m_sim.Port()).c_str(), 1);
        m_gateway.Initialize(kCommProtocolConcord, nullptr);
        m_comm = CApplicationProcessorTestAccess::Comm(m_gateway);
        m_comm->AddTicket(Server, "127.0.0.1", "", "", "trpc", 5);
        CServerTicket* ticket = m_comm->GetSrvTicket(Server);
        // The ticket owns the new handle, which the connect call fills and the job session is then
        // opened on, so these three steps keep this order.
        ticket->m_pServerHandle = std::make_unique<ConcordServerHandle>();
        INIT_connectToNonStandardServer("127.0.0.1", nullptr, nullptr, "trpc", -1, -1, 5,
                                        ticket->m_pServerHandle.get(), nullptr);
        JOBM_openSession(ticket->m_pServerHandle.get(), ticket->m_pJOBMSession.get(), nullptr);
    }

    std::size_t CallCount() { return m_sim.State().Calls().size(); }

    // Declared before the gateway, so the server is already running when the gateway is set up and
    // outlives it on destruction.
    printsim::PrintSim m_sim;
    CApplicationProcessor m_gateway;
    CComm_Concord* m_comm = nullptr;
};

// `count` returns 0 on success and writes the page count to its second argument. The server is
// built before the loop, which keeps connecting out of the timing.
template <typename Count> void RunCount(benchmark::State& state, Count count)
{
    PreviewServer server;
    std::size_t calls = 0;
    for (auto _ : state) {
        const std::size_t before = server.CallCount();
        long pages = 0;
        if (count(*server.m_comm, pages) != 0 || pages != Pages)
            state.SkipWithError("the count failed");
        // Taking the difference leaves out the calls logged during setup and earlier iterations.
        calls += server.CallCount() - before;
        benchmark::DoNotOptimize(pages);
    }
    // kAvgIterations divides the total by the iterations: 1500 calls over 3 iterations would show
    // as 500.
    state.counters["server_calls"] =
        benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
}

void BM_PagesCountByProbing(benchmark::State& state)
{
    RunCount(state, [](CComm_Concord& comm, long& pages) {
        return comm.BlockGetPreviewPagesCountEx(Server, L"500", pages);
    });
}
BENCHMARK(BM_PagesCountByProbing)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PagesCountFromTheServer(benchmark::State& state)
{
    RunCount(state, [](CComm_Concord& comm, long& pages) {
        return comm.BlockGetPreviewPagesCount(Server, L"500", pages);
    });
}
BENCHMARK(BM_PagesCountFromTheServer)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

