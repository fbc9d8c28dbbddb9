// Blocking halves of the INIT interface's services on an open connection: time-outs, server
// readiness and monitoring, handle validity, transport options and the connection's version.
#include "cbasic.h"

#include "ConnectionRecords.h"
#include "ResultCodes.h"
#include "virtual_init.h"

#include <concord/SharedFields.h>
#include <concord/StubSupport.h>

#include <cstring>
#include <optional>

using concord::LoadField;
using concord::StoreField;
using concord::stubs::ResultCanceled;
using concord::stubs::ResultInvalidHandle;
using concord::stubs::ResultNotAvailable;
using concord::stubs::ResultOk;
using namespace cbasic;

namespace {

// Answers of the server's control operations.
constexpr int32_t AnswerServicesReady = -7246;
constexpr int32_t AnswerServicesNotReady = -7245;
// The two answers to trpc_dedicated_thread that trpc_blocking_INIT_useDedicatedThread tells apart.
constexpr int32_t AnswerDedicatedThreadGranted = -7248;
constexpr int32_t AnswerDedicatedThreadRefused = -7249;

// WatchServer uses this and the next value when its caller passes less than 1.
constexpr int32_t DefaultPollSeconds = 24;
constexpr int32_t DefaultPingTimeoutSeconds = 96;
// Pause between two questions to a server that is connected but not yet ready.
constexpr int32_t ReadyRetryMs = 1000;
// Pause between two looks at the handle's address when no connect ticket is there to wait on.
constexpr int32_t AddressRetryMs = 2000;
// A wait for readiness without a time-out on its handle gives up after this long (-102).
constexpr int64_t DefaultReadyWaitSeconds = 600;

// What a readiness question needs of a connection, read under the records' lock.
struct ServerLink
{
    ConcordServerHandle* handle = nullptr; // identifies the connection to the code mapping only
    int32_t transport = -1;
    int32_t level = -1;
    int32_t timeout = 0;
};

// Takes copies of the fields, so the question can be put to the server after the records' lock has
// been given up.
ServerLink ServerLinkOf(ConcordServerHandle* handle)
{
    return ServerLink{handle, LoadField(handle->transport), LoadField(handle->protocolLevel),
                      concord::LoadTimeout(handle)};
}

// Sends a control operation over the handle's own transport, with its protocol level and its
// time-out.
int32_t Control(const ConcordServerHandle* handle, const char* operation,
                ConcordNBTicket* ticket)
{
    return CallControl(LoadField(handle->transport), operation, nullptr, 0,
                       LoadField(handle->protocolLevel), concord::LoadTimeout(handle), ticket);
}

// Asks once. The answer -7246 gives ok and -7245 gives busy; any other answer goes through the
// general mapping, which needs the handle. No ticket is passed, so the question is not tied to
// that of the calling operation.
ConcordResult AskServerReady(const ServerLink& connection)
{
    const int32_t answer = CallControl(connection.transport, "are_all_services_ready", nullptr, 0,
                                       connection.level, connection.timeout, nullptr);
    if (answer == AnswerServicesReady)
        return ResultOk;
    if (answer == AnswerServicesNotReady)
        return ResultBusy;
    return concord_client_trpc_map_return_codes(answer, connection.handle, "INIT_serverIsReady");
}

// The connection at the address, when it is a valid record connected to its server. The
// record may be filled, reset or released by a connect on another thread, so it is read under
// the records' lock.
std::optional<ServerLink> WatchedConnection(ConcordServerHandle* const* address)
{
    // A missing address counts as not connected, which lets a wait run on the connect ticket
    // alone.
    if (address == nullptr)
        return std::nullopt;
    auto lock = ConnectionRecords::Instance().Lock();
    ConcordServerHandle* const handle = concord::LoadHandle(address);
    // A valid record holds its own address in self, so a zeroed or half-filled one is turned away
    // before its extension is looked up.
    if (handle == nullptr || LoadField(handle->self) != handle)
        return std::nullopt;
    const cshx* extension = concord_get_cshx(handle);
    if (extension == nullptr || concord::LoadState(extension) != StateConnected)
        return std::nullopt;
    // Copied while the lock is still held; the caller talks to the server afterwards, since
    // network work must not run under this lock.
    return ServerLinkOf(handle);
}

// What the watched connect's ticket says: whether it has reported progress, and its result
// once it has ended.
struct ConnectProgress
{
    bool progressed = false;
    std::optional<ConcordResult> ended;
};

// Reads the ticket without waiting. If the ticket cannot be read, the result shows neither
// progress nor an end, and the caller's later wait on the same ticket decides what happens.
ConnectProgress ProgressOf(ConcordNBTicket* connectTicket)
{
    ConnectProgress progress;
    float percent = 0.0f;
    int32_t count = 0;
    int32_t result = ResultNbPending;
    if (nb_check_progress(connectTicket, &percent, &count, &result) != 0)
        return progress;
    progress.progressed = count > 0;
    // Anything but pending is final, so a failed connect counts as ended just as a successful one
    // does.
    if (result != ResultNbPending)
        progress.ended = result;
    return progress;
}

// The monitor's own loop on its own connection: a poll interval of 1-second sleeps, then a
// look at the server.
ConcordResult MonitorLoop(ConcordServerHandle* handle, ConcordServerHandle& monitor,
                          int32_t pollSeconds, int32_t pingTimeoutSeconds, ConcordNBTicket* ticket)
{
    // Leaves only on cancellation, a closed transport or a failed ping; a server that answers
    // keeps the loop running. The first look comes after one full interval.
    for (;;) {
        for (int32_t second = 0; second < pollSeconds; ++second) {
            // Sleeping in steps of one second lets a cancel take effect after about a second
            // instead of after the whole interval, 24 seconds by default.
            concord_core_sleep_ms(1000);
            if (nb_check_canceled_oneshot(ticket) != 0)
                return ResultCanceled;
        }
        // The runtime's host status is consulted only from protocol level 15 up. At level 14 or
        // below the test stops at its first half and the ping is always sent.
        if (handle->protocolLevel > 14 && check_monitor_host_status(monitor.transport) != 0)
            continue; // the runtime reports the host alive: no ping needed
        // Uses the ping time-out, not the handle's own, so the watch can be more or less patient
        // than ordinary calls.
        const int32_t answer = CallControl(monitor.transport, "trpc_ping", nullptr, 0,
                                           monitor.protocolLevel, pingTimeoutSeconds, ticket);
        if (answer == 0)
            continue;
        // A transport closed under the ping ends the watch as a cancellation, not as a server
        // failure.
        if (answer == CONCORD_CORE_TRANSPORT_CLOSED)
            return ResultCanceled;
        // The failure is mapped for both records, the monitor's and the watched one, but only the
        // watched handle's result is returned.
        concord_client_trpc_map_return_codes(answer, &monitor, "INIT_serverIsReady");
        return concord_client_trpc_map_return_codes(answer, handle, "INIT_serverIsReady");
    }
}

} // namespace

