// cscan's SCAN_getData reading a 200 MB scan from the simulated print server in 64 KiB chunks
// over loopback, the way the job-properties module copies a scan, against plain TCP
// request/response of the same chunk size and number of round trips on the same machine: the
// plain server makes each chunk's bytes as printsim does and answers a 4-byte length and the
// bytes for each 8-byte request.
#include "C10Connection.h"
#include "PlainTcp.h"
#include "cscan.h"
#include "printsim/PrintSim.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr std::size_t ScanBytes = 200 * 1000 * 1000;
constexpr int32_t ChunkBytes = 64 * 1024;
constexpr int32_t JobNumber = 1001;

printsim::PrintSim& Server()
{
    static printsim::PrintSim sim([] {
        printsim::Scenario scenario;
        scenario.scan.AddJob(JobNumber, ScanBytes, {});
        return scenario;
    }());
    return sim;
}

void BM_ScanGetData(benchmark::State& state)
{
    C10Connection connection(Server().Port());
    ConcordSessionHandle session{};
    if (SCAN_openSession(connection.handle, &session, nullptr) != 0) {
        state.SkipWithError("no scan session");
        return;
    }
    std::vector<char> buffer(ChunkBytes);
    for (auto _ : state) {
        std::size_t received = 0;
        for (int32_t offset = 0;;) {
            int32_t count = ChunkBytes;
            if (SCAN_getData(&session, JobNumber, nullptr, offset, buffer.data(), &count,
                             nullptr) != 0)
                state.SkipWithError("SCAN_getData failed");
            if (count <= 0)
                break;
            received += static_cast<std::size_t>(count);
            offset += count;
        }
        benchmark::DoNotOptimize(buffer.data());
        if (received != ScanBytes)
            state.SkipWithError("the scan lost bytes");
    }
    SCAN_closeSession(&session, nullptr);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ScanBytes));
}
BENCHMARK(BM_ScanGetData)->Unit(benchmark::kMillisecond)->UseRealTime();

// Answers each request (offset, capacity) with the chunk's length and bytes, then closes the
// connection.
void AnswerChunks(int client)
{
    std::vector<uint8_t> chunk(ChunkBytes);
    plaintcp::SendAtOnce(client);
    int32_t request[2] = {};
    while (plaintcp::ReceiveAll(client, request, sizeof request)) {
        const std::size_t offset = static_cast<std::size_t>(request[0]);
        const std::size_t start = std::min(offset, ScanBytes);
        const int32_t length =
            static_cast<int32_t>(std::min(ScanBytes - start, static_cast<std::size_t>(request[1])));
        for (int32_t i = 0; i < length; ++i)
            chunk[static_cast<std::size_t>(i)] =
                printsim::ScanDataByte(JobNumber, start + static_cast<std::size_t>(i));
        if (!plaintcp::SendAll(client, &length, sizeof length) ||
            !plaintcp::SendAll(client, chunk.data(), static_cast<std::size_t>(length)))
            break;
    }
    ::close(client);
}

void BM_PlainTcpChunks(benchmark::State& state)
{
    plaintcp::LoopbackServer server(AnswerChunks);
    const int fd = plaintcp::ConnectToLoopback(server.Port());
    plaintcp::SendAtOnce(fd);
    std::vector<char> buffer(ChunkBytes);
    for (auto _ : state) {
        std::size_t received = 0;
        for (int32_t offset = 0;;) {
            const int32_t request[2] = {offset, ChunkBytes};
            int32_t length = 0;
            if (!plaintcp::SendAll(fd, request, sizeof request) ||
                !plaintcp::ReceiveAll(fd, &length, sizeof length) ||
                !plaintcp::ReceiveAll(fd, buffer.data(), static_cast<std::size_t>(length))) {
                state.SkipWithError("the plain exchange failed");
                break;
            }
            if (length == 0)
                break;
            received += static_cast<std::size_t>(length);
            offset += length;
        }
        benchmark::DoNotOptimize(buffer.data());
        if (received != ScanBytes)
            state.SkipWithError("the plain exchange lost bytes");
    }
    ::close(fd);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ScanBytes));
}
BENCHMARK(BM_PlainTcpChunks)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
