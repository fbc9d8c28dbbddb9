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

#include <string>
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

// Sends the file, read from disk in pieces, and closes the connection.
void SendFile(int client, const std::string& path)
{
    std::vector<char> piece(PieceBytes);
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ssize_t got = 0;
    while ((got = ::read(file, piece.data(), piece.size())) > 0)
        if (!plaintcp::SendAll(client, piece.data(), static_cast<std::size_t>(got)))
            break;
    ::close(file);
    ::close(client);
}

void BM_PlainTcpCopy(benchmark::State& state)
{
    std::filesystem::path source;
    Server().Files().Resolve(ServerPath, source);
    plaintcp::LoopbackServer server(
        [path = source.string()](int client) { SendFile(client, path); });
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
