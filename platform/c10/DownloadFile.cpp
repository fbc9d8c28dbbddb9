// The blocking half of DL_writeFile: the local file travels to the download session in pieces
// of DL_write.
#include "c10.h"

#include "ResultCodes.h"

#include <concord/StubSupport.h>

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <unistd.h>
#include <vector>

namespace {

// Well below the runtime's 64 MiB limit on one request.
constexpr int32_t PieceBytes = 4 * 1024 * 1024;
constexpr ConcordResult ResultCannotAccessLocalPath = -25;

class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(const char* path) : m_fd(::open(path, O_RDONLY | O_CLOEXEC)) {}
    ~ReadOnlyFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    bool IsOpen() const { return m_fd >= 0; }

    // Fills the piece as far as the file allows; -1 on a read error.
    ssize_t Read(uint8_t* bytes, std::size_t capacity) const
    {
        std::size_t filled = 0;
        while (filled < capacity) {
            const ssize_t got = ::read(m_fd, bytes + filled, capacity - filled);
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

private:
    int m_fd;
};

// The first piece starts the server's file, also for an empty local file.
ConcordResult WriteFile(ConcordSessionHandle* session, const char* localPath,
                        ConcordNBTicket* ticket)
{
    const ReadOnlyFile file(localPath);
    if (!file.IsOpen())
        return ResultCannotAccessLocalPath;
    std::vector<uint8_t> piece(PieceBytes);
    int64_t offset = 0;
    for (;;) {
        const ssize_t length = file.Read(piece.data(), piece.size());
        if (length < 0)
            return ResultCannotAccessLocalPath;
        const ConcordResult result = trpc_blocking_DL_write(
            session, piece.data(), static_cast<int32_t>(length), offset, ticket);
        if (result != 0 || length < PieceBytes)
            return result;
        if (nb_is_canceled(ticket))
            return concord::stubs::ResultCanceled;
        offset += length;
    }
}

} // namespace

CONCORD_EXPORT ConcordResult trpc_blocking_DL_writeFile(ConcordSessionHandle* session,
                                                        const char* localPath,
                                                        ConcordNBTicket* ticket)
{
    if (localPath == nullptr)
        return cbasic::ResultBadParam;
    try {
        return WriteFile(session, localPath, ticket);
    } catch (const std::bad_alloc&) {
        return cbasic::ResultGeneralFailure;
    }
}
