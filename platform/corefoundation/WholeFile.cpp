/*
 * Reads and writes files in one go through POSIX calls, turning errno into Mac OS status values.
 * Reading appends chunks until read reports the end. Writing fills a temporary file, syncs it and
 * renames it over the target, and removes it when a step after its creation fails.
 */
#include "WholeFile.h"

#include "MacStatus.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct FdCloser
{
    int fd;
    ~FdCloser()
    {
        if (fd >= 0)
            close(fd);
    }
};

} // namespace

int16_t ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes)
{
    FdCloser file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0)
        return MacStatus::FromErrno(errno);
    // Cleared only after a successful open, so a file that cannot be opened leaves the caller's
    // bytes alone.
    bytes.clear();
    uint8_t chunk[65536];
    for (;;) {
        const ssize_t got = read(file.fd, chunk, sizeof chunk);
        if (got == 0)
            return MacStatus::NoErr;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return MacStatus::FromErrno(errno);
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
}

int16_t WriteWholeFile(const std::filesystem::path& path, const void* bytes, std::size_t length)
{
    // The same folder keeps the rename within one file system; mkstemp replaces the X's in this
    // string.
    std::string temporary = path.string() + ".XXXXXX";
    FdCloser file{mkstemp(temporary.data())};
    if (file.fd < 0)
        return MacStatus::FromErrno(errno);
    const auto* at = static_cast<const uint8_t*>(bytes);
    std::size_t left = length;
    while (left > 0) {
        const ssize_t written = write(file.fd, at, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // Taken before unlink, which may overwrite errno.
            const int16_t status = MacStatus::FromErrno(errno);
            unlink(temporary.c_str());
            return status;
        }
        at += written;
        left -= static_cast<std::size_t>(written);
    }
    // mkstemp makes the file owner-only; a file that is replaced keeps its permissions.
    struct stat previous;
    if (stat(path.c_str(), &previous) == 0)
        fchmod(file.fd, previous.st_mode & 07777);
    // The data is synced before the rename, so the name does not pass to a file whose content has
    // yet to reach the disk.
    if (fsync(file.fd) != 0 || rename(temporary.c_str(), path.c_str()) != 0) {
        const int16_t status = MacStatus::FromErrno(errno);
        unlink(temporary.c_str());
        return status;
    }
    return MacStatus::NoErr;
}
