// The blocking half of INIT_monitorServer: c10's monitor hands the callbacks registered on its
// ticket (NB_registerCallback) the server's host name in place of their user data, whatever
// ended the watch (the server stopped answering, or the ticket was cancelled).
#include "c10.h"

#include "virtual_init.h"

CONCORD_EXPORT ConcordResult trpc_blocking_INIT_monitorServer(ConcordServerHandle* handle,
                                                              int32_t pollSeconds,
                                                              int32_t pingTimeoutSeconds,
                                                              ConcordNBTicket* ticket)
{
    const ConcordResult result =
        cbasic::WatchServer(handle, pollSeconds, pingTimeoutSeconds, ticket);
    if (ticket != nullptr && handle->host != nullptr)
        nb_set_callback_text(ticket, handle->host);
    return result;
}
