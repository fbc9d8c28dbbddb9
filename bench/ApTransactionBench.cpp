// Requests on the transaction engine against a simulated print server on this machine.
// 1. A two-step request (count the jobs on a ticket, collect the count) from AddRequest to its
//    end (waited for with the gateway's blocking wait), against the same c10 call made
//    blocking. Both give the median of their iterations too: on a busy machine a few late
//    wake-ups carry the mean. Both run idle and beside busy processes, two for each processor
//    (the argument), and count their context switches per request.
// 2. Two threads issuing blocking generic requests at once against a server that answers after
//    200 ms: how long the second thread waits for the gateway's request mutex.
#include "ApplicationProcessorTestAccess.h"
#include "BusyLoad.h"
#include "CountJobsTransaction.h"
#include "printsim/PrintSim.h"
#include "support/PortFamily.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace quarn_ap_internal_framework;
using Access = CApplicationProcessorTestAccess;
using Clock = std::chrono::steady_clock;

const CStdStr<wchar_t> Server = L"server";

// A gateway with a ticket for "server" whose main connection and job session are open.
class Connected
{
public:
    explicit Connected(int32_t latencyMs) : m_sim(Scenario(), ChooseStandardPort({0}))
    {
        setenv("CONCORD_PORT", std::to_string(m_sim.Port()).c_str(), 1);
        m_sim.SetLatency("JOBM_getNumJobs", latencyMs);
        m_gateway.Initialize(kCommProtocolConcord, nullptr);
        m_comm = Access::Comm(m_gateway);
        m_comm->AddTicket(Server, "127.0.0.1", "", "", "trpc", 5);
        CServerTicket* ticket = m_comm->GetSrvTicket(Server);
        ticket->m_pServerHandle = std::make_unique<ConcordServerHandle>();
        INIT_connectToNonStandardServer("127.0.0.1", nullptr, nullptr, "trpc", -1, -1, 5,
                                        ticket->m_pServerHandle.get(), nullptr);
        JOBM_openSession(ticket->m_pServerHandle.get(), ticket->m_pJOBMSession.get(), nullptr);
        m_countJobs = std::make_unique<servercomm::CountJobsTransaction>(*m_comm);
        Access::AddRequestName(
            m_gateway, L"CountJobs",
            [this](CUserRequest& request) { return (*m_countJobs)(request); },
            Access::CheckActionProgress(m_gateway), Access::ProgressCalculation(m_gateway));
    }

    ConcordSessionHandle* JobSession() { return m_comm->GetJOBMSessionHandle(Server); }

    printsim::PrintSim m_sim;
    CApplicationProcessor m_gateway;
    CComm_Concord* m_comm = nullptr;
    std::unique_ptr<servercomm::CountJobsTransaction> m_countJobs;

private:
    static printsim::Scenario Scenario()
    {
        printsim::Scenario scenario;
        scenario.AddDevice("Printer_1", "Front printer");
        return scenario;
    }
};

// Times each iteration of `body` and reports their median in milliseconds.
template <class Body> void TimeEachIteration(benchmark::State& state, Body body)
{
    std::vector<double> iterationsMs;
    iterationsMs.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        body();
        iterationsMs.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    if (iterationsMs.empty())
        return;
    const auto middle = iterationsMs.begin() + static_cast<std::ptrdiff_t>(iterationsMs.size() / 2);
    std::nth_element(iterationsMs.begin(), middle, iterationsMs.end());
    state.counters["median_ms"] = *middle;
}

void BM_TwoStepRequestThroughTheEngine(benchmark::State& state)
{
    Connected connected(0);
    const BusyLoad load(state.range(0));
    const SwitchesPerIteration switches(state);
    TimeEachIteration(state, [&connected] {
        auto request = std::make_shared<CUserRequest>();
        const int32_t id = connected.m_gateway.AddRequest(L"CountJobs", request, Server);
        benchmark::DoNotOptimize(connected.m_gateway.GetResult(id, /*block=*/true, Server));
    });
}
BENCHMARK(BM_TwoStepRequestThroughTheEngine)
    ->ArgName("load")
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2000);

void BM_SameCallBlocking(benchmark::State& state)
{
    Connected connected(0);
    int32_t count = 0;
    const BusyLoad load(state.range(0));
    const SwitchesPerIteration switches(state);
    TimeEachIteration(state, [&connected, &count] {
        benchmark::DoNotOptimize(JOBM_getNumJobs(connected.JobSession(), &count, nullptr));
    });
}
BENCHMARK(BM_SameCallBlocking)
    ->ArgName("load")
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2000);

void BM_SecondThreadWaitsForTheRequestMutex(benchmark::State& state)
{
    Connected connected(200);
    double waitedMs = 0;
    for (auto _ : state) {
        std::thread first(
            [&] { connected.m_gateway.AddRequestWithData(Server, "CountJobs", nullptr, true); });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const Clock::time_point asked = Clock::now();
        const int32_t id =
            connected.m_gateway.AddRequestWithData(Server, "CountJobs", nullptr, false);
        const Clock::time_point queued = Clock::now();
        connected.m_gateway.GetResult(id, true, Server);
        first.join();
        waitedMs += std::chrono::duration<double, std::milli>(queued - asked).count();
    }
    state.counters["second_thread_mutex_wait_ms"] =
        waitedMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SecondThreadWaitsForTheRequestMutex)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
