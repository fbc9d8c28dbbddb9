// c10's non-blocking calls polled to completion with NB_checkTicket against the same calls made
// blocking, on one connection to the simulated print server over loopback: the per-call cost of
// the caller's ticket, and the most threads the process ran meanwhile.
#include "C10Connection.h"
#include "printsim/PrintSim.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <thread>

namespace {

constexpr int32_t Pending = -101;

double TaskCount()
{
    return static_cast<double>(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                             std::filesystem::directory_iterator()));
}

struct Server
{
    Server() : sim(printsim::Scenario{}), connection(sim.Port())
    {
        session = connection.JobManager();
    }
    printsim::PrintSim sim;
    C10Connection connection;
    ConcordSessionHandle* session = nullptr;
};

Server& Shared()
{
    static Server server;
    return server;
}

void BM_BlockingCalls(benchmark::State& state)
{
    ConcordSessionHandle* session = Shared().session;
    double peakThreads = 0;
    for (auto _ : state) {
        int32_t count = 0;
        benchmark::DoNotOptimize(JOBM_getNumJobs(session, &count, nullptr));
        peakThreads = std::max(peakThreads, TaskCount());
    }
    state.counters["peakThreads"] = peakThreads;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BlockingCalls)->Iterations(10000);

void BM_PolledCalls(benchmark::State& state)
{
    ConcordSessionHandle* session = Shared().session;
    double peakThreads = 0;
    for (auto _ : state) {
        ConcordNBTicket ticket{};
        int32_t count = 0;
        JOBM_getNumJobs(session, &count, &ticket);
        int32_t result = Pending;
        while (result == Pending && NB_checkTicket(&ticket, nullptr, nullptr, &result) == 0)
            std::this_thread::yield();
        benchmark::DoNotOptimize(result);
        NB_destroy(&ticket);
        peakThreads = std::max(peakThreads, TaskCount());
    }
    state.counters["peakThreads"] = peakThreads;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PolledCalls)->Iterations(10000);

} // namespace
