// cquarn's ADOBE interface: the file-system callbacks over a small in-memory file system of
// its own (paths name files, no folders). Opening a path makes the file when it is missing and
// hands out a file handle counting up from 1; a file keeps its bytes and each open handle its
// position. A file holds at most the volume's size (1 MiB), whatever size or position a request
// names. Results: 0 for success, 2 for a path that names no file, 9 for a handle that is not
// open, 22 for a negative position, 28 for a file that would outgrow the volume; a read answers
// the bytes read and a write the bytes written (their error code 0 or one of these). A request
// that does not read with the operation's format is refused with -10 as the call's status.
#include "printsim/CommonServices.h"
#include "printsim/Families.h"
#include "printsim/ServiceRegistry.h"

#include "cquarn_fingerprints.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace printsim {

namespace {

constexpr int32_t ProtocolError = -10;
constexpr int32_t Done = 0;
constexpr int32_t NoSuchFile = 2;
constexpr int32_t BadFileHandle = 9;
constexpr int32_t BadPosition = 22;
constexpr int32_t NoSpace = 28;
constexpr int32_t VolumeBytes = 1 << 20;

struct OpenFile
{
    std::string path;
    int32_t position = 0;
};

// The files and open handles; handlers of any connection share them.
class FileSystem
{
public:
    int32_t Open(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_files.emplace(path, std::string());
        const int32_t handle = m_nextHandle++;
        m_open[handle] = {path, 0};
        return handle;
    }

    // Runs body(file, bytes) on an open handle's file under the lock; BadFileHandle otherwise.
    template <typename Body> int32_t WithFile(int32_t handle, Body&& body)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto open = m_open.find(handle);
        if (open == m_open.end())
            return BadFileHandle;
        return body(open->second, m_files[open->second.path]);
    }

    int32_t Close(int32_t handle)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_open.erase(handle) != 0 ? Done : BadFileHandle;
    }

    int32_t Remove(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_files.erase(path) != 0 ? Done : NoSuchFile;
    }

    // Open handles of the old path follow the file to its new one.
    int32_t Rename(const std::string& from, const std::string& to)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_files.find(from);
        if (found == m_files.end())
            return NoSuchFile;
        std::string bytes = std::move(found->second);
        m_files.erase(found);
        m_files[to] = std::move(bytes);
        for (auto& [handle, file] : m_open)
            if (file.path == from)
                file.path = to;
        return Done;
    }

    bool NamesFile(int32_t handle, const std::string& path)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto open = m_open.find(handle);
        return open != m_open.end() && open->second.path == path;
    }

    int32_t FreeBytes()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        int64_t used = 0;
        for (const auto& [path, bytes] : m_files)
            used += static_cast<int64_t>(bytes.size());
        return static_cast<int32_t>(std::max<int64_t>(0, VolumeBytes - used));
    }

    // No files, none open, handles from 1 again.
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_files.clear();
        m_open.clear();
        m_nextHandle = 1;
    }

private:
    std::mutex m_mutex;
    std::map<std::string, std::string> m_files; // bytes by path, guarded by m_mutex
    std::map<int32_t, OpenFile> m_open;         // by handle, guarded by m_mutex
    int32_t m_nextHandle = 1;                   // guarded by m_mutex
};

using Files = std::shared_ptr<FileSystem>;

// An operation that takes one file handle ("%n") and answers one result.
template <typename Answer>
void ServeOnHandle(ServiceRegistry& registry, const char* operation, Answer answer)
{
    registry.Serve(operation, [answer](loopback::ServerCall& call) {
        int32_t handle = 0;
        if (call.Read("%n", &handle) != 0)
            return ProtocolError;
        call.Reply("%n", answer(handle));
        return 0;
    });
}

// An operation that takes one path ("%0s") and answers one result; a null path names no file.
template <typename Answer>
void ServeOnPath(ServiceRegistry& registry, const char* operation, Answer answer)
{
    registry.Serve(operation, [answer](loopback::ServerCall& call) {
        char* path = nullptr;
        if (call.Read("%08s", &path) != 0)
            return ProtocolError;
        call.Reply("%n", path != nullptr ? answer(std::string(path)) : NoSuchFile);
        return 0;
    });
}

