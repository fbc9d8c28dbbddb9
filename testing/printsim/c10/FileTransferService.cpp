// FT: the server's files, through the store that confines them to its root.
#include "printsim/c10/C10Services.h"

#include <algorithm>
#include <vector>

namespace printsim::c10 {

namespace {

// The most one FT_read answers with, whatever the caller's buffer holds; callers read on.
constexpr int32_t MaxPieceBytes = 16 * 1024 * 1024;

// Keeps the request in the state's log of file requests; answers its status.
int32_t Logged(ServerState& state, const char* operation, const char* path, int64_t offset,
               int32_t status, std::size_t bytes)
{
    // A failed request is logged with 0 bytes moved, whatever size the caller passed. Handing the
    // status back lets callers wrap a store call in this one.
    state.With([&](ServerData& data) {
        const int64_t moved = status == FileStore::Ok ? static_cast<int64_t>(bytes) : 0;
        data.fileRequests.push_back({operation, path, offset, status, moved});
    });
    return status;
}

} // namespace

// The three file operations accept only ids of open FileTransfer sessions. The handlers keep
// references to the state and the store, so both must outlive them.
void RegisterFileTransfer(ServiceRegistry& registry)
{
    ServeSessions(registry, "FT", Service::FileTransfer);
    ServerState& state = registry.State();
    const FileStore& files = registry.Files();

    registry.Serve("FT_read", [&state, &files](loopback::ServerCall& call) {
        int32_t* capacity = nullptr;
        int64_t offset = 0;
        char* path = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%08n%l%O%08s%n", &capacity, &offset, nullptr, nullptr, &path, &sessionId) !=
            0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::FileTransfer))
            return InvalidHandle;
        // The capacity arrives as a pointer that may be null, so it is tested before it is read. A
        // negative one must stop here, as the cast to size_t below would turn it into a huge
        // count.
        if (capacity == nullptr || *capacity < 0 || path == nullptr || offset < 0)
            return BadParam;
        std::vector<uint8_t> bytes;
        // A caller offering 64 MiB gets at most 16,777,216 bytes and asks again with the offset
        // moved on by what it received.
        const std::size_t wanted = static_cast<std::size_t>(std::min(*capacity, MaxPieceBytes));
        const int32_t read = files.Read(path, offset, wanted, bytes);
        const int32_t status = Logged(state, "FT_read", path, offset, read, bytes.size());
        if (status != FileStore::Ok)
            return status;
        // The length sent is what the store put into bytes, which need not be the amount wanted.
        call.Reply("%n%O%0n@i", 0, nullptr, bytes.data(), 1, static_cast<int32_t>(bytes.size()));
        return 0;
    });

    registry.Serve("FT_write", [&state, &files](loopback::ServerCall& call) {
        int64_t offset = 0;
        int32_t byteCount = 0;
        uint8_t* bytes = nullptr;
        int32_t received = 0;
        char* path = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%l%n%0n@8i%08s%n", &offset, &byteCount, &bytes, 1, &received, &path,
                      &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::FileTransfer))
            return InvalidHandle;
        // The size written and logged is the length of the array received, so the count stated
        // beside it has to agree.
        if (path == nullptr || offset < 0 || received != byteCount)
            return BadParam;
        const auto size = static_cast<std::size_t>(received);
        // The store's Write is an argument and so finishes before Logged enters With; the state is
        // not held during the disk work.
        const int32_t status =
            Logged(state, "FT_write", path, offset, files.Write(path, offset, bytes, size), size);
        if (status != FileStore::Ok)
            return status;
        call.Reply("%n", 0);
        return 0;
    });

    registry.Serve("FT_fileExists", [&state, &files](loopback::ServerCall& call) {
        char* path = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%O%08s%n", nullptr, nullptr, &path, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::FileTransfer))
            return InvalidHandle;
        if (path == nullptr)
            return BadParam;
        bool exists = false;
        // Exists fills the flag while the arguments are evaluated, before Logged runs. No bytes
        // move, so offset and size are logged as 0.
        const int32_t status =
            Logged(state, "FT_fileExists", path, 0, files.Exists(path, exists), 0);
        if (status != FileStore::Ok)
            return status;
        // The answer travels as one byte, 1 or 0, and only with an Ok status; any other status is
        // returned without it.
        const uint8_t flag = exists ? 1 : 0;
        call.Reply("%n%0b", 0, &flag);
        return 0;
    });
}

} // namespace printsim::c10
