// The blocking half of the plain open-session operation: the physical set sends the handle's own
// credentials, on a local ticket of its own inside the caller's ticket thread; a null session
// record still opens the server's session.
#include "cipsec.h"

#include <concord/CredentialOpen.h>

CONCORD_EXPORT ConcordResult trpc_blocking_IPSEC_openSession(ConcordServerHandle* handle,
                                                             ConcordSessionHandle* session,
                                                             ConcordNBTicket*)
{
    return concord::stubs::OpenWithHandleCredentials(trpc_physical_IPSEC_openSession, handle,
                                                     session);
}
