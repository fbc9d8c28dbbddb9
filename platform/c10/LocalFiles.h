#pragma once
// What the file transfers of c10 share: the piece size, the code for a local file that cannot be
// read or written, a descriptor closed with its owner and the reading of one piece.

#include "c10.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace c10files {

// Well below the runtime's 64 MiB limit on one call; large enough that a call's round trip
// costs little beside the bytes it carries.
constexpr int32_t PieceBytes = 4 * 1024 * 1024;
constexpr ConcordResult ResultCannotAccessLocalPath = -25;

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
    bool IsOpen() const { return m_fd >= 0; }

private:
    int m_fd;
};

// Fills the piece as far as the file allows; -1 on a read error.
inline ssize_t ReadPiece(int fd, uint8_t* bytes, std::size_t capacity)
{
    std::size_t filled = 0;
    while (filled < capacity) {
        const ssize_t got = ::read(fd, bytes + filled, capacity - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(filled);
}

} // namespace c10files