void ServeOpenAndClose(ServiceRegistry& registry, const Files& files)
{
    registry.Serve("ASFileSysOpenProc", [files](loopback::ServerCall& call) {
        uint16_t mode = 0;
        char* path = nullptr;
        if (call.Read("%O%r%08s", nullptr, nullptr, &mode, &path) != 0)
            return ProtocolError;
        if (path == nullptr) {
            const int32_t none = 0;
            call.Reply("%n%0n", NoSuchFile, &none);
            return 0;
        }
        const int32_t handle = files->Open(path);
        call.Reply("%n%0n", Done, &handle);
        return 0;
    });
    ServeOnHandle(registry, "ASFileSysCloseProc", [files](int32_t h) { return files->Close(h); });
    for (const char* operation : {"ASFileSysFlushProc", "ASFileSysYieldProc",
                                  "ASFileSysGetFileFlags", "ASFileSysGetStatusProc"}) {
        ServeOnHandle(registry, operation, [files](int32_t handle) {
            return files->WithFile(handle, [](OpenFile&, std::string&) { return Done; });
        });
    }
    registry.Serve("ASFileSysClearOutstandingMReadsProc", [](loopback::ServerCall& call) {
        int32_t handle = 0;
        return call.Read("%n", &handle) != 0 ? ProtocolError : 0;
    });
}

void ServePositions(ServiceRegistry& registry, const Files& files)
{
    // Setting a position or the end of file: "%n%n" carries the value, then the handle.
    const auto serveSet = [&registry, files](const char* operation, bool isEndOfFile) {
        registry.Serve(operation, [files, isEndOfFile](loopback::ServerCall& call) {
            int32_t value = 0;
            int32_t handle = 0;
            if (call.Read("%n%n", &value, &handle) != 0)
                return ProtocolError;
            call.Reply("%n", files->WithFile(handle, [&](OpenFile& file, std::string& bytes) {
                if (value < 0)
                    return BadPosition;
                if (isEndOfFile && value > VolumeBytes)
                    return NoSpace;
                if (isEndOfFile)
                    bytes.resize(static_cast<std::size_t>(value));
                else
                    file.position = value;
                return Done;
            }));
            return 0;
        });
    };
    const auto serveGet = [&registry, files](const char* operation, bool isEndOfFile) {
        registry.Serve(operation, [files, isEndOfFile](loopback::ServerCall& call) {
            int32_t handle = 0;
            if (call.Read("%O%n", nullptr, nullptr, &handle) != 0)
                return ProtocolError;
            int32_t value = 0;
            const int32_t result = files->WithFile(handle, [&](OpenFile& file, std::string& bytes) {
                value = isEndOfFile ? static_cast<int32_t>(bytes.size()) : file.position;
                return Done;
            });
            call.Reply("%n%0n", result, &value);
            return 0;
        });
    };
    serveSet("ASFileSysSetPosProc", /*isEndOfFile=*/false);
    serveSet("ASFileSysSetEofProc", /*isEndOfFile=*/true);
    serveGet("ASFileSysGetPosProc", /*isEndOfFile=*/false);
    serveGet("ASFileSysGetEofProc", /*isEndOfFile=*/true);
}

