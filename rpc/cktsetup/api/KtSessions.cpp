// The blocking halves of the plain open-session operations: the physical sets send the handle's
// own credentials, on a local ticket of their own inside the caller's ticket thread.
#include "cktsetup.h"

#include <concord/SharedFields.h>
#include <concord/StubSupport.h>

CONCORD_EXPORT ConcordResult trpc_blocking_KT_openSession(ConcordServerHandle* handle,
                                                          ConcordSessionHandle* session,
                                                          ConcordNBTicket*)
{
    if (handle == nullptr || session == nullptr)
        return concord::stubs::ResultInvalidHandle;
    return trpc_physical_KT_openSession(handle, concord::LoadField(handle->user),
                                        concord::LoadField(handle->password), session, nullptr);
}

CONCORD_EXPORT ConcordResult trpc_blocking_KT_openSessionOnDevice(ConcordServerHandle* handle,
                                                                  const char* device,
                                                                  ConcordSessionHandle* session,
                                                                  ConcordNBTicket*)
{
    if (handle == nullptr || session == nullptr)
        return concord::stubs::ResultInvalidHandle;
    return trpc_physical_KT_openSessionOnDevice(handle, device, concord::LoadField(handle->user),
                                                concord::LoadField(handle->password), session,
                                                nullptr);
}
