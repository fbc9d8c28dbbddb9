#pragma once
// The blocking half of an open-session operation that sends the handle's own user name and
// password over its physical set.

#include <ccore/ccore.h>
#include <concord/SharedFields.h>

namespace concord::stubs {

// The physical set runs on a local ticket of its own (no ticket is passed down); -12 without a
// handle. The session record goes on as given.
template <typename PhysicalOpen>
ConcordResult OpenWithHandleCredentials(PhysicalOpen open, ConcordServerHandle* handle,
                                        ConcordSessionHandle* session)
{
    constexpr ConcordResult InvalidHandle = -12;
    if (handle == nullptr)
        return InvalidHandle;
    return open(handle, concord::LoadField(handle->user), concord::LoadField(handle->password),
                session, nullptr);
}

} // namespace concord::stubs
