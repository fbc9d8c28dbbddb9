// c10's FT_getFile of a 100 MB file from the simulated print server over loopback, against a
// plain TCP copy of the same bytes on the same machine: the server reads the same file in
// pieces of the same size and sends them, the client writes what it receives to a local file.
#include "../tests/pde/TempFolder.h"
#include "C10Connection.h"
#include "PlainTcp.h"
#include "printsim/PrintSim.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t FileBytes = 100 * 1000 * 1000;
constexpr std::size_t PieceBytes = 4 * 1024 * 1024;
constexpr const char* ServerPath = "/spool/large.bin";

std::string LargeFile()
{
    std::string bytes(FileBytes, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 2654435761u) >> 24);
    return bytes;
}

printsim::PrintSim& Server()
{
    static printsim::PrintSim sim(printsim::Scenario().AddFile(ServerPath, LargeFile()));
    return sim;
}

void BM_FtGetFile(benchmark::State& state)
{
    printsim::PrintSim& sim = Server();
    C10Connection connection(sim.Port());
    ConcordSessionHandle* session = connection.FileTransfer();
    TempFolder local;
    const std::string localPath = (local.Path() / "large.bin").string();
    for (auto _ : state) {
        if (FT_getFile(session, ServerPath, localPath.c_str(), nullptr) != 0)
            state.SkipWithError("FT_getFile failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileBytes));
}
BENCHMARK(BM_FtGetFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// Accepts one connection at a time and sends it the file, read from disk in pieces.
class PlainFileServer
{
public:
    explicit PlainFileServer(std::string path) : m_path(std::move(path))
    {
        m_listenFd = plaintcp::ListenOnLoopback(m_port);
        m_thread = std::thread([this] { Run(); });
    }
    ~PlainFileServer()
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
        std::vector<char> piece(PieceBytes);
        while (!m_stopping) {
            const int client = ::accept(m_listenFd, nullptr, nullptr);
            if (client < 0)
                continue;
            const int file = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
            ssize_t got = 0;
            while ((got = ::read(file, piece.data(), piece.size())) > 0)
                if (!plaintcp::SendAll(client, piece.data(), static_cast<std::size_t>(got)))
                    break;
            ::close(file);
            ::close(client);
        }
    }

    const std::string m_path;
    int m_listenFd = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

void BM_PlainTcpCopy(benchmark::State& state)
{
    std::filesystem::path source;
    Server().Files().Resolve(ServerPath, source);
    PlainFileServer server(source.string());
    TempFolder local;
    const std::string localPath = (local.Path() / "large.bin").string();
    std::vector<char> piece(PieceBytes);
    for (auto _ : state) {
        const int fd = plaintcp::ConnectToLoopback(server.Port());
        const int file = ::open(localPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        std::size_t received = 0;
        ssize_t got = 0;
        while ((got = ::recv(fd, piece.data(), piece.size(), 0)) > 0) {
            if (::write(file, piece.data(), static_cast<std::size_t>(got)) != got)
                break;
            received += static_cast<std::size_t>(got);
        }
        ::close(file);
        ::close(fd);
        if (received != FileBytes)
            state.SkipWithError("the plain copy lost bytes");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileBytes));
}
BENCHMARK(BM_PlainTcpCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
