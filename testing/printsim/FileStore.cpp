/*
 * Keeps files in a temporary folder and reads, writes, tests and removes them by server path. The
 * operations pass the path through Resolve, which strips its form with RelativePath, follows links
 * and checks that the outcome is still under m_root; they then work on the host path it gives. Put
 * is a Write at offset 0 that throws on failure. The canonical m_root, set by the constructor, is
 * what these checks compare against.
 */
#include "printsim/FileStore.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace printsim {

namespace {

// Owns one descriptor and closes it on each way out of the calling method; copying is barred
// because two owners would close the same number twice.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// The server path below the root, without its empty, "." and "/" segments; nullopt for a path
// with a ".." segment or one that names no file.
std::optional<fs::path> RelativePath(const std::string& serverPath)
{
    fs::path relative;
    for (const fs::path& segment : fs::path(serverPath)) {
        if (segment == "..")
            return std::nullopt;
        // The "/" segment has to go: appending an absolute path to m_root would replace the root
        // instead of extending it. "/a/./b/" comes out as "a/b".
        if (segment.empty() || segment == "." || segment == "/")
            continue;
        relative /= segment;
    }
    if (relative.empty())
        return std::nullopt;
    return relative;
}

// Compares whole segments, not characters, so "/tmp/printsim.ab" does not pass as the root of
// "/tmp/printsim.abc/x". A path equal to the root passes too, which is why Resolve tests for that
// case itself.
bool IsBelow(const fs::path& path, const fs::path& root)
{
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p)
        if (p == path.end() || *p != *r)
            return false;
    return true;
}

} // namespace

FileStore::FileStore()
{
    std::string folder = (fs::temp_directory_path() / "printsim.XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "printsim: no store folder");
    // The temporary folder may itself be reached through a link; without the canonical form here,
    // resolved paths would not start with m_root and Resolve would refuse them.
    m_root = fs::canonical(folder);
}

FileStore::~FileStore()
{
    std::error_code ignored;
    fs::remove_all(m_root, ignored); // removes links, never what they point to
}

void FileStore::Clear() const
{
    // The names are gathered before anything is removed, since an iterator may or may not show
    // changes made to its directory meanwhile.
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator entry(m_root, error), end; !error && entry != end;
         entry.increment(error))
        entries.push_back(entry->path());
    for (const fs::path& path : entries)
        fs::remove_all(path, error);
}

bool FileStore::IsFilePath(const std::string& serverPath)
{
    return RelativePath(serverPath).has_value();
}

// Only the canonical form is opened, with O_NOFOLLOW, so a link left at the last component
// (one to nowhere, which canonical forms keep) is refused as well.
int32_t FileStore::Resolve(const std::string& serverPath, fs::path& hostPath) const
{
    const std::optional<fs::path> relative = RelativePath(serverPath);
    if (!relative)
        return BadPath;
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(m_root / *relative, error);
    if (error || !IsBelow(resolved, m_root) || resolved == m_root)
        return BadPath;
    hostPath = resolved;
    return Ok;
}

int32_t FileStore::Read(const std::string& serverPath, int64_t offset, std::size_t capacity,
                        std::vector<uint8_t>& bytes) const
{
    fs::path hostPath;
    if (Resolve(serverPath, hostPath) != Ok)
        return BadPath;
    const FileDescriptor file(::open(hostPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (file.Get() < 0)
        return errno == ELOOP ? BadPath : NotFound;
    if (offset < 0)
        return Failed;
    // A piece holds no more than the file has left, so a small file costs no large buffer.
    struct stat status = {};
    // With 250 bytes in the file, offset 100 and capacity 4096, 150 bytes are asked for; an offset
    // past the end leaves 0 and so an empty Ok. A folder skips this, and its pread then fails with
    // EISDIR.
    if (::fstat(file.Get(), &status) == 0 && S_ISREG(status.st_mode)) {
        const int64_t left = std::max<int64_t>(0, static_cast<int64_t>(status.st_size) - offset);
        capacity = std::min(capacity, static_cast<std::size_t>(left));
    }
    bytes.resize(capacity);
    std::size_t filled = 0;
    while (filled < capacity) {
        const ssize_t got = ::pread(file.Get(), bytes.data() + filled, capacity - filled,
                                    static_cast<off_t>(offset) + static_cast<off_t>(filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno == EISDIR ? NotFound : Failed;
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return Ok;
}

int32_t FileStore::Write(const std::string& serverPath, int64_t offset, const uint8_t* bytes,
                         std::size_t size) const
{
    // Counted before anything is tried, so a write that fails halfway still shows as a possible
    // change.
    ++m_writes;
    fs::path hostPath;
    if (Resolve(serverPath, hostPath) != Ok)
        return BadPath;
    std::error_code error;
    fs::create_directories(hostPath.parent_path(), error);
    // Only offset 0 may create or empty the file. Later pieces must follow on exactly: after 4096
    // bytes the next offset is 4096, else Failed; where no file exists yet, a later piece gets
    // NotFound.
    const int flags = O_WRONLY | O_NOFOLLOW | O_CLOEXEC | (offset == 0 ? O_CREAT | O_TRUNC : 0);
    const FileDescriptor file(::open(hostPath.c_str(), flags, 0600));
    if (file.Get() < 0)
        return errno == ELOOP ? BadPath : errno == ENOENT ? NotFound : Failed;
    if (offset != 0 && ::lseek(file.Get(), 0, SEEK_END) != offset)
        return Failed;
    while (size > 0) {
        const ssize_t written = ::pwrite(file.Get(), bytes, size, static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return Failed;
        bytes += written;
        size -= static_cast<std::size_t>(written);
        offset += written;
    }
    return Ok;
}

int32_t FileStore::Exists(const std::string& serverPath, bool& exists) const
{
    fs::path hostPath;
    if (Resolve(serverPath, hostPath) != Ok)
        return BadPath;
    std::error_code error;
    exists = fs::exists(fs::symlink_status(hostPath, error));
    return Ok;
}

bool FileStore::Remove(const std::string& serverPath) const
{
    ++m_writes;
    fs::path hostPath;
    std::error_code error;
    return Resolve(serverPath, hostPath) == Ok && fs::remove(hostPath, error);
}

void FileStore::Put(const std::string& serverPath, const std::string& contents) const
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(contents.data());
    if (Write(serverPath, 0, bytes, contents.size()) != Ok)
        throw std::runtime_error("printsim: cannot store " + serverPath);
}

} // namespace printsim
