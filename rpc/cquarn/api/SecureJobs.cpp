// The public sets of the secure-print operations that take the id through a pointer: each
// blocking half reads the id on the ticket's thread and calls the remote set, which sends it by
// value on a local ticket of its own; the caller's ticket is not passed on, so a cancel shows
// once the remote call has returned.
#include "cquarn.h"

namespace {

constexpr ConcordResult ResultBadParam = -1;

} // namespace

CONCORD_EXPORT ConcordResult trpc_blocking_QUARNM_addSecurePrintPassword(
    ConcordServerHandle* handle, const int32_t* idRef, const char* password, ConcordNBTicket*)
{
    if (idRef == nullptr)
        return ResultBadParam;
    return trpc_physical_QUARNM_addSecurePrintPassword(handle, *idRef, password, nullptr);
}

CONCORD_EXPORT ConcordResult trpc_blocking_QUARNM_getNumPasswordSecuredJobs(
    ConcordServerHandle* handle, const int32_t* idRef, int32_t* count, ConcordNBTicket*)
{
    if (idRef == nullptr)
        return ResultBadParam;
    return trpc_physical_QUARNM_getNumPasswordSecuredJobs(handle, *idRef, count, nullptr);
}

CONCORD_EXPORT ConcordResult trpc_blocking_QUARNM_getPasswordSecuredJobList(
    ConcordServerHandle* handle, const int32_t* idRef, int32_t first, int32_t second, char** list,
    int32_t* count, ConcordNBTicket*)
{
    if (idRef == nullptr)
        return ResultBadParam;
    return trpc_physical_QUARNM_getPasswordSecuredJobList(handle, *idRef, first, second, list,
                                                          count, nullptr);
}

CONCORD_EXPORT ConcordResult trpc_blocking_QUARNM_preserveDocumentUserInfo(
    ConcordServerHandle* handle, const int32_t* idRef, int32_t setting, ConcordNBTicket*)
{
    if (idRef == nullptr)
        return ResultBadParam;
    return trpc_physical_QUARNM_preserveDocumentUserInfo(handle, *idRef, setting, nullptr);
}
