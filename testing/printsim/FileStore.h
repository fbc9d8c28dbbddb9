#pragma once
// The server's files below a root folder of the host's. A server path names a file below the
// root whatever its form ("/not-scsi0/dev0/a.ppd" and "not-scsi0/dev0/a.ppd" are one file);
// a path with a ".." segment, or one that leads out of the root through a symbolic link, is
// refused. Safe from any thread; the files themselves are not locked.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace printsim {

class FileStore
{
public:
    // Makes a new owner-only folder under the system's temporary folder; the folder and all it
    // holds go with the store.
    FileStore();
    ~FileStore();
    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;

    const std::filesystem::path& Root() const { return m_root; }

    // Result codes of the operations below.
    static constexpr int32_t Ok = 0;
    static constexpr int32_t NotFound = -5; // CONCORD_RESULT_FILE_NOT_FOUND
    static constexpr int32_t BadPath = -51; // CONCORD_RESULT_BAD_PATH
    static constexpr int32_t Failed = -3;   // CONCORD_RESULT_SYSTEM_ERROR

    // Up to `capacity` bytes from `offset`; fewer at the end of the file.
    int32_t Read(const std::string& serverPath, int64_t offset, std::size_t capacity,
                 std::vector<uint8_t>& bytes) const;
    // Offset 0 makes the file anew (and its missing folders); another offset must be its size.
    int32_t Write(const std::string& serverPath, int64_t offset, const uint8_t* bytes,
                  std::size_t size) const;
    int32_t Exists(const std::string& serverPath, bool& exists) const;
    // Removes the file (or empty folder) a server path names; false when nothing was removed.
    bool Remove(const std::string& serverPath) const;

    // Whether a server path names a file below the root by its form: no ".." segment and at
    // least one named one. Links are judged by Resolve, against what a store holds.
    static bool IsFilePath(const std::string& serverPath);
    // The host path of a server path, or BadPath; for the scenario's own files and for tests.
    int32_t Resolve(const std::string& serverPath, std::filesystem::path& hostPath) const;
    void Put(const std::string& serverPath, const std::string& contents) const;
    // Removes everything below the root (links, never what they point to); the root stays.
    void Clear() const;
    // How many writes the store has taken (Write, Put and Remove, failed ones included): the same
    // count twice means no file changed in between, as files change only through these.
    uint64_t Writes() const { return m_writes.load(); }

private:
    std::filesystem::path m_root; // canonical
    mutable std::atomic<uint64_t> m_writes{0};
};

} // namespace printsim
