// The blocking half of INIT_monitorServer: its ticket ends with the watch's result. A library
// whose monitor ends otherwise compiles its own body in place of this file.
#include "cbasic.h"

#include "virtual_init.h"

CONCORD_EXPORT ConcordResult trpc_blocking_INIT_monitorServer(ConcordServerHandle* handle,
                                                              int32_t pollSeconds,
                                                              int32_t pingTimeoutSeconds,
                                                              ConcordNBTicket* ticket)
{
    return cbasic::WatchServer(handle, pollSeconds, pingTimeoutSeconds, ticket);
}