void ServeData(ServiceRegistry& registry, const Files& files)
{
    // Reads up to `size` bytes from the position; `count` is taken and not used.
    registry.Serve("ASFileSysReadProc", [files](loopback::ServerCall& call) {
        int32_t handle = 0;
        int32_t count = 0;
        int32_t* size = nullptr;
        if (call.Read("%O%n%n%08n%O", nullptr, nullptr, &handle, &count, &size, nullptr, nullptr) !=
            0)
            return ProtocolError;
        const int32_t asked = size != nullptr ? *size : 0;
        std::string data;
        const int32_t error = files->WithFile(handle, [&](OpenFile& file, std::string& bytes) {
            const auto from =
                std::min<std::size_t>(static_cast<std::size_t>(file.position), bytes.size());
            data = bytes.substr(from, static_cast<std::size_t>(std::max(asked, 0)));
            file.position += static_cast<int32_t>(data.size());
            return Done;
        });
        const int32_t got = static_cast<int32_t>(data.size());
        call.Reply("%n%0n%0n%0n@i", got, &error, &got, data.data(), 1, got);
        return 0;
    });
    // Writes the bytes sent at the position; `size` and `count` are taken and not used.
    registry.Serve("ASFileSysWriteProc", [files](loopback::ServerCall& call) {
        int32_t handle = 0;
        int32_t count = 0;
        int32_t size = 0;
        uint8_t* data = nullptr;
        int32_t length = 0;
        if (call.Read("%O%n%n%n%0n@8i", nullptr, nullptr, &handle, &count, &size, &data, 1,
                      &length) != 0)
            return ProtocolError;
        int32_t written = 0;
        const int32_t error = files->WithFile(handle, [&](OpenFile& file, std::string& bytes) {
            const auto at = static_cast<std::size_t>(file.position);
            if (at + static_cast<std::size_t>(length) > static_cast<std::size_t>(VolumeBytes))
                return NoSpace;
            if (bytes.size() < at + static_cast<std::size_t>(length))
                bytes.resize(at + static_cast<std::size_t>(length));
            if (length > 0)
                bytes.replace(at, static_cast<std::size_t>(length),
                              reinterpret_cast<const char*>(data),
                              static_cast<std::size_t>(length));
            file.position += length;
            written = length;
            return Done;
        });
        call.Reply("%n%0n", written, &error);
        return 0;
    });
}

void ServePaths(ServiceRegistry& registry, const Files& files)
{
    ServeOnPath(registry, "ASFileSysRemoveProc",
                [files](const std::string& path) { return files->Remove(path); });
    ServeOnPath(registry, "ASFileSysGetStorageFreeSpaceProc",
                [files](const std::string&) { return files->FreeBytes(); });
    ServeOnPath(registry, "ASFileSysFlushVolumeProc", [](const std::string&) { return Done; });
    registry.Serve("ASFileSysDisposePathNameProc", [](loopback::ServerCall& call) {
        char* path = nullptr;
        return call.Read("%08s", &path) != 0 ? ProtocolError : 0;
    });
    // The handle's value is taken and not used: the paths name the file.
    registry.Serve("ASFileSysRenameProc", [files](loopback::ServerCall& call) {
        char* to = nullptr;
        char* from = nullptr;
        int32_t* handle = nullptr;
        if (call.Read("%08s%08s%08n", &to, &from, &handle) != 0)
            return ProtocolError;
        const bool named = from != nullptr && to != nullptr;
        call.Reply("%n", named ? files->Rename(from, to) : NoSuchFile);
        return 0;
    });
    // 1 when the handle's file is the one both paths name, else 0.
    registry.Serve("ASFileSysIsSameFileProc", [files](loopback::ServerCall& call) {
        char* second = nullptr;
        char* path = nullptr;
        int32_t handle = 0;
        if (call.Read("%08s%08s%n", &second, &path, &handle) != 0)
            return ProtocolError;
        const bool same = path != nullptr && second != nullptr && std::string(path) == second &&
                          files->NamesFile(handle, path);
        call.Reply("%n", same ? 1 : 0);
        return 0;
    });
    // The name is the path's last component.
    registry.Serve("ASFileSysGetNameProc", [](loopback::ServerCall& call) {
        int32_t maxLength = 0;
        char* path = nullptr;
        if (call.Read("%n%08s%O", &maxLength, &path, nullptr, nullptr) != 0)
            return ProtocolError;
        if (path == nullptr) {
            call.Reply("%n%0s", NoSuchFile, static_cast<const char*>(nullptr));
            return 0;
        }
        const std::string text = path;
        const std::string name = text.substr(text.rfind('/') + 1);
        call.Reply("%n%0s", Done, name.c_str());
        return 0;
    });
}

} // namespace

void RegisterFileSysFamily(ServiceRegistry& registry)
{
    registry.UseFingerprints(g_cquarn_fingerprints);
    const auto files = std::make_shared<FileSystem>();
    registry.OnReset([files] { files->Clear(); });
    ServeOpenAndClose(registry, files);
    ServePositions(registry, files);
    ServeData(registry, files);
    ServePaths(registry, files);
    ServeVersionQuery(registry, "ADOBE_query_api_version", 0, 0);
}

} // namespace printsim
