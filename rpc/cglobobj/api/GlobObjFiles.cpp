// The blocking halves of GLOBOBJ_GetFile and GLOBOBJ_PutFile: a file moves between a local
// directory and the server's transfer directory through a file-transfer session of c10's, opened
// and closed within the one call.
#include "globobj_stubs.h"

#include "FullPath.h"
#include "ft_stubs.h"

#include <concord/StubSupport.h>

namespace {

// The server's transfer directory; only read.
const char* const serverTmpDir = "/concord_user";

using Transfer = ConcordResult (*)(ConcordSessionHandle* transferSession, const char* localPath,
                                   const char* serverPath);

ConcordResult Fetch(ConcordSessionHandle* transferSession, const char* localPath,
                    const char* serverPath)
{
    return FT_getFile(transferSession, serverPath, localPath, nullptr);
}

ConcordResult Send(ConcordSessionHandle* transferSession, const char* localPath,
                   const char* serverPath)
{
    return FT_putFile(transferSession, localPath, serverPath, nullptr);
}

// Both paths are joined before c10 is asked anything: a missing argument or a path beyond its
// buffer is -1. The close's result is not reported.
ConcordResult Move(ConcordSessionHandle* session, const char* localDirectory, const char* fileName,
                   Transfer transfer)
{
    char localPath[cglobobj::PathBufferBytes];
    char serverPath[cglobobj::PathBufferBytes];
    if (cglobobj::getFullPath(localDirectory, fileName, localPath) == nullptr ||
        cglobobj::getFullPath(serverTmpDir, fileName, serverPath) == nullptr)
        return concord::stubs::ResultBadParam;
    ConcordSessionHandle transferSession{};
    const ConcordResult opened = FT_openSession(session->server, &transferSession, nullptr);
    if (opened != 0)
        return opened;
    const ConcordResult result = transfer(&transferSession, localPath, serverPath);
    (void)FT_closeSession(&transferSession, nullptr);
    return result;
}

} // namespace

// A fetched file is removed from the transfer directory; the removal's result is not reported.
CONCORD_EXPORT ConcordResult trpc_blocking_GLOBOBJ_GetFile(ConcordSessionHandle* session,
                                                           const char* localDirectory,
                                                           const char* fileName, ConcordNBTicket*)
{
    const ConcordResult result = Move(session, localDirectory, fileName, Fetch);
    if (result == 0)
        (void)GLOBOBJ_RemoveZip(session, fileName, nullptr);
    return result;
}

CONCORD_EXPORT ConcordResult trpc_blocking_GLOBOBJ_PutFile(ConcordSessionHandle* session,
                                                           const char* localDirectory,
                                                           const char* fileName, ConcordNBTicket*)
{
    return Move(session, localDirectory, fileName, Send);
}
