// The blocking halves of FT_getFile and FT_putFile: a file travels in pieces of FT_read and
// FT_write on the session's connection.
#include "c10.h"

#include "LocalFiles.h"
#include "ResultCodes.h"

#include <concord/StubSupport.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace c10files;

// The bytes of a download go to a new owner-only file beside the local path, which takes the
// local path's place only once the whole file has arrived; a transfer that fails or is cancelled
// removes it and leaves the local path as it was. A symbolic link at the local path is refused,
// never followed or replaced.
class ReplacementFile
{
public:
    explicit ReplacementFile(const char* localPath)
        : m_localPath(localPath), m_path(m_localPath + ".XXXXXX"), m_file(Create(localPath, m_path))
    {}
    ~ReplacementFile()
    {
        if (m_file.IsOpen() && !m_isCommitted)
            ::unlink(m_path.c_str());
    }
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    bool IsOpen() const { return m_file.IsOpen(); }
    int Get() const { return m_file.Get(); }

    // Puts the complete file in the local path's place; false (and the local path as it was)
    // when the rename fails.
    bool Commit()
    {
        m_isCommitted = ::rename(m_path.c_str(), m_localPath.c_str()) == 0;
        return m_isCommitted;
    }

private:
    // mkostemp opens with O_CREAT | O_EXCL and mode 0600: a name someone else made, a link
    // among them, is never opened.
    static int Create(const char* localPath, std::string& path)
    {
        struct stat status
        {
        };
        if (::lstat(localPath, &status) == 0 && S_ISLNK(status.st_mode))
            return -1;
        return ::mkostemp(path.data(), O_CLOEXEC);
    }

    const std::string m_localPath;
    std::string m_path; // the template until Create() fills it in
    const FileDescriptor m_file;
    bool m_isCommitted = false;
};

bool WriteAll(int fd, const uint8_t* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// One FT_read of a piece on a ticket of its own, so the next piece travels while this one is
// written. A read still running when the object goes is cancelled and waited for.
class PieceRead
{
public:
    PieceRead() : m_bytes(new uint8_t[PieceBytes]) {}
    ~PieceRead()
    {
        if (m_running) {
            NB_cancel(&m_ticket);
            Finish();
        }
    }
    PieceRead(const PieceRead&) = delete;
    PieceRead& operator=(const PieceRead&) = delete;

    void Start(ConcordSessionHandle* session, const char* serverPath, int64_t offset)
    {
        m_offset = offset;
        m_byteCount = PieceBytes;
        m_ticket = ConcordNBTicket{};
        m_result = FT_read(session, serverPath, m_bytes.get(), offset, &m_byteCount, &m_ticket);
        m_running = m_result == 0;
    }

    // The read's result; its bytes are then Bytes() and ByteCount().
    ConcordResult Finish()
    {
        if (!m_running)
            return m_result;
        m_running = false;
        NB_block(&m_ticket);
        NB_checkTicket(&m_ticket, nullptr, nullptr, &m_result);
        NB_destroy(&m_ticket);
        return m_result;
    }

    const uint8_t* Bytes() const { return m_bytes.get(); }
    int32_t ByteCount() const { return m_byteCount; }
    int64_t Offset() const { return m_offset; }

private:
    // Left uninitialised: only the bytes a read returns are touched, so a small file costs no
    // pages beyond its own (a ticket thread's allocations come back unmapped each time).
    std::unique_ptr<uint8_t[]> m_bytes;
    ConcordNBTicket m_ticket{};
    int64_t m_offset = 0;
    int32_t m_byteCount = 0;
    ConcordResult m_result = 0;
    bool m_running = false;
};

// Two reads are in flight: while one piece is written, the server reads the next. The read
// sent after a piece starts where a full piece would end; after a shorter piece (the file's end,
// or a server that answers less) it is dropped and sent again from where the piece ended. The
// first piece arrives before any local file is made; the local path changes only when the whole
// file has arrived.
ConcordResult GetFile(ConcordSessionHandle* session, const char* serverPath, const char* localPath,
                      ConcordNBTicket* ticket)
{
    PieceRead pieces[2];
    pieces[0].Start(session, serverPath, 0);
    pieces[1].Start(session, serverPath, PieceBytes);
    ConcordResult result = pieces[0].Finish();
    if (result != 0)
        return result;
    ReplacementFile file(localPath);
    if (!file.IsOpen())
        return ResultCannotAccessLocalPath;
    for (std::size_t current = 0;; current ^= 1) {
        PieceRead& piece = pieces[current];
        PieceRead& next = pieces[current ^ 1];
        const int32_t length = piece.ByteCount();
        if (length == 0)
            return file.Commit() ? 0 : ResultCannotAccessLocalPath;
        if (!WriteAll(file.Get(), piece.Bytes(), static_cast<std::size_t>(length)))
            return ResultCannotAccessLocalPath;
        if (nb_is_canceled(ticket))
            return concord::stubs::ResultCanceled;
        const int64_t end = piece.Offset() + length;
        if (next.Offset() != end) {
            next.Finish();
            next.Start(session, serverPath, end);
        }
        piece.Start(session, serverPath, end + PieceBytes);
        result = next.Finish();
        if (result != 0)
            return result;
    }
}

// The first piece makes the server's file anew, also for an empty local file.
ConcordResult PutFile(ConcordSessionHandle* session, const char* localPath, const char* serverPath,
                      ConcordNBTicket* ticket)
{
    const FileDescriptor file(::open(localPath, O_RDONLY | O_CLOEXEC));
    if (!file.IsOpen())
        return ResultCannotAccessLocalPath;
    // Left uninitialised, as a download's pieces are: only the bytes read are touched.
    const std::unique_ptr<uint8_t[]> piece(new uint8_t[PieceBytes]);
    int64_t offset = 0;
    for (;;) {
        const ssize_t length =
            ReadPiece(file.Get(), piece.get(), static_cast<std::size_t>(PieceBytes));
        if (length < 0)
            return ResultCannotAccessLocalPath;
        const ConcordResult result = trpc_blocking_FT_write(
            session, serverPath, piece.get(), static_cast<int32_t>(length), offset, ticket);
        if (result != 0 || length < PieceBytes)
            return result;
        if (nb_is_canceled(ticket))
            return concord::stubs::ResultCanceled;
        offset += length;
    }
}

} // namespace

CONCORD_EXPORT ConcordResult trpc_blocking_FT_getFile(ConcordSessionHandle* session,
                                                      const char* serverPath, const char* localPath,
                                                      ConcordNBTicket* ticket)
{
    if (serverPath == nullptr || localPath == nullptr)
        return cbasic::ResultBadParam;
    try {
        return GetFile(session, serverPath, localPath, ticket);
    } catch (const std::bad_alloc&) {
        return cbasic::ResultGeneralFailure;
    }
}

CONCORD_EXPORT ConcordResult trpc_blocking_FT_putFile(ConcordSessionHandle* session,
                                                      const char* localPath, const char* serverPath,
                                                      ConcordNBTicket* ticket)
{
    if (serverPath == nullptr || localPath == nullptr)
        return cbasic::ResultBadParam;
    try {
        return PutFile(session, localPath, serverPath, ticket);
    } catch (const std::bad_alloc&) {
        return cbasic::ResultGeneralFailure;
    }
}
