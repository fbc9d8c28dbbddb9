// The blocking half of the plain open: the physical set sends the handle's own credentials, on
// a local ticket of its own inside the caller's ticket thread.
#include "cpreview.h"

#include <concord/SharedFields.h>
#include <concord/StubSupport.h>

CONCORD_EXPORT ConcordResult trpc_blocking_PREVIEW_openSession(ConcordServerHandle* handle,
                                                               const char* text,
                                                               ConcordSessionHandle* session,
                                                               ConcordNBTicket*)
{
    if (handle == nullptr)
        return concord::stubs::ResultInvalidHandle;
    // Without the caller's record the server is still asked; the id it gives is dropped.
    ConcordSessionHandle unkept{};
    return trpc_physical_PREVIEW_openSession(handle, concord::LoadField(handle->user),
                                             concord::LoadField(handle->password), text,
                                             session != nullptr ? session : &unkept, nullptr);
}
