// The page count of a 200-page job through the server-data session's page-count slot
// (SDMGetPreviewPagesCount): a job the server gives no count for, whose pages are probed one by
// one, against a job whose count the server gives. Every page-count answer and preview lookup
// comes 1 ms late. Reports the server calls per count.
#include "SDMBenchSession.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int32_t Pages = 200;
constexpr int32_t LatencyMs = 1;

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

void RunCount(benchmark::State& state, const wchar_t* jobId)
{
    SDMBenchSession server(PagedJobs());
    if (!server.IsConnected()) {
        state.SkipWithError("the connect failed");
        return;
    }
    std::size_t calls = 0;
    for (auto _ : state) {
        const std::size_t before = server.CallCount();
        int32_t pages = 0;
        if (server.Session().SDMGetPreviewPagesCount(jobId, &pages) != 0 || pages != Pages)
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
