// "AcquireScannedImage" copying a scan of 1, 10 and 100 MB from the simulated print server into
// a local file through the application processor's request engine, against the same bytes sent
// over a plain loopback TCP socket into a local file. The request copies one 64 KiB chunk per
// two steps of the request thread's 100 ms cycle, which bounds it near 320 KiB/s.
#include "ApplicationProcessorTestAccess.h"
#include "data/CDataMgr.h"
#include "comm/requests/scan/CDataScan.h"
#include "PlainTcp.h"
#include "gateway/RequestNames.h"
#include "gateway/SingletonHolderMod.h"
#include "cscan.h"
#include "printsim/PrintSim.h"
#include "support/PortFamily.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace quarn_ap_internal_framework;
namespace fs = std::filesystem;

// Copies scans of three sizes into one temporary file by two routes and reports the rate of each.
// ScanServer starts the simulated server, connects the gateway to it and opens the scan session;
// BM_AcquireScannedImage then hands a record to the gateway and checks the file's size. The other
// route runs SendScan behind a plain socket and writes whatever arrives. JobNumber and ScanBytes
// derive job and size from the benchmark's argument, which keeps the server's data, the request
// and the check in step.
const CStdStr<wchar_t> Server = L"server";
constexpr std::size_t Megabyte = 1000 * 1000;
constexpr std::size_t ChunkBytes = 64 * 1024;

// The scan job of `megabytes` MB has that number.
int32_t JobNumber(int64_t megabytes)
{
    return static_cast<int32_t>(megabytes);
}

std::size_t ScanBytes(int64_t megabytes)
{
    return static_cast<std::size_t>(megabytes) * Megabyte;
}

fs::path Target()
{
    // The process id keeps two runs at the same time from writing to one file.
    return fs::temp_directory_path() / ("scan-retrieval-bench-" + std::to_string(::getpid()));
}

void ReportRate(benchmark::State& state, std::size_t bytes)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    // kIsRate divides by the elapsed time, which is wall time as both benchmarks use UseRealTime:
    // 10 MB in 32 s gives about 0.31.
    state.counters["MB/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * bytes) / Megabyte, benchmark::Counter::kIsRate);
}

// A gateway whose data source "server" has its scan session open on the second connection.
class ScanServer
{
public:
    ScanServer() : m_sim(Scenario(), ChooseStandardPort({0}))
    {
        // Has to follow the start of m_sim, which fixes the port, and comes before the gateway is
        // initialised.
        setenv("CONCORD_PORT", std::to_string(m_sim.Port()).c_str(), 1);
        m_gateway.Initialize(kCommProtocolConcord, nullptr);
        CComm_Concord* comm = CApplicationProcessorTestAccess::Comm(m_gateway);
        comm->AddTicket(Server, "127.0.0.1", "admin", "secret", "trpc", 5);
        // The ticket added above is looked up by the same name. The session is opened into the
        // ticket's own m_pSCANSession, where it stays reachable through the gateway.
        m_ready = SCAN_openSession(comm->GetSrvHandleEx(Server),
                                   comm->GetSrvTicket(Server)->m_pSCANSession.get(), nullptr) == 0;
        SingletonHolderMod<CDataMgr>::GetInstance()->AddDataSrc(Server);
    }

    bool IsReady() const { return m_ready; }
    CApplicationProcessor& Gateway() { return m_gateway; }

private:
    // Static because the constructor calls it to initialise m_sim, before any member exists.
    static printsim::Scenario Scenario()
    {
        printsim::Scenario scenario;
        scenario.AddUser("admin", "secret");
        for (int64_t megabytes : {1, 10, 100})
            scenario.scan.AddJob(JobNumber(megabytes), ScanBytes(megabytes), {});
        return scenario;
    }

    // Declared before the gateway, so it is built first and destroyed last: the gateway is torn
    // down while the server still exists.
    printsim::PrintSim m_sim;
    CApplicationProcessor m_gateway;
    bool m_ready = false;
};

ScanServer& SharedServer()
{
    // Built on the first call and kept until the program ends, so the three sizes share one
    // connection setup, outside the timed loops.
    static ScanServer server;
    return server;
}

void BM_AcquireScannedImage(benchmark::State& state)
{
    ScanServer& server = SharedServer();
    if (!server.IsReady()) {
        state.SkipWithError("no scan session");
        return;
    }
    const std::size_t bytes = ScanBytes(state.range(0));
    CDataScanRetrieval record;
    record.m_nJobNumber = JobNumber(state.range(0));
    record.m_strLocalFile = Target().wstring().c_str();
    for (auto _ : state) {
        // The size is checked as soon as the call returns, so this relies on the request being
        // finished by then.
        if (server.Gateway().AddRequestWithData(Server, FUNC_NAME_ScanRetrieval, &record, true) !=
            0)
            state.SkipWithError("the request failed");
        else if (fs::file_size(Target()) != bytes)
            state.SkipWithError("the file lost bytes");
    }
    fs::remove(Target());
    ReportRate(state, bytes);
}
// One iteration is fixed because a copy is slow: at 320 KiB/s, 100 MB takes about 305 s.
BENCHMARK(BM_AcquireScannedImage)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// Sends a scan's bytes, made as printsim makes them, and closes the connection.
void SendScan(int client, int64_t megabytes)
{
    const std::size_t bytes = ScanBytes(megabytes);
    std::vector<uint8_t> chunk(ChunkBytes);
    for (std::size_t offset = 0; offset < bytes; offset += ChunkBytes) {
        // The last chunk is usually shorter: 1 MB is 15 full chunks, 983,040 bytes, and a rest of
        // 16,960.
        const std::size_t length = std::min(ChunkBytes, bytes - offset);
        for (std::size_t i = 0; i < length; ++i)
            chunk[i] = printsim::ScanDataByte(JobNumber(megabytes), offset + i);
        // A failed send still reaches the close, so the reader sees the stream end instead of
        // waiting on.
        if (!plaintcp::SendAll(client, chunk.data(), length))
            break;
    }
    ::close(client);
}

void BM_PlainTcpIntoFile(benchmark::State& state)
{
    const int64_t megabytes = state.range(0);
    plaintcp::LoopbackServer server([megabytes](int client) { SendScan(client, megabytes); });
    const std::size_t bytes = ScanBytes(megabytes);
    std::vector<char> buffer(ChunkBytes);
    for (auto _ : state) {
        // Each round needs a new connection, since the sender marks the end of the scan by
        // closing.
        const int fd = plaintcp::ConnectToLoopback(server.Port());
        std::FILE* file = std::fopen(Target().c_str(), "wb");
        std::size_t received = 0;
        // recv may return less than a full buffer, so only the bytes it reports are written. Zero
        // (closed) and a negative result (error) both end the loop; the total below tells a short
        // transfer.
        for (ssize_t got = 0; (got = ::recv(fd, buffer.data(), buffer.size(), 0)) > 0;) {
            std::fwrite(buffer.data(), 1, static_cast<std::size_t>(got), file);
            received += static_cast<std::size_t>(got);
        }
        std::fclose(file);
        ::close(fd);
        if (received != bytes)
            state.SkipWithError("the plain transfer lost bytes");
    }
    fs::remove(Target());
    ReportRate(state, bytes);
}
BENCHMARK(BM_PlainTcpIntoFile)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
