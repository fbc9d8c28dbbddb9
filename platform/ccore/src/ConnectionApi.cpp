// Exported connection, packager and event functions.
#include <ccore/ccore.h>

#include "Transports.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

using ccore::Transports;

namespace {

// Connection events are asked for with these control operations; the request is "%n" (code).
constexpr const char* SetInterestOperation = "trpc_set_interest";
constexpr const char* UnsetInterestOperation = "trpc_unset_interest";
// Code of the server's status events (docs/rpc-wire.md).
constexpr int32_t ServerStatusEvent = 1;
constexpr int32_t DefaultStandardPort = 8021;
// The TLS port lies 10000 above the standard port and must be a port too.
constexpr long HighestStandardPort = 65535 - 10000;

// Formats the event code into a request buffer, sends it as an ordinary call on the transport and
// returns that call's status. A negative length from the formatting is itself the error code and
// goes back unsent.
int32_t SendInterest(int32_t transport, const char* operation, int32_t eventCode)
{
    char* request = nullptr;
    const int32_t length = trpc_client_trpc_sprintf(0, 0, nullptr, &request, "%n", eventCode);
    if (length < 0)
        return length;
    char* reply = nullptr;
    // Only the status matters to the callers; the reply is taken just so that its buffer can be
    // released along with the request.
    const int32_t status = trpc_call(transport, operation, request, length, 0, &reply, 0, 0, 0,
                                     0, 0, 0, nullptr, nullptr, concord_core_pass_phrase());
    concord_core_free(request);
    concord_core_free(reply);
    return status;
}

} // namespace

extern "C" {

CCORE_API int32_t concord_trpc_io_initialize(const char* host, int32_t port, int32_t* level,
                                             int32_t timeoutSeconds, int32_t, int32_t sslMode)
{
    if (host == nullptr || *host == '\0')
        return -2;
    if (port <= 0 || port > 65535)
        return -9;
    // A null level asks for -1, and the agreed level then goes unreported.
    int32_t agreed = level != nullptr ? *level : -1;
    std::shared_ptr<ccore::Connection> connection;
    const int32_t status = ccore::Connection::Open(host, port, agreed, timeoutSeconds,
                                                   /*useTls=*/sslMode != 0, connection);
    if (status != 0) {
        // Modes 1 and 2 both connect with TLS; 2 only adds this trace. No plain attempt is made
        // here: that takes another call with mode 0.
        if (sslMode == 2)
            concord_trace("TLS connection to %s:%d failed (%d); plain TCP may follow\n", host,
                          port, status);
        return status;
    }
    // Written only on success, so a failed connect leaves the caller's requested level as it was.
    if (level != nullptr)
        *level = agreed;
    return Transports().Add(std::move(connection));
}

CCORE_API int32_t concord_trpc_io_disconnect(int32_t transport)
{
    // Taking the connection out of the table first means a second disconnect of the same number
    // finds nothing and gets -1. The local pointer keeps the object alive while Close() ends its
    // threads.
    auto connection = Transports().Remove(transport);
    if (connection == nullptr)
        return -1;
    connection->Close();
    return 0;
}

// Read at every use, so a test can point connects at the server it started.
CCORE_API int32_t concord_core_standard_port(void)
{
    const char* configured = std::getenv("CONCORD_PORT");
    if (configured == nullptr || *configured == '\0')
        return DefaultStandardPort;
    char* end = nullptr;
    const long port = std::strtol(configured, &end, 10);
    // The whole text must be a number in range: "9000" gives 9000, while "9000x" stops at the x
    // and gives 8021. 55535 is the highest accepted, since its TLS port is 65535; "60000" falls
    // back to 8021.
    return *end == '\0' && port >= 1 && port <= HighestStandardPort ? static_cast<int32_t>(port)
                                                                     : DefaultStandardPort;
}

// Lends the extension's mutex to the connection as its loss signal. Only a null handle fails: an
// unknown transport or a null extension still returns 0, with no signal set.
CCORE_API int32_t concord_init_packager(ConcordServerHandle* handle, cshx* extension)
{
    if (handle == nullptr)
        return -1;
    auto connection = Transports().Find(handle->transport);
    if (connection != nullptr && extension != nullptr)
        connection->SetLossSignal(extension->reconnectMutex);
    return 0;
}

// Detaches the loss signal, so it must run before the extension's mutex goes away.
CCORE_API int32_t concord_uninit_packager(ConcordServerHandle* handle, int32_t, int32_t)
{
    if (handle == nullptr)
        return -1;
    auto connection = Transports().Find(handle->transport);
    if (connection != nullptr)
        connection->SetLossSignal(nullptr);
    return 0;
}

// The result points into the connection object itself, so it must not be used after the transport
// is disconnected.
CCORE_API ConcordFishState* concord_get_fish_state_out(int32_t transport)
{
    auto connection = Transports().Find(transport);
    return connection == nullptr ? nullptr : &connection->outgoing;
}

CCORE_API ConcordFishState* concord_get_fish_state_in(int32_t transport)
{
    auto connection = Transports().Find(transport);
    return connection == nullptr ? nullptr : &connection->incoming;
}

CCORE_API int32_t concord_is_pipe(ConcordServerHandle*) { return 0; }

// Sends the request directly instead of through AddInterest(), so it is not among the
// subscriptions the connection counts.
CCORE_API int32_t concord_get_server_status_event(ConcordServerHandle* handle)
{
    if (handle == nullptr)
        return -12;
    return SendInterest(handle->transport, SetInterestOperation, ServerStatusEvent);
}

// An unknown transport gives 0, just as a closed connection does.
CCORE_API int32_t check_monitor_host_status(int32_t transport)
{
    auto connection = Transports().Find(transport);
    return connection != nullptr && connection->IsOpen() ? 1 : 0;
}

CCORE_API int32_t con_set_interest(ConcordServerHandle*, int32_t transport, int32_t eventCode,
                                   int32_t, int32_t, int32_t)
{
    // Captures this call's parameters by reference, so it may run only before this function
    // returns.
    auto send = [&] { return SendInterest(transport, SetInterestOperation, eventCode); };
    auto connection = Transports().Find(transport);
    return connection != nullptr ? connection->AddInterest(eventCode, send) : send();
}

// With two subscriptions to event 5, the first withdrawal only lowers the count and the second
// asks the server.
CCORE_API int32_t con_unset_interest(ConcordServerHandle*, int32_t transport, int32_t eventCode,
                                     int32_t, int32_t, int32_t)
{
    auto send = [&] { return SendInterest(transport, UnsetInterestOperation, eventCode); };
    auto connection = Transports().Find(transport);
    return connection != nullptr ? connection->RemoveInterest(eventCode, send) : send();
}

CCORE_API int32_t con_add_callback(int32_t transport, ConcordEventCallback callback,
                                   void* context)
{
    auto connection = Transports().Find(transport);
    if (connection == nullptr || callback == nullptr)
        return -1;
    connection->AddCallback(callback, context);
    return 0;
}

// The callback and its context together identify a registration, so pass the same pair as was
// added.
CCORE_API int32_t con_delete_callback(int32_t transport, ConcordEventCallback callback,
                                      void* context)
{
    auto connection = Transports().Find(transport);
    if (connection == nullptr)
        return -1;
    return connection->DeleteCallback(callback, context) ? 0 : -1;
}

// The result is a yes or no, so a null handle gives 0 here, not a negative code. It is 1 when the
// server's process id equals this process's own.
CCORE_API int32_t init_he_is_me(ConcordServerHandle* handle)
{
    if (handle == nullptr)
        return 0;
    auto connection = Transports().Find(handle->transport);
    return connection != nullptr && connection->ServerProcessId() == ::getpid() ? 1 : 0;
}

} // extern "C"
