// The blocking half of INIT_connect_auto: a connect made with the arguments as given. The flag
// byte after the automatic-reconnection switch is taken and not used.
#include "c10.h"

#include "virtual_init.h"

CONCORD_EXPORT ConcordResult trpc_blocking_INIT_connect_auto(
    const char* host, const char* user, const char* password, const char* applicationName,
    const char* applicationKey, const char* mode, int32_t port, int32_t level, int32_t timeout,
    int32_t tryCount, bool autoReconnect, bool, ConcordServerHandle** handle,
    ConcordNBTicket* ticket)
{
    return cbasic::init_connect(cbasic::MakeConnectRequest(host, user, password, applicationName,
                                                           applicationKey, mode, port, level,
                                                           timeout, /*utf8=*/false),
                                tryCount, autoReconnect, nullptr, handle, ticket);
}
