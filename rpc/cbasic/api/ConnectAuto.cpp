// The blocking half of INIT_connect_auto: cbasic does not offer it. A library that does compiles
// its own body in place of this file.
#include "cbasic.h"

#include <concord/StubSupport.h>

CONCORD_EXPORT ConcordResult trpc_blocking_INIT_connect_auto(const char*, const char*, const char*,
                                                             const char*, const char*, const char*,
                                                             int32_t, int32_t, int32_t, int32_t,
                                                             bool, bool, ConcordServerHandle**,
                                                             ConcordNBTicket*)
{
    return concord::stubs::ResultNotAvailable;
}
