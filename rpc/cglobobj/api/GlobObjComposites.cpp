// The archive and restore composites: the library's own public operations, one after another,
// each on a local ticket of its own.
#include "globobj_stubs.h"

#include <concord/StubSupport.h>

#include <cstring>

namespace {

// A name the server gave that stays inside the local directory once joined to it.
bool IsPlainFileName(const char* name)
{
    return name != nullptr && std::strchr(name, '/') == nullptr && std::strcmp(name, ".") != 0 &&
           std::strcmp(name, "..") != 0;
}

} // namespace

// The zip file lands in the local directory under the name the server gave it; a name that
// would leave that directory fetches nothing (-1). The name is released in every case.
CONCORD_EXPORT ConcordResult trpc_blocking_GLOBOBJ_ArchiveElement(ConcordSessionHandle* session,
                                                                  const GlobObjPath* path,
                                                                  const char* localDirectory,
                                                                  ConcordNBTicket*)
{
    char* zipName = nullptr;
    ConcordResult result = GLOBOBJ_ZipElement(session, path, &zipName, nullptr);
    if (result == 0)
        result = IsPlainFileName(zipName)
                     ? GLOBOBJ_GetFile(session, localDirectory, zipName, nullptr)
                     : concord::stubs::ResultBadParam;
    concord_core_free(zipName);
    return result;
}

CONCORD_EXPORT ConcordResult trpc_blocking_GLOBOBJ_RestoreElement(ConcordSessionHandle* session,
                                                                  const char* localDirectory,
                                                                  const char* zipName,
                                                                  ConcordNBTicket*)
{
    const ConcordResult result = GLOBOBJ_PutFile(session, localDirectory, zipName, nullptr);
    if (result != 0)
        return result;
    return GLOBOBJ_UnzipElement(session, zipName, nullptr);
}
