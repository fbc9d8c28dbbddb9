// The hand-written blocking half of SCAN_openSession: the remote set under the physical prefix,
// with the credentials the handle keeps, on a local ticket of its own.
#include "scan_stubs.h"

#include <concord/SharedFields.h>

CONCORD_EXPORT ConcordResult trpc_blocking_SCAN_openSession(ConcordServerHandle* handle,
                                                            ConcordSessionHandle* session,
                                                            ConcordNBTicket*)
{
    constexpr ConcordResult InvalidHandle = -12;
    if (handle == nullptr || session == nullptr)
        return InvalidHandle;
    return trpc_physical_SCAN_openSession(handle, concord::LoadField(handle->user),
                                          concord::LoadField(handle->password), session, nullptr);
}
