// The preflight operations hand their calls to c10's job-management service; the session is
// one of that service. The c10 call runs without the caller's ticket, so a cancel shows once it
// has returned.
#include "cquarn.h"

#include "c10.h"

CONCORD_EXPORT ConcordResult trpc_blocking_QUARNM_getPreflightResultFile(
    ConcordSessionHandle* session, bool flag, const char* name, char** resultFile, ConcordNBTicket*)
{
    return trpc_physical_JOBM_getPreflightResultFile(session, static_cast<int32_t>(flag), name,
                                                     resultFile, nullptr);
}

CONCORD_EXPORT ConcordResult trpc_blocking_QUARNM_performPreflightAction(
    ConcordSessionHandle* session, const char* name, int32_t action, ConcordNBTicket*)
{
    return trpc_physical_JOBM_performPreflightAction(session, name, action, nullptr);
}
