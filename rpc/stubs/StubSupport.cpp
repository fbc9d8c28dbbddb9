/*
 * Carries out the steps around one server operation: vetting the handle, finding an in-process
 * function or a bridge to use in place of the wire, spawning a body on a ticket, and repeating an
 * attempt during a reconnect. RemoteCall is the wire path: CheckFingerprint comes before Send,
 * which relies on its outcome, and Finish settles the result once the reply is unmarshalled. A
 * failed bridge leaves its mark in the handle, which later bridge lookups obey.
 */
#include "concord/StubSupport.h"

#include "concord/SharedFields.h"

namespace concord::stubs {

namespace {

constexpr const char* DefaultPassPhrase =
    "Ahwpszwb elelasc plrld npbu blaqk kooonan lamps as seven bakers hum old tunes about "
    "autumn fog, too.";

// A wrong self word, or a handle that no connect or duplicate of this runtime made.
bool IsStale(const ConcordServerHandle* handle)
{
    // Reads through the handle, so callers test for null first.
    return LoadField(handle->self) != handle || concord_handle_is_known(handle) == 0;
}

// The state comes first: only a connected record (state 0) is read further.
bool IsClosed(const ConcordServerHandle* handle, const cshx* extension)
{
    // Without an extension record the transport alone decides; a negative one means closed.
    return (extension != nullptr && LoadState(extension) != 0) || LoadField(handle->transport) < 0;
}

} // namespace

// The environment is read once, at the first call, and an empty variable counts as unset. The
// pointer from getenv is kept, so the variable must not be changed afterwards.
const char* PassPhrase()
{
    static const char* const phrase = [] {
        const char* configured = std::getenv("CONCORD_PASS_PHRASE");
        return configured != nullptr && *configured != '\0' ? configured : DefaultPassPhrase;
    }();
    return phrase;
}

// The stale test must come before the extension is fetched. A copyInputs other than 0 or 1 is
// traced but refused only on request: with 7 and refusesUninitialised false, the answer depends on
// the connection alone.
ConcordResult CheckHandle(const Operation& op, ConcordServerHandle* handle,
                          bool refusesUninitialised)
{
    if (handle == nullptr || IsStale(handle))
        return ResultInvalidHandle;
    const cshx* extension = concord_get_cshx(handle);
    if (extension != nullptr && extension->copyInputs != 0 && extension->copyInputs != 1) {
        concord_trace("ERROR: uninitialized field in cshx, when calling %s\n", op.symbolName);
        if (refusesUninitialised)
            return ResultInvalidHandle;
    }
    return IsClosed(handle, extension) ? ResultConnectionFailed : ResultOk;
}

// Unlike CheckHandle, an uninitialised field never makes the handle unusable here.
bool HandleIsUsable(const Operation& op, ConcordServerHandle* handle)
{
    if (handle == nullptr || IsStale(handle))
        return false;
    const cshx* extension = concord_get_cshx(handle);
    if (extension != nullptr && extension->copyInputs != 0 && extension->copyInputs != 1)
        concord_trace("ERROR: uninitialized field in cshx, when calling %s\n", op.symbolName);
    return !IsClosed(handle, extension);
}

bool HandleIsConnected(ConcordServerHandle* handle)
{
    return handle != nullptr && !IsStale(handle) && !IsClosed(handle, concord_get_cshx(handle));
}

// A stale handle is not written to. The ticket's handle is cleared until Spawn sets it.
void RecordCall(const Operation& op, ConcordServerHandle* handle, ConcordNBTicket* ticket)
{
    if (handle != nullptr && !IsStale(handle))
        StoreLastCall(handle, op.name);
    if (ticket != nullptr)
        ticket->serverHandle = nullptr;
}

// Calls with a ticket never qualify.
bool WantsInProcess(const ConcordServerHandle* handle, const ConcordNBTicket* ticket)
{
    return ticket == nullptr && handle != nullptr && LoadField(handle->lpc) != 0;
}

void* FindInProcess(const Operation& op) { return trpc_lpc_lookup(op.inProcessName); }

// ResultOk with a null bridge means that no bridge applies and the caller goes on without one. A
// negative field is the mark AfterBridge left, and gives a connection failure without a lookup.
ConcordResult FindBridge(const Operation& op, ConcordServerHandle* handle, void** bridge)
{
    *bridge = nullptr;
    const int32_t bridged = handle != nullptr ? LoadField(handle->bridge) : 0;
    if (op.bridgeName == nullptr || bridged == 0)
        return ResultOk;
    if (bridged < 0)
        return ResultConnectionFailed;
    if (LoadField(handle->bridgeLookup) != 0)
        *bridge = concord_new_bridge_lookup(op.bridgeName);
    return *bridge != nullptr ? ResultOk : ResultNotAvailable;
}

// The handle must not be null. A copyInputs of 7 counts as yes only with copyWhenUninitialised.
bool CopiesInputs(const ConcordServerHandle* handle, bool copyWhenUninitialised)
{
    const cshx* extension = concord_get_cshx(handle);
    if (extension == nullptr)
        return false;
    return extension->copyInputs == 1 || (copyWhenUninitialised && extension->copyInputs != 0);
}

// Takes over pseudostack and copy: both are freed here when the stack is null or the spawn fails,
// and are left to the spawned body once it succeeds.
ConcordResult Spawn(const Operation& op, ConcordServerHandle* handle, ConcordNBTicket* ticket,
                    bool isLocalTicket, ConcordNBBody body, void* pseudostack, char* copy)
{
    if (pseudostack == nullptr) {
        std::free(copy);
        return -11; // CONCORD_RESULT_GENERAL_FAILURE: out of memory
    }
    ticket->serverHandle = handle;
    if (isLocalTicket)
        nb_next_spawn_is_awaited();
    ConcordResult result = trpc_nb_spawn(ticket, body, pseudostack, op.spawnFlag, op.name);
    if (result != ResultOk) {
        std::free(pseudostack);
        std::free(copy);
        return result;
    }
    // A local ticket makes the call synchronous: this waits for the body and destroys the ticket,
    // which must not be used afterwards.
    if (isLocalTicket)
        nb_wait_check_progress_and_destroy(ticket, nullptr, nullptr, &result);
    return result;
}

// The -1 makes FindBridge refuse later bridged operations on this handle at once.
ConcordResult AfterBridge(ConcordServerHandle* handle, ConcordResult result)
{
    if (result == ResultConnectionFailed && handle != nullptr)
        StoreField(handle->bridge, -1);
    return result;
}

// The result has only eight bits, so it is compared with the low byte of the failure code.
uint8_t AfterByteBridge(ConcordServerHandle* handle, uint8_t result)
{
    if (result == LowByte(ResultConnectionFailed) && handle != nullptr)
        StoreField(handle->bridge, -1);
    return result;
}

// Each round vets the handle again, because it may go stale during the attempt or the pause. Only
// a connection failure is retried, and only while a reconnect is pending.
ConcordResult RetryWhileReconnecting(ConcordServerHandle* handle, ConcordNBTicket* ticket,
                                     const Attempt& attempt)
{
    const int64_t start = concord_core_time(nullptr);
    for (;;) {
        if (handle == nullptr || IsStale(handle))
            return ResultInvalidHandle;
        const int32_t timeoutSeconds = LoadTimeout(handle);
        const cshx* extension = concord_get_cshx(handle);
        // Read before the attempt, so a reconnect that completes meanwhile still earns another
        // round.
        bool retrying = extension != nullptr && LoadReconnectTicket(extension) != nullptr;
        ConcordResult result =
            IsClosed(handle, extension) ? ResultConnectionFailed : attempt();
        // A timeout below 1 sets no limit. With 30, a round ending after 30 seconds may still be
        // followed by another, one ending after 31 may not.
        if (timeoutSeconds >= 1 && concord_core_time(nullptr) - start > timeoutSeconds)
            retrying = false;
        // Cancellation replaces even a successful result.
        if (nb_is_canceled(ticket)) {
            result = ResultCanceled;
            retrying = false;
        }
        if (result != ResultConnectionFailed || !retrying)
            return result;
        concord_core_sleep_ms(RetryPauseMs);
    }
}

ConcordResult CallOnce(ConcordNBTicket* ticket, bool reportCancel, const Attempt& attempt)
{
    ReadClock();
    const ConcordResult result = attempt();
    return reportCancel && nb_is_canceled(ticket) ? ResultCanceled : result;
}

ConcordResult CallOnceIfConnected(ConcordServerHandle* handle, const Attempt& attempt)
{
    if (handle == nullptr || IsStale(handle))
        return ResultInvalidHandle;
    return IsClosed(handle, concord_get_cshx(handle)) ? ResultConnectionFailed : attempt();
}

RemoteCall::RemoteCall(const Operation& op, ConcordServerHandle* handle, ConcordNBTicket* ticket)
    : m_op(op), m_handle(handle), m_ticket(ticket)
{
    const int32_t transport = LoadField(handle->transport);
    m_outgoing = concord_get_fish_state_out(transport);
    m_incoming = concord_get_fish_state_in(transport);
}

// The answer is cached per operation, not per handle: 0 refuses the call and 1 lets Send pass
// "match" instead of the fingerprint. A lookup answer of -2 is stored as -1, so the next call asks
// again. Relaxed order suffices as the value guards no other data; threads racing here merely
// repeat the lookup.
bool RemoteCall::CheckFingerprint()
{
    if (m_op.fingerprintState == nullptr)
        return true;
    int32_t state = m_op.fingerprintState->load(std::memory_order_relaxed);
    if (state == -1) {
        state = trpc_client_fingerprint_lookup(m_handle, m_op.fingerprintA, m_op.fingerprintB);
        m_op.fingerprintState->store(state == -2 ? -1 : state, std::memory_order_relaxed);
    }
    if (state == 0) {
        m_result = ResultNotCompatible;
        return false;
    }
    m_sendsMatch = state == 1;
    return true;
}

// Owns the request and frees it on every path. A negative length is an error code from building
// the request, and nothing is sent.
bool RemoteCall::Send(char* request, int32_t length)
{
    if (length < 0) {
        concord_core_free(request);
        m_result = concord_client_trpc_map_return_codes(length, m_handle, m_op.name);
        return false;
    }
    const cshx* extension = concord_get_cshx(m_handle);
    const int32_t status = trpc_call(
        LoadField(m_handle->transport), m_op.wireName, request, length,
        m_outgoing != nullptr ? __atomic_load_n(&m_outgoing->sequence, __ATOMIC_RELAXED) : 0,
        &m_reply, Level(), m_op.major, m_op.minor, LoadTimeout(m_handle),
        extension != nullptr ? LoadIdleTimeout(extension) : 0, m_op.callMode,
        m_sendsMatch ? "match" : m_op.fingerprintB, m_ticket, PassPhrase());
    concord_core_free(request);
    if (status < 0) {
        m_result = concord_client_trpc_map_return_codes(status, m_handle, m_op.name);
        return false;
    }
    // With a payload, a positive status is not passed on; the result comes through Finish.
    if (m_reply != nullptr)
        return true;
    // A reply without a payload carries no result and no outputs: only a server's answer of its
    // own (a positive status) is one to pass on.
    m_result = status > 0 ? status : ResultProtocolError;
    return false;
}

// The server's result counts only if the reply was unmarshalled without error.
ConcordResult RemoteCall::Finish(int32_t unmarshalStatus, ConcordResult serverResult)
{
    m_result = unmarshalStatus == 0
                   ? serverResult
                   : concord_client_trpc_map_return_codes(unmarshalStatus, m_handle, m_op.name);
    return m_result;
}

} // namespace concord::stubs
