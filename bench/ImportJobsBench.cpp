// "ImportJobs" of one file of 1, 10 and 100 MB against a simulated print server on this machine
// (a download session: open, job id, attributes, the file, close), through the gateway's request
// thread with a blocking wait, against its floor: the same request's steps run on the calling
// thread, each call waited for with NB_block. Throughput is the file's bytes. Both run idle and
// beside busy processes, two for each processor (the second argument), and count their context
// switches per import.
#include "ApplicationProcessorTestAccess.h"
#include "BusyLoad.h"
#include "comm/requests/import/CDataImportFiles.h"
#include "processing/CDataTransaction.h"
#include "comm/requests/import/CImportJobsData.h"
#include "InlineRequest.h"
#include "printsim/PrintSim.h"
#include "support/PortFamily.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace quarn_ap_internal_framework;
using Access = CApplicationProcessorTestAccess;

const CStdStr<wchar_t> Server = L"server";

// A gateway with a ticket for "server" whose main connection and job session are open, and a
// file of the asked size to import.
class ImportServer
{
public:
    explicit ImportServer(int64_t megabytes) : m_sim(Scenario(), ChooseStandardPort({0}))
    {
        setenv("CONCORD_PORT", std::to_string(m_sim.Port()).c_str(), 1);
        m_gateway.Initialize(kCommProtocolConcord, nullptr);
        m_comm = Access::Comm(m_gateway);
        m_comm->AddTicket(Server, "127.0.0.1", "admin", "secret", "trpc", 5);
        CServerTicket* ticket = m_comm->GetSrvTicket(Server);
        ticket->m_pServerHandle = std::make_unique<ConcordServerHandle>();
        INIT_connectToNonStandardServer("127.0.0.1", nullptr, nullptr, "trpc", -1, -1, 5,
                                        ticket->m_pServerHandle.get(), nullptr);
        JOBM_openSession(ticket->m_pServerHandle.get(), ticket->m_pJOBMSession.get(), nullptr);
        std::ofstream(m_path, std::ios::binary)
            << std::string(static_cast<std::size_t>(megabytes) << 20, 'x');
    }
    ~ImportServer() { std::filesystem::remove(m_path); }

    CDataImportFiles Files() const
    {
        CDataImportFiles files;
        files.m_strJobText = L"queue";
        files.m_mapFiles[CStdStr<wchar_t>(m_path.wstring().c_str())] = {KeyValue(L"name", L"job")};
        return files;
    }
    // The server keeps every imported file; each iteration starts from none.
    void ForgetImports()
    {
        m_sim.State().With([](printsim::ServerData& data) {
            data.jobRequests.downloads.clear();
            data.scenario.jobs.clear();
        });
    }

    printsim::PrintSim m_sim;
    CApplicationProcessor m_gateway;
    CComm_Concord* m_comm = nullptr;

private:
    static printsim::Scenario Scenario()
    {
        printsim::Scenario scenario;
        scenario.AddUser("admin", "secret").AddDevice("Printer_1", "Front printer");
        return scenario;
    }

    const std::filesystem::path m_path = std::filesystem::temp_directory_path() /
                                         ("import-bench-" + std::to_string(::getpid()) + ".ps");
};

void BM_ImportThroughTheRequestThread(benchmark::State& state)
{
    ImportServer server(state.range(0));
    const CDataImportFiles files = server.Files();
    const BusyLoad load(state.range(1));
    const SwitchesPerIteration switches(state);
    for (auto _ : state) {
        const int32_t result = server.m_gateway.ImportFiles(Server, files, /*block=*/true);
        if (result != kApOk) {
            state.SkipWithError(("the import failed: " + std::to_string(result)).c_str());
            break;
        }
        state.PauseTiming();
        server.ForgetImports();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
}
BENCHMARK(BM_ImportThroughTheRequestThread)
    ->ArgsProduct({{1, 10, 100}, {0, 2}})
    ->ArgNames({"megabytes", "load"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

void BM_SameImportStepsBlocking(benchmark::State& state)
{
    ImportServer server(state.range(0));
    const CDataImportFiles files = server.Files();
    const BusyLoad load(state.range(1));
    const SwitchesPerIteration switches(state);
    for (auto _ : state) {
        CUserRequest request;
        auto payload = std::make_unique<CDataTransGeneric>();
        auto record = std::make_shared<CImportJobsData>(files);
        payload->m_pData = record.get();
        payload->m_pSharedData = record;
        request.m_pTransData = std::move(payload);
        const int32_t result = RunRequestInline(server.m_gateway, L"ImportJobs", request, Server);
        if (result != kApOk) {
            state.SkipWithError(("the import failed: " + std::to_string(result)).c_str());
            break;
        }
        state.PauseTiming();
        server.ForgetImports();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
}
BENCHMARK(BM_SameImportStepsBlocking)
    ->ArgsProduct({{1, 10, 100}, {0, 2}})
    ->ArgNames({"megabytes", "load"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace
