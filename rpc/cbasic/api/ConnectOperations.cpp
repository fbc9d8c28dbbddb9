// Blocking halves of the INIT interface's connects and disconnects, over the engine in
// virtual_init.cpp.
#include "cbasic.h"

#include "virtual_init.h"

using cbasic::ConnectRequest;

namespace {

// The connects on a caller's record: one try, no auto-reconnect.
ConcordResult ConnectRecord(const ConnectRequest& request, ConcordServerHandle* record,
                            ConcordNBTicket* ticket)
{
    // The record is the caller's, so it is passed directly and there is no handle address to fill.
    // The operations that take a ConcordServerHandle** do the reverse: null record, and the
    // address where the handle is delivered.
    return cbasic::init_connect(request, /*tryCount=*/1, /*autoReconnect=*/false, record,
                                /*handleAddress=*/nullptr, ticket);
}

} // namespace

// Delivers the connection through handle instead of filling a record of the caller's. Try count
// and auto-reconnect come from the caller here, while the record-based connects fix them at 1 and
// false.
CONCORD_EXPORT ConcordResult trpc_blocking_INIT_connect(
    const char* host, const char* user, const char* password, const char* applicationName,
    const char* applicationKey, const char* mode, int32_t port, int32_t level, int32_t timeout,
    int32_t tryCount, bool autoReconnect, ConcordServerHandle** handle, ConcordNBTicket* ticket)
{
    return cbasic::init_connect(cbasic::MakeConnectRequest(host, user, password, applicationName,
                                                           applicationKey, mode, port, level,
                                                           timeout, /*utf8=*/false),
                                tryCount, autoReconnect, nullptr, handle, ticket);
}

// Differs from trpc_blocking_INIT_connect only in the utf8 mark on the request. A change to one
// usually belongs in the other as well.
CONCORD_EXPORT ConcordResult trpc_blocking_INIT_connectUTF8(
    const char* host, const char* user, const char* password, const char* applicationName,
    const char* applicationKey, const char* mode, int32_t port, int32_t level, int32_t timeout,
    int32_t tryCount, bool autoReconnect, ConcordServerHandle** handle, ConcordNBTicket* ticket)
{
    return cbasic::init_connect(cbasic::MakeConnectRequest(host, user, password, applicationName,
                                                           applicationKey, mode, port, level,
                                                           timeout, /*utf8=*/true),
                                tryCount, autoReconnect, nullptr, handle, ticket);
}

// The short form for a caller's record. It has no parameters for mode, port, level and time-out,
// so it passes null and three times -1 to the longer form.
CONCORD_EXPORT ConcordResult trpc_blocking_INIT_connectToServer(const char* host, const char* user,
                                                                const char* password,
                                                                ConcordServerHandle* record,
                                                                ConcordNBTicket* ticket)
{
    // Calls the other blocking half directly, which keeps the whole connect on the current thread
    // and ticket instead of starting a second operation.
    return trpc_blocking_INIT_connectToNonStandardServer(host, user, password, nullptr, -1, -1, -1,
                                                         record, ticket);
}

// Connects without an application name or key, both passed as null.
// trpc_blocking_INIT_connectNonStdWithKey is the same connect with them.
CONCORD_EXPORT ConcordResult trpc_blocking_INIT_connectToNonStandardServer(
    const char* host, const char* user, const char* password, const char* mode, int32_t port,
    int32_t level, int32_t timeout, ConcordServerHandle* record, ConcordNBTicket* ticket)
{
    return ConnectRecord(cbasic::MakeConnectRequest(host, user, password, nullptr, nullptr, mode,
                                                    port, level, timeout, false),
                         record, ticket);
}

// Keeps the application name and key but, like trpc_blocking_INIT_connectToServer, fills in null
// and -1 for what its signature lacks.
CONCORD_EXPORT ConcordResult trpc_blocking_INIT_connectWithKey(
    const char* host, const char* user, const char* password, const char* applicationName,
    const char* applicationKey, ConcordServerHandle* record, ConcordNBTicket* ticket)
{
    return trpc_blocking_INIT_connectNonStdWithKey(
        host, user, password, applicationName, applicationKey, nullptr, -1, -1, -1, record, ticket);
}

// The fullest of the record-based connects: everything a request holds comes from the caller
// except the utf8 mark, which is false.
CONCORD_EXPORT ConcordResult trpc_blocking_INIT_connectNonStdWithKey(
    const char* host, const char* user, const char* password, const char* applicationName,
    const char* applicationKey, const char* mode, int32_t port, int32_t level, int32_t timeout,
    ConcordServerHandle* record, ConcordNBTicket* ticket)
{
    return ConnectRecord(cbasic::MakeConnectRequest(host, user, password, applicationName,
                                                    applicationKey, mode, port, level, timeout,
                                                    false),
                         record, ticket);
}

// The record stays the caller's.
CONCORD_EXPORT ConcordResult trpc_blocking_INIT_disconnectFromServer(ConcordServerHandle* handle,
                                                                     ConcordNBTicket* ticket)
{
    // The address passed is that of the parameter, so whatever the engine does to the pointer
    // stays in this call and the caller's own pointer keeps its value.
    return cbasic::init_disconnect_ex(&handle, ticket, /*wait=*/true);
}

// Releases the record too, unless an auto-reconnect connect did (it made the record).
CONCORD_EXPORT ConcordResult trpc_blocking_INIT_disconnect(ConcordServerHandle* handle,
                                                           ConcordNBTicket* ticket)
{
    // The engine may clear the pointer it is given. The copy takes that change, while handle keeps
    // the address that may still have to be freed.
    ConcordServerHandle* copy = handle;
    const ConcordResult result = cbasic::init_disconnect_ex(&copy, ticket, /*wait=*/true);
    // A copy that is still set after success means the record still exists and is freed here; a
    // null copy means it is already gone, and freeing it again would corrupt the heap. After a
    // failed disconnect the record is kept, so the caller can still use the handle.
    if (result == 0 && copy != nullptr)
        concord_core_free(handle);
    return result;
}
