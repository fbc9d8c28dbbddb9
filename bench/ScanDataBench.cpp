// cscan's SCAN_getData reading a 200 MB scan from the simulated print server in 64 KiB chunks
// over loopback, the way the job-properties module copies a scan, against plain TCP
// request/response of the same chunk size and number of round trips on the same machine: the
// plain server makes each chunk's bytes as printsim does and answers a 4-byte length and the
// bytes for each 8-byte request.
#include "C10Connection.h"
#include "cscan.h"
#include "printsim/PrintSim.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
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

bool SendAll(int fd, const void* bytes, std::size_t size)
{
    const auto* at = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t sent = ::send(fd, at, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        at += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

bool ReceiveAll(int fd, void* bytes, std::size_t size)
{
    auto* at = static_cast<char*>(bytes);
    while (size > 0) {
        const ssize_t got = ::recv(fd, at, size, 0);
        if (got <= 0)
            return false;
        at += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

void NoDelay(int fd)
{
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// Answers each request (offset, capacity) with the chunk's length and bytes, one connection at a
// time.
class PlainChunkServer
{
public:
    PlainChunkServer()
    {
        m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listenFd, 4);
        ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Run(); });
    }
    ~PlainChunkServer()
    {
        m_stopping = true;
        ::shutdown(m_listenFd, SHUT_RDWR);
        m_thread.join();
        ::close(m_listenFd);
    }
    uint16_t Port() const { return m_port; }

private:
    void Run()
    {
        std::vector<uint8_t> chunk(ChunkBytes);
        while (!m_stopping) {
            const int client = ::accept(m_listenFd, nullptr, nullptr);
            if (client < 0)
                continue;
            NoDelay(client);
            int32_t request[2] = {};
            while (ReceiveAll(client, request, sizeof request)) {
                const std::size_t offset = static_cast<std::size_t>(request[0]);
                const std::size_t start = std::min(offset, ScanBytes);
                const int32_t length = static_cast<int32_t>(
                    std::min(ScanBytes - start, static_cast<std::size_t>(request[1])));
                for (int32_t i = 0; i < length; ++i)
                    chunk[static_cast<std::size_t>(i)] =
                        printsim::ScanDataByte(JobNumber, start + static_cast<std::size_t>(i));
                if (!SendAll(client, &length, sizeof length) ||
                    !SendAll(client, chunk.data(), static_cast<std::size_t>(length)))
                    break;
            }
            ::close(client);
        }
    }

    int m_listenFd = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

void BM_PlainTcpChunks(benchmark::State& state)
{
    PlainChunkServer server;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(server.Port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    NoDelay(fd);
    std::vector<char> buffer(ChunkBytes);
    for (auto _ : state) {
        std::size_t received = 0;
        for (int32_t offset = 0;;) {
            const int32_t request[2] = {offset, ChunkBytes};
            int32_t length = 0;
            if (!SendAll(fd, request, sizeof request) || !ReceiveAll(fd, &length, sizeof length) ||
                !ReceiveAll(fd, buffer.data(), static_cast<std::size_t>(length))) {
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
