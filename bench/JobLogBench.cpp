// "RetrieveJobLog" of a 100,000-record job log from a simulated print server on this machine in
// portions of 1,000 records, through the request thread into the data manager, against the same
// portions read with blocking calls and released at once. Peak resident memory is the process's
// (run each benchmark in a process of its own with --benchmark_filter for its own figure).
#include "ApplicationProcessorTestAccess.h"
#include "printsim/PrintSim.h"
#include "support/PortFamily.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <string>

namespace {

using namespace quarn_ap_internal_framework;
using Access = CApplicationProcessorTestAccess;

const CStdStr<wchar_t> Server = L"server";
constexpr int32_t Records = 100000;
constexpr int32_t PortionRecords = 1000;

// Record numbers start at 1 while the "job id" text starts at 0, so record 1 carries job id "0"
// and record 100000 carries "99999". The page count cycles from 1 to 400.
printsim::Scenario LogScenario()
{
    printsim::Scenario scenario;
    scenario.AddDevice("Printer_1", "Front printer");
    for (int32_t i = 0; i < Records; ++i) {
        const std::string number = std::to_string(i);
        scenario.jobLog.push_back(
            printsim::JobLogRecord{i + 1,
                                   {{"job id", number, {}, 0},
                                    {"name", "Quarterly report " + number + ".pdf", {}, 0},
                                    {"user", "operator", {}, 0},
                                    {"pages", std::to_string(i % 400 + 1), {}, 0},
                                    {"status", std::string("done printing"), {}, 0}}});
    }
    return scenario;
}

double PeakResidentMiB()
{
    // Linux gives ru_maxrss in KiB, hence the single division by 1024. It is a high-water mark
    // that never falls, so it also covers the simulated server and its records, which live in this
    // process.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A gateway with a ticket for "server" whose main connection and accounting session are open.
class Connected
{
public:
    Connected() : m_sim(LogScenario(), ChooseStandardPort({0}))
    {
        // Set before the connection is opened, so that every log request meets the same portion
        // size.
        m_sim.State().With([](printsim::ServerData& data) {
            data.jobRequests.jobLogPortionRecords = PortionRecords;
        });
        // The port is known only once m_sim is built. The final 1 replaces a value already in the
        // environment.
        setenv("CONCORD_PORT", std::to_string(m_sim.Port()).c_str(), 1);
        m_gateway.Initialize(kCommProtocolConcord, nullptr);
        CComm_Concord* comm = Access::Comm(m_gateway);
        comm->AddTicket(Server, "127.0.0.1", "", "", "trpc", 5);
        CServerTicket* ticket = comm->GetSrvTicket(Server);
        // The connect call below gets a raw pointer to this handle, so the handle must exist
        // first; the ticket owns it.
        ticket->m_pServerHandle = std::make_unique<ConcordServerHandle>();
        INIT_connectToNonStandardServer("127.0.0.1", nullptr, nullptr, "trpc", -1, -1, 5,
                                        ticket->m_pServerHandle.get(), nullptr);
        ACCT_openSession(ticket->m_pServerHandle.get(), ticket->m_pACCTSession.get(), nullptr);
        m_session = ticket->m_pACCTSession.get();
    }

    // Declared before the gateway, so it is destroyed after it and the server outlives its client.
    printsim::PrintSim m_sim;
    CApplicationProcessor m_gateway;
    // Borrowed from the ticket, which keeps ownership; not to be freed here.
    ConcordSessionHandle* m_session = nullptr;
};

void BM_RetrieveJobLogThroughTheEngine(benchmark::State& state)
{
    Connected connected;
    for (auto _ : state) {
        // Passed by address, so it is set afresh for each iteration.
        int32_t requested = Records;
        if (connected.m_gateway.GetJobLog(Server, &requested, true) != 0)
            state.SkipWithError("RetrieveJobLog failed");
    }
    state.counters["records"] = Records;
    state.counters["peak_rss_MiB"] = PeakResidentMiB();
}
BENCHMARK(BM_RetrieveJobLogThroughTheEngine)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SamePortionsBlocking(benchmark::State& state)
{
    Connected connected;
    for (auto _ : state) {
        // Matches the first record's number, 1.
        int64_t index = 1;
        int32_t remaining = Records;
        while (remaining > 0) {
            ConcordAttributes** portion = nullptr;
            int32_t received = 0;
            // Asks for all that remains and advances by what arrives: with portions of 1,000,
            // index goes 1, 1001, 2001 while remaining goes 100000, 99000, 98000, ending after 100
            // calls.
            if (ACCT_getJobLogPortionEx(connected.m_session, &portion, &received, index, remaining,
                                        nullptr) != 0 ||
                received <= 0) {
                // An empty portion counts as failure too, since without progress the loop would
                // not end.
                state.SkipWithError("a portion failed");
                break;
            }
            // The lists go first, because the array released after them holds the only pointers to
            // them.
            for (int32_t i = 0; i < received; ++i)
                freeConcordAttributes(portion[i]);
            concord_free(portion);
            index += received;
            remaining -= received;
        }
    }
    state.counters["records"] = Records;
    state.counters["peak_rss_MiB"] = PeakResidentMiB();
}
BENCHMARK(BM_SamePortionsBlocking)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