CONCORD_EXPORT ConcordResult trpc_blocking_INIT_getTimeout(ConcordServerHandle* handle,
                                                           int32_t* seconds, ConcordNBTicket*)
{
    // Both out-pointers in these getters are optional; a null one is skipped and the result stays
    // ok.
    if (seconds != nullptr)
        *seconds = concord::LoadTimeout(handle);
    return ResultOk;
}

CONCORD_EXPORT ConcordResult trpc_blocking_INIT_setTimeout(ConcordServerHandle* handle,
                                                           int32_t seconds, ConcordNBTicket*)
{
    concord::StoreTimeout(handle, seconds);
    return ResultOk;
}

CONCORD_EXPORT ConcordResult trpc_blocking_INIT_setIdleTimeout(ConcordServerHandle* handle,
                                                               int32_t seconds, ConcordNBTicket*)
{
    cshx* extension = concord_get_cshx(handle);
    // The idle time-out lives in the extension, so without one it cannot be stored and the call
    // fails. The getter below instead reports -1 and succeeds.
    if (extension == nullptr)
        return ResultGeneralFailure;
    concord::StoreIdleTimeout(extension, seconds);
    return ResultOk;
}

CONCORD_EXPORT ConcordResult trpc_blocking_INIT_getTimeoutValues(ConcordServerHandle* handle,
                                                                 int32_t* timeout,
                                                                 int32_t* idleTimeout,
                                                                 ConcordNBTicket*)
{
    const cshx* extension = concord_get_cshx(handle);
    if (timeout != nullptr)
        *timeout = concord::LoadTimeout(handle);
    if (idleTimeout != nullptr)
        *idleTimeout = extension != nullptr ? concord::LoadIdleTimeout(extension) : -1;
    return ResultOk;
}

