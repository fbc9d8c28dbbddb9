// 100,000 scan events from the simulated print server through cscan's SCAN_getEventsEx over
// loopback, tracing off: events per second and allocations per event (the whole process: the
// server's sending, the runtime's queue and the subscription), against the runtime delivering
// the same events to a bare connection callback, the floor any subscription stands on. Page
// events carry no data; alert events carry a message that becomes an attribute.
#include "AllocationCounter.h"
#include "C10Connection.h"
#include "cscan.h"
#include "printsim/PrintSim.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// Read once by the runtime at its first trace: set before main.
const bool g_traceOff = [] { return setenv("CONCORD_TRACE", "0", 1) == 0; }();

constexpr int32_t EventsPerRound = 100000;
constexpr int32_t MostAhead = 1000; // events sent and not yet seen, within the runtime's queue
constexpr int32_t PageScanned = 68807;
constexpr int32_t AdfJam = 68855;

std::atomic<int32_t> g_seen{0};

void CountScanEvent(ConcordScanEventEx* event) { g_seen.fetch_add(event->eventId >= 0 ? 1 : 0); }

void CountRuntimeEvent(const ConcordEvent*, void*) { g_seen.fetch_add(1); }

// Sends one round of events and waits until all were seen.
void SendRound(printsim::PrintSim& sim, int32_t code, const std::string& data)
{
    g_seen = 0;
    for (int32_t sent = 0; sent < EventsPerRound; ++sent) {
        while (sent - g_seen.load(std::memory_order_relaxed) >= MostAhead)
            std::this_thread::yield();
        sim.Server().SendEvent(code, sent, data.data(), data.size());
    }
    while (g_seen.load() < EventsPerRound)
        std::this_thread::yield();
}

int32_t CodeOf(const benchmark::State& state) { return state.range(0) == 0 ? PageScanned : AdfJam; }

std::string DataOf(const benchmark::State& state)
{
    return state.range(0) == 0 ? std::string() : std::string("jam\0", 4);
}

void Report(benchmark::State& state, int64_t allocations)
{
    const auto events = static_cast<double>(state.iterations()) * EventsPerRound;
    state.SetItemsProcessed(static_cast<int64_t>(events));
    state.counters["allocs/event"] = static_cast<double>(allocations) / events;
    state.SetLabel(state.range(0) == 0 ? "page events, no data" : "alerts with a message");
}

void BM_ScanEventsThroughSubscription(benchmark::State& state)
{
    printsim::PrintSim sim{printsim::Scenario{}};
    C10Connection connection(sim.Port());
    ConcordNBTicket ticket{};
    if (!g_traceOff || SCAN_getEventsEx(connection.handle, CountScanEvent, &ticket) != 0) {
        state.SkipWithError("no subscription");
        return;
    }
    sim.Server().WaitForInterest(AdfJam, 1);
    const std::string data = DataOf(state);
    int64_t allocations = 0;
    for (auto _ : state) {
        const int64_t before = AllocationCount();
        SendRound(sim, CodeOf(state), data);
        allocations += AllocationCount() - before;
    }
    nb_cancel(&ticket);
    nb_wait(&ticket);
    nb_destroy(&ticket);
    Report(state, allocations);
}
BENCHMARK(BM_ScanEventsThroughSubscription)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ScanEventsToRuntimeCallback(benchmark::State& state)
{
    printsim::PrintSim sim{printsim::Scenario{}};
    C10Connection connection(sim.Port());
    ConcordServerHandle* handle = connection.handle;
    const int32_t code = CodeOf(state);
    if (handle == nullptr ||
        con_add_callback(handle->transport, CountRuntimeEvent, nullptr) != 0 ||
        con_set_interest(handle, handle->transport, code, 1, 0, 0) != 0) {
        state.SkipWithError("no callback");
        return;
    }
    const std::string data = DataOf(state);
    int64_t allocations = 0;
    for (auto _ : state) {
        const int64_t before = AllocationCount();
        SendRound(sim, code, data);
        allocations += AllocationCount() - before;
    }
    con_delete_callback(handle->transport, CountRuntimeEvent, nullptr);
    con_unset_interest(handle, handle->transport, code, 1, 0, 0);
    Report(state, allocations);
}
BENCHMARK(BM_ScanEventsToRuntimeCallback)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
