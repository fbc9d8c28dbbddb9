// The blocking half of DL_writeFile: the local file travels to the download session in pieces
// of DL_write.
#include "c10.h"

#include "LocalFiles.h"
#include "ResultCodes.h"

#include <concord/StubSupport.h>

#include <fcntl.h>
#include <new>
#include <vector>

namespace {

using namespace c10files;

// The first piece starts the server's file, also for an empty local file.
ConcordResult WriteFile(ConcordSessionHandle* session, const char* localPath,
                        ConcordNBTicket* ticket)
{
    const FileDescriptor file(::open(localPath, O_RDONLY | O_CLOEXEC));
    if (!file.IsOpen())
        return ResultCannotAccessLocalPath;
    std::vector<uint8_t> piece(PieceBytes);
    int64_t offset = 0;
    for (;;) {
        const ssize_t length = ReadPiece(file.Get(), piece.data(), piece.size());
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
