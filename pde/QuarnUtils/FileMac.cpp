/*
 * Gives one file a descriptor-based data fork with Mac-style status codes. Opening, closing,
 * creating, reading and writing pass their result through SetError, so getError repeats the status
 * of the last such call. Reads and writes need a successful openDataFork first and share the
 * descriptor's file position. openDataFork opens the path of the reference itself, while
 * createDataFork makes m_name inside that path and leaves nothing open.
 */
#include "FileMac.h"

#include "MacStatus.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t MaxNameBytes = 255;

int OpenFlags(ForkPermission permission)
{
    switch (permission) {
    case ForkWritePermission: return O_WRONLY;
    case ForkReadWritePermission: return O_RDWR;
    default: return O_RDONLY;
    }
}

} // namespace

// Validity depends on the name alone; whether the reference leads to an existing file is not
// checked here.
FileMac::FileMac(uint64_t volume, uint64_t directoryId, const char* name, const FileRef& reference)
    : m_valid(name != nullptr && *name != '\0'), m_reference(reference), m_volume(volume),
      m_directoryId(directoryId), m_name(name ? name : "")
{
}

FileMac::FileMac(const FileRef& reference)
    : m_reference(reference), m_volume(reference.Volume()), m_directoryId(reference.NodeId())
{
    std::string name = reference.Name();
    // A longer name leaves the object invalid and its name empty, but the reference stays set.
    m_valid = name.size() <= MaxNameBytes;
    if (m_valid)
        m_name = std::move(name);
}

FileMac::~FileMac()
{
    if (m_dataForkOpen)
        close(m_dataFork);
}

bool FileMac::getFileInfo(FileRef& reference) const
{
    if (!m_reference)
        return false;
    reference = *m_reference;
    return true;
}

void FileMac::getFileInfo(uint64_t& volume, uint64_t& directoryId, std::string& name) const
{
    volume = m_volume;
    directoryId = m_directoryId;
    name = m_name;
}

char* FileMac::getFileName(char* buffer, std::size_t size) const
{
    if (buffer == nullptr || size == 0)
        return buffer;
    // One byte is kept for the NUL: "report" with size 5 gives "repo".
    const std::size_t length = std::min(m_name.size(), size - 1);
    std::memcpy(buffer, m_name.data(), length);
    buffer[length] = '\0';
    return buffer;
}

bool FileMac::exists() const
{
    return m_reference && m_reference->Exists();
}

int16_t FileMac::openDataFork(ForkPermission permission)
{
    // A second open keeps the present descriptor, with the permission it was opened with.
    if (m_dataForkOpen)
        return SetError(MacStatus::NoErr);
    if (!m_reference)
        return SetError(MacStatus::FileNotFoundErr);
    // Without O_NONBLOCK a FIFO would hold the open until a writer comes; O_NOCTTY keeps a
    // terminal named here from becoming ours. Whatever it is, only a regular file is kept.
    const int fd = open(m_reference->Path().c_str(),
                        OpenFlags(permission) | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return SetError(MacStatus::FromErrno(errno));
    struct stat info;
    // The check asks the descriptor, not the path, so it judges the very file that was opened even
    // if the path changes meanwhile.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return SetError(MacStatus::FileNotFoundErr);
    }
    // O_NONBLOCK was needed only for the open itself; it is taken off so that later reads and
    // writes run in the usual blocking mode.
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    m_dataFork = fd;
    m_dataForkOpen = true;
    return SetError(MacStatus::NoErr);
}

int16_t FileMac::closeDataFork()
{
    if (!m_dataForkOpen)
        return SetError(MacStatus::FileNotOpenErr);
    close(m_dataFork);
    m_dataFork = -1;
    m_dataForkOpen = false;
    return SetError(MacStatus::NoErr);
}

int16_t FileMac::createDataFork()
{
    if (!m_reference || m_name.empty())
        return SetError(MacStatus::ParamErr);
    const std::filesystem::path path = m_reference->Path() / m_name;
    // O_EXCL makes an existing file an error instead of opening it, so its content is never
    // touched. The mode 0666 is narrowed by the process's umask.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return SetError(MacStatus::FromErrno(errno));
    close(fd);
    return SetError(MacStatus::NoErr);
}

int16_t FileMac::dataForkWrite(const void* bytes, std::size_t& length)
{
    // length carries the request in and the count out, so the request is saved before the count
    // starts at 0. On an error it still tells how many bytes were written.
    const std::size_t wanted = length;
    length = 0;
    if (!m_dataForkOpen)
        return SetError(MacStatus::FileNotOpenErr);
    const auto* at = static_cast<const uint8_t*>(bytes);
    // One write may take only part of the bytes: of 10 wanted, 4 may go first and the loop offers
    // the other 6. A call interrupted by a signal is repeated.
    while (length < wanted) {
        const ssize_t written = write(m_dataFork, at + length, wanted - length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return SetError(MacStatus::FromErrno(errno));
        length += static_cast<std::size_t>(written);
    }
    return SetError(MacStatus::NoErr);
}

int16_t FileMac::dataForkRead(void* buffer, std::size_t& length)
{
    const std::size_t wanted = length;
    length = 0;
    if (!m_dataForkOpen)
        return SetError(MacStatus::FileNotOpenErr);
    auto* at = static_cast<uint8_t*>(buffer);
    while (length < wanted) {
        const ssize_t got = read(m_dataFork, at + length, wanted - length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return SetError(MacStatus::FromErrno(errno));
        // With 3 bytes left, a request for 10 gives length 3 and EndOfFileErr; a request for
        // exactly 3 ends the loop first and gives NoErr.
        if (got == 0)
            return SetError(MacStatus::EndOfFileErr);
        length += static_cast<std::size_t>(got);
    }
    return SetError(MacStatus::NoErr);
}

int64_t FileMac::dataForkSize() const
{
    struct stat info;
    // An open fork is measured through its descriptor, which stays right after the file is
    // renamed; otherwise the path is asked.
    if (m_dataForkOpen && fstat(m_dataFork, &info) == 0)
        return info.st_size;
    if (m_reference && stat(m_reference->Path().c_str(), &info) == 0)
        return info.st_size;
    return 0;
}

int16_t FileMac::OpenResourceFork(ForkPermission)
{
    return SetError(MacStatus::ResourceFileNotFoundErr);
}