namespace cbasic {

// Watches the server over a second connection, so that pings do not travel on the watched handle's
// transport. Returns once MonitorLoop gives up, with its result.
ConcordResult WatchServer(ConcordServerHandle* handle, int32_t pollSeconds,
                          int32_t pingTimeoutSeconds, ConcordNBTicket* ticket)
{
    if (pollSeconds < 1)
        pollSeconds = DefaultPollSeconds;
    if (pingTimeoutSeconds < 1)
        pingTimeoutSeconds = DefaultPingTimeoutSeconds;
    // Lives on this stack frame, so it must be disconnected before the function returns.
    ConcordServerHandle monitor{};
    // The second connection has to use the same mode as the watched one: rqm for a bridged handle,
    // trpc otherwise.
    const char* mode = handle->bridge != 0 ? "rqm" : "trpc";
    // The connect carries no user or password. Whatever makes it fail, the caller sees the host as
    // unreachable.
    if (INIT_connectToNonStandardServer(handle->host, nullptr, nullptr, mode, -1, -1, -1, &monitor,
                                        nullptr) != ResultOk)
        return ResultHostUnreachable;
    const ConcordResult result =
        MonitorLoop(handle, monitor, pollSeconds, pingTimeoutSeconds, ticket);
    // This disconnect leaves the record alone. INIT_disconnect would also free it, which must not
    // happen to a local variable.
    INIT_disconnectFromServer(&monitor, nullptr);
    return result;
}

} // namespace cbasic

CONCORD_EXPORT ConcordResult trpc_blocking_INIT_serverIsReady(ConcordServerHandle* handle,
                                                              ConcordNBTicket*)
{
    if (handle == nullptr)
        return ResultInvalidHandle;
    // A single question with no retry; trpc_blocking_INIT_waitForServerReady is the operation that
    // repeats it.
    return AskServerReady(ServerLinkOf(handle));
}

// Waits until the server of the handle at `address` is ready, or until the watched connect
// ends (its result) or its ticket is cancelled (-103). The wait itself is cancelled through its
// own ticket (-103) and gives up once the watched handle's time-out, or else 600 s, has passed
// on the runtime's clock (-102).
CONCORD_EXPORT ConcordResult trpc_blocking_INIT_waitForServerReady(ConcordServerHandle** address,
                                                                   ConcordNBTicket* connectTicket,
                                                                   ConcordNBTicket* ticket)
{
    // One of the two is enough, but with neither there is nothing to watch.
    if (connectTicket == nullptr && address == nullptr)
        return ResultInvalidHandle;
    const int64_t start = concord_core_time(nullptr);
    for (;;) {
        if (nb_check_canceled_oneshot(ticket) != 0)
            return ResultCanceled;
        // Without a connect ticket the address is looked at from the first pass. With one, it is
        // left alone until the ticket has counted some progress.
        bool progressed = connectTicket == nullptr;
        if (connectTicket != nullptr) {
            const ConnectProgress progress = ProgressOf(connectTicket);
            // An ended connect settles the wait even when it succeeded; the server is then not
            // asked whether it is ready.
            if (progress.ended)
                return *progress.ended;
            progressed = progress.progressed;
        }
        const std::optional<ServerLink> watched =
            progressed ? WatchedConnection(address) : std::nullopt;
        // Worked out anew on each pass, but measured from the same start. Before a connection is
        // seen 600 s apply; if one with a time-out of 30 appears after 40 s, the wait ends at
        // once. A time-out of 0 or less also means 600 s.
        const int64_t limit = watched && watched->timeout >= 1 ? watched->timeout
                                                               : DefaultReadyWaitSeconds;
        // The comparison is strict: with a limit of 30, a pass at 30 s still goes on and one at 31
        // s gives up.
        if (concord_core_time(nullptr) - start > limit)
            return ResultTimeout;
        if (watched) {
            // Every other answer, busy or an error, is retried until the limit, as a server that
            // is starting may fail the question at first.
            if (AskServerReady(*watched) == ResultOk)
                return ResultOk;
            concord_core_sleep_ms(ReadyRetryMs);
            continue;
        }
        if (connectTicket == nullptr) {
            concord_core_sleep_ms(AddressRetryMs); // a connect on another thread may fill it
            continue;
        }
        // Waits on the connect's ticket instead of polling. Each continue belongs to the outer
        // loop, so 0 and 3 lead to a fresh look at cancellation, progress and time limit; 2 ends
        // as cancelled, and other values mean the ticket is unusable.
        switch (nb_wait_for_progress(connectTicket, 0.0f, 1, 0)) {
        case 0:
        case 3:
            continue;
        case 2:
            return ResultCanceled;
        default:
            return ResultInvalidHandle;
        }
    }
}

// Judges by the record alone and sends nothing: self must match and the state must be connected. A
// server that has died unnoticed therefore still passes.
CONCORD_EXPORT ConcordResult trpc_blocking_INIT_handleIsValid(ConcordServerHandle* handle,
                                                              ConcordNBTicket*)
{
    if (handle == nullptr || LoadField(handle->self) != handle)
        return ResultInvalidHandle;
    const cshx* extension = concord_get_cshx(handle);
    if (extension == nullptr || concord::LoadState(extension) != StateConnected)
        return ResultInvalidHandle;
    return ResultOk;
}

