// The blocking half of the plain open-session operation: the physical set sends the handle's own
// credentials, on a local ticket of its own inside the caller's ticket thread.
#include "cclick.h"

#include <concord/StubSupport.h>

CONCORD_EXPORT ConcordResult trpc_blocking_CLICK_openSession(ConcordServerHandle* handle,
                                                             ConcordSessionHandle* session,
                                                             ConcordNBTicket*)
{
    if (handle == nullptr)
        return concord::stubs::ResultInvalidHandle;
    return trpc_physical_CLICK_openSession(handle, handle->user, handle->password, session,
                                           nullptr);
}