CONCORD_EXPORT ConcordResult trpc_blocking_INIT_useDedicatedThread(ConcordServerHandle* handle,
                                                                   ConcordNBTicket* ticket)
{
    switch (Control(handle, "trpc_dedicated_thread", ticket)) {
    case AnswerDedicatedThreadGranted:
        // The flag changes only when the server grants the thread; a refusal reports busy and any
        // other answer not available, both leaving the handle as it was.
        StoreField(handle->dedicatedThread, 1);
        return ResultOk;
    case AnswerDedicatedThreadRefused:
        return ResultBusy;
    default:
        return ResultNotAvailable;
    }
}

CONCORD_EXPORT ConcordResult trpc_blocking_INIT_usePipe(ConcordServerHandle*, ConcordNBTicket*)
{
    // Fixed answer: the handle is not looked at.
    return ResultActionNotSupported;
}

// Toggles in-process calls; turning them on needs the server in this process, answering its
// test function with the in-process sentence.
CONCORD_EXPORT ConcordResult trpc_blocking_INIT_useLPC(ConcordServerHandle* handle,
                                                       ConcordNBTicket*)
{
    // Turning in-process calls off needs no check, so a second call on the same handle undoes the
    // first.
    if (LoadField(handle->lpc) != 0) {
        StoreField(handle->lpc, 0);
        return ResultOk;
    }
    // Only the low byte of the answer counts: 0x100 is taken as no, 0x101 as yes.
    if ((init_he_is_me(handle) & 0xFF) == 0)
        return ResultActionNotSupported;
    using TestFunction = const char* (*)();
    auto test = reinterpret_cast<TestFunction>(trpc_lpc_lookup("trpc_server_lpc_test"));
    // A function that is not registered leaves the answer null, which the next test treats like a
    // wrong sentence.
    const char* answer = test != nullptr ? test() : nullptr;
    if (answer == nullptr || std::strcmp(answer, CONCORD_IN_PROCESS_ANSWER) != 0)
        return ResultActionNotSupported;
    // Set only after both checks have passed, because a set flag makes the next call take the
    // switch-off path.
    StoreField(handle->lpc, 1);
    concord_core_heap_enable_lpc();
    return ResultOk;
}

CONCORD_EXPORT ConcordResult trpc_blocking_INIT_encrypt(ConcordServerHandle* handle,
                                                        ConcordNBTicket* ticket)
{
    Control(handle, "trpc_encrypt", ticket);
    // INIT_getConnectionVersion later reports this flag as the encryption value, except on bridged
    // connections.
    StoreField(handle->encryptedMarshal, 1);
    return ResultOk;
}

CONCORD_EXPORT ConcordResult trpc_blocking_INIT_unencrypt(ConcordServerHandle* handle,
                                                          ConcordNBTicket* ticket)
{
    Control(handle, "trpc_unencrypt", ticket);
    StoreField(handle->encryptedMarshal, 0);
    return ResultOk;
}

// The caller releases both strings with concord_free.
CONCORD_EXPORT ConcordResult trpc_blocking_INIT_getConnectionVersion(ConcordServerHandle* handle,
                                                                     int32_t* level, char** mode,
                                                                     char** transportKind,
                                                                     uint8_t* encryption,
                                                                     ConcordNBTicket*)
{
    // Read once, so that mode and encryption describe the same state even if the field changes
    // meanwhile.
    const bool bridged = LoadField(handle->bridge) != 0;
    if (level != nullptr)
        *level = LoadField(handle->protocolLevel);
    if (mode != nullptr)
        *mode = concord_core_strdup(bridged ? "rqm" : "trpc");
    if (transportKind != nullptr) {
        // Order matters: in-process calls take precedence over a pipe, and socket is what remains
        // when neither applies.
        const char* kind = LoadField(handle->lpc) != 0    ? "lpc"
                           : concord_is_pipe(handle) != 0 ? "pipe"
                                                          : "socket";
        *transportKind = concord_core_strdup(kind);
    }
    // A bridged connection reports 0 whatever its flag says.
    if (encryption != nullptr)
        *encryption = bridged ? 0 : static_cast<uint8_t>(LoadField(handle->encryptedMarshal));
    return ResultOk;
}

CONCORD_EXPORT ConcordResult trpc_blocking_INIT_copyNBInputBuffers(ConcordServerHandle* handle,
                                                                   bool copyInputs)
{
    cshx* extension = concord_get_cshx(handle);
    // Without an extension there is nowhere to keep the setting, so nothing is stored and the
    // result is still ok.
    if (extension != nullptr)
        extension->copyInputs = copyInputs ? 1 : 0;
    return ResultOk;
}
