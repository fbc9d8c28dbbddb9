#include "virtual_init.h"

#include "ConnectionRecords.h"
#include "ResultCodes.h"
#include "ServerHandleExtension.h"

#include <concord/SharedFields.h>
#include <concord/StubSupport.h>

#include <cctype>
#include <cstdio>

namespace cbasic {

using concord::LoadField;
using concord::LoadReconnectTicket;
using concord::StoreField;
using concord::StoreHandle;
using concord::StoreReconnectTicket;
using concord::StoreState;
using concord::stubs::ResultCanceled;
using concord::stubs::ResultConnectionFailed;
using concord::stubs::ResultInvalidHandle;
using concord::stubs::ResultOk;

namespace {

constexpr std::size_t MaxHostLength = 255;
constexpr int32_t HighestRequestedLevel = 16;
constexpr int32_t TlsPortOffset = 10000;
constexpr int32_t FingerprintTimeoutSeconds = 64;
constexpr const char* ConnectingCallName = "INIT_connect...";

// Answers of concord_trpc_io_initialize beyond a transport.
constexpr int32_t AnswerUnknownHost = -2;
constexpr int32_t AnswerSystemError = -4;
constexpr int32_t AnswerAccessDenied = -73;
// Ours: a server at level 10 or below, reached with an automatic level by a mode that needs more.
constexpr int32_t AnswerServerTooOld = -16;

using BridgeConnect = ConcordResult (*)(const char* hostText, const char* user,
                                        const char* password, ConcordServerHandle* record,
                                        int32_t timeout, ConcordNBTicket* ticket);
using BridgeDisconnect = ConcordResult (*)(ConcordServerHandle* handle, ConcordNBTicket* ticket);

const char* CText(const std::optional<std::string>& text)
{
    return text ? text->c_str() : nullptr;
}

bool IsMode(const std::optional<std::string>& mode, const char* name)
{
    return nullok_strcasecmp(CText(mode), name) == 0;
}

// Modes that connect directly; any other named mode goes only through the bridge.
bool ConnectsDirectly(const std::optional<std::string>& mode)
{
    return !mode || IsMode(mode, "trpc") || IsMode(mode, "fulltrpc") ||
           IsMode(mode, "fulltrpcorrqm") || IsMode(mode, "krd4") || IsLibraryDirectMode(*mode);
}

// Modes that never fall back to the bridge and accept a server of any level.
bool IsPlainTrpc(const std::optional<std::string>& mode)
{
    return IsMode(mode, "trpc") || IsMode(mode, "fulltrpc");
}

struct ModeChoice
{
    std::optional<std::string> mode; // without its SSL suffix
    int32_t sslMode = 0;             // 0 plain, 1 SSL, 2 SSL else plain
};

ModeChoice SplitSslSuffix(const std::optional<std::string>& mode)
{
    if (!mode)
        return {};
    std::string copy = *mode;
    for (const auto& [suffix, sslMode] : {std::pair{"/sslopt", 2}, {"/ssl", 1}}) {
        const std::size_t at = copy.find(suffix);
        if (at != std::string::npos) {
            copy.resize(at);
            return {copy, sslMode};
        }
    }
    return {copy, 0};
}

int32_t BackoffMs(int32_t attemptsMade)
{
    if (attemptsMade <= 3)
        return 256;
    if (attemptsMade <= 9)
        return 512;
    return attemptsMade <= 32 ? 1000 : 2000;
}

ConcordResult MapTransportAnswer(int32_t answer)
{
    switch (answer) {
    case AnswerUnknownHost:
        return ResultHostNotFound;
    case AnswerSystemError:
        return ResultSystemError;
    case AnswerAccessDenied:
        return ResultAccessDenied;
    case CONCORD_CORE_CANCELED:
        return ResultCanceled;
    default:
        return ResultConnectionFailed;
    }
}

ConcordServerHandle* MakeRecord()
{
    return static_cast<ConcordServerHandle*>(concord_core_calloc(1, sizeof(ConcordServerHandle)));
}

// The user name and password a connect stored; runs under the records' lock.
void ReleaseCredentials(ConcordServerHandle* record)
{
    char* const user = record->user;
    char* const password = record->password;
    StoreField(record->user, nullptr);
    StoreField(record->password, nullptr);
    concord_core_free(user);
    concord_core_free(password);
}

// A record a connect made and no longer needs; runs under the records' lock.
void ReleaseRecord(ConcordServerHandle* record)
{
    ReleaseServerHandleExtension(record);
    ReleaseCredentials(record);
    concord_core_free(record->host);
    concord_core_free(record);
}

ConcordResult try_loading_new_bridge(const std::string& hostText, const ConnectRequest& request,
                                     ConcordServerHandle* record, ConcordNBTicket* ticket)
{
    auto connect = reinterpret_cast<BridgeConnect>(
        concord_new_bridge_lookup("NEW_BRIDGE_INIT_connectToServer"));
    if (connect == nullptr)
        return ResultConnectionFailed;
    trpc_concord_global_init(0);
    return connect(hostText.c_str(), CText(request.user), CText(request.password), record,
                   request.timeout, ticket);
}

// The server accepts a text with a control operation when it answers 0.
bool SendText(const ConcordServerHandle* record, const char* operation, const char* text,
              int32_t timeoutSeconds, ConcordNBTicket* ticket)
{
    char* request = nullptr;
    const int32_t level = LoadField(record->protocolLevel);
    const int32_t length = trpc_client_trpc_sprintf(level, 0, nullptr, &request, "%0s", text);
    if (length < 0)
        return false;
    const int32_t answer = CallControl(LoadField(record->transport), operation, request, length,
                                       level, timeoutSeconds, ticket);
    concord_core_free(request);
    return answer == 0;
}

void ReplaceText(char*& field, const std::string& text)
{
    concord_core_free(field);
    field = concord_core_strdup(text.c_str());
}

// One attempt of a connect on one record (init_connect_once): cycles of direct connection and
// bridge until one is the last, then the control operations of a direct connection.
class ConnectAttempt
{
public:
    ConnectAttempt(const ConnectRequest& request, ConcordServerHandle* record, cshx* extension,
                   ConcordNBTicket* ticket, bool fullDisconnect)
        : m_request(request), m_record(record), m_extension(extension), m_ticket(ticket),
          m_fullDisconnect(fullDisconnect)
    {
        ModeChoice choice = SplitSslSuffix(request.mode);
        m_mode = std::move(choice.mode);
        m_sslMode = choice.sslMode;
        m_hostText = *request.host;
        if (request.port != -1)
            m_hostText += ":" + std::to_string(request.port);
        m_givenPort = request.port;
        m_requestedLevel =
            request.level == 0 || request.level > HighestRequestedLevel ? -1 : request.level;
    }

    ConcordResult Run();

private:
    void ResetRecord();
    int32_t OpenDirect(int32_t level);
    bool TakeTransport(int32_t transport);
    void MarkBridged();
    void Close();
    ConcordResult Complete();
    int32_t StandardPort() const { return concord_core_standard_port(); }

    const ConnectRequest& m_request;
    ConcordServerHandle* const m_record;
    cshx* const m_extension; // of an auto-reconnect connect, else null until Complete()
    ConcordNBTicket* const m_ticket;
    const bool m_fullDisconnect;
    std::optional<std::string> m_mode;
    int32_t m_sslMode = 0;
    std::string m_hostText; // for the bridge
    int32_t m_givenPort = -1;
    int32_t m_requestedLevel = -1;
    int32_t m_connectedPort = 0;
    int32_t m_agreedLevel = -1;
    bool m_hasUser = false;
    bool m_storedCredentials = false; // by this attempt, released again when it closes
};

ConcordResult ConnectAttempt::Run()
{
    ConcordResult result = ResultConnectionFailed;
    bool furtherCycleAllowed = true;
    int32_t level = m_requestedLevel;
    for (bool last = false; !last;) {
        last = true;
        ResetRecord();
        int32_t answer = -1;
        if (!ConnectsDirectly(m_mode)) {
            furtherCycleAllowed = false;
        } else {
            answer = OpenDirect(level);
            if (answer >= 0) {
                result = ResultOk;
                if (!TakeTransport(answer)) {
                    Close();
                    answer = AnswerServerTooOld;
                    furtherCycleAllowed = false;
                }
            }
        }
        if (answer >= 0) {
            if (m_hasUser) {
                result = LogIn(m_record, *m_request.user, m_request.password, m_request.timeout,
                               m_ticket);
                if (result != ResultOk)
                    Close();
            }
            continue;
        }
        result = MapTransportAnswer(answer);
        if (answer == CONCORD_CORE_LEVEL_REFUSED && level != 0) {
            level = 0;
            last = false;
            continue;
        }
        if (IsPlainTrpc(m_mode) || result != ResultConnectionFailed)
            continue;
        result = try_loading_new_bridge(m_hostText, m_request, m_record, m_ticket);
        if (result != ResultOk)
            continue;
        MarkBridged();
        if (furtherCycleAllowed) { // try the direct connection once more before settling
            Close();
            result = ResultBusy;
            last = false;
            furtherCycleAllowed = false;
        }
    }
    return result == ResultOk && LoadField(m_record->bridge) == 0 ? Complete() : result;
}

// Calls on other threads may read the record of an auto-reconnect connect meanwhile: every
// field goes through the shared-field accessors, and its credentials stay.
void ConnectAttempt::ResetRecord()
{
    auto lock = ConnectionRecords::Instance().Lock();
    StoreField(m_record->protocolLevel, -1);
    if (m_extension == nullptr) {
        StoreField(m_record->user, nullptr);
        StoreField(m_record->password, nullptr);
    }
    StoreField(m_record->transport, -1);
    StoreField(m_record->lpc, 0);
    StoreField(m_record->bridge, 0);
    StoreField(m_record->bridgeLookup, 0);
    StoreField(m_record->self, m_record);
    m_hasUser = false;
    if (m_extension != nullptr)
        return;
    concord::StoreTimeout(m_record, 0);
    concord::StoreLastCall(m_record, ConnectingCallName);
    StoreField(m_record->encryptedMarshal, 1);
    StoreField(m_record->dedicatedThread, 0);
}

// A transport (0 or more), or the runtime's negative answer. A failed "/sslopt" connection is
// asked once more without SSL, 10000 ports lower, and so is every later cycle; a cancelled one
// is not.
int32_t ConnectAttempt::OpenDirect(int32_t level)
{
    int32_t port = m_givenPort >= 0 ? m_givenPort
                                    : StandardPort() + (m_sslMode != 0 ? TlsPortOffset : 0);
    const char* host = m_request.host->c_str();
    m_agreedLevel = level;
    int32_t answer =
        concord_trpc_io_initialize(host, port, &m_agreedLevel, m_request.timeout, 0, m_sslMode);
    if (m_sslMode == 2 && answer < 0 && answer != CONCORD_CORE_CANCELED) {
        m_sslMode = 0;
        if (port > TlsPortOffset)
            port -= TlsPortOffset;
        if (m_givenPort > TlsPortOffset)
            m_givenPort -= TlsPortOffset;
        m_agreedLevel = level;
        answer = concord_trpc_io_initialize(host, port, &m_agreedLevel, m_request.timeout, 0, 0);
    }
    m_connectedPort = port;
    return answer;
}

// Fills the record for a new transport; false when the server is too old for an automatic
// level in this mode.
bool ConnectAttempt::TakeTransport(int32_t transport)
{
    {
        auto lock = ConnectionRecords::Instance().Lock();
        StoreField(m_record->transport, transport);
        StoreField(m_record->protocolLevel, m_agreedLevel);
        // An auto-reconnect connect's credentials, the same texts, stay from its first
        // connection on.
        if (m_record->user == nullptr) {
            StoreField(m_record->user,
                       concord_core_strdup(m_request.user ? m_request.user->c_str() : "guest"));
            StoreField(m_record->password,
                       concord_core_strdup(m_request.password ? m_request.password->c_str() : ""));
            m_storedCredentials = m_extension == nullptr;
        }
        if (m_agreedLevel > 11)
            StoreField(m_record->encryptedMarshal, 0);
    }
    m_hasUser = m_request.user && !m_request.user->empty();
    concord_init_packager(m_record, m_extension);
    return m_requestedLevel != -1 || m_agreedLevel > 10 || IsPlainTrpc(m_mode);
}

void ConnectAttempt::MarkBridged()
{
    {
        auto lock = ConnectionRecords::Instance().Lock();
        StoreField(m_record->bridge, 1);
        StoreField(m_record->protocolLevel, 0);
    }
    concord_init_packager(m_record, m_extension);
    auto lock = ConnectionRecords::Instance().Lock();
    StoreField(m_record->self, m_record);
}

void ConnectAttempt::Close()
{
    if (m_fullDisconnect) {
        ConcordServerHandle* record = m_record;
        init_disconnect_ex(&record, m_ticket, false);
        m_storedCredentials = false;
        return;
    }
    init_do_the_core_disconnect(m_record, m_extension, 0);
    if (m_storedCredentials) {
        auto lock = ConnectionRecords::Instance().Lock();
        ReleaseCredentials(m_record);
    }
    m_storedCredentials = false;
}

// The control operations of a new direct connection, then the state that lets calls through.
ConcordResult ConnectAttempt::Complete()
{
    cshx* extension = nullptr;
    {
        auto lock = ConnectionRecords::Instance().Lock();
        extension = create_or_set_new_cshx(m_record, m_request.host->c_str(), CText(m_mode),
                                           m_extension);
    }
    if (extension == nullptr) {
        Close();
        return ResultGeneralFailure;
    }
    const int32_t level = m_record->protocolLevel;
    const int32_t transport = m_record->transport;
    extension->levelOver13 = level > 13 ? 1 : 0;
    extension->tidewellCodebase = 0;
    if (level > 15 && CallControl(transport, "query_tidewell_codebase", nullptr, 0, level,
                                  m_request.timeout, m_ticket) == 0)
        extension->tidewellCodebase = 1;
    if (level > 12) {
        const auto& name = m_request.applicationName;
        if (name && SendText(m_record, "trpc_set_application_name", name->c_str(),
                             m_request.timeout, m_ticket))
            ReplaceText(extension->appName, *name);
        const auto& key = m_request.applicationKey;
        if (key && SendText(m_record, "trpc_set_application_key", key->c_str(),
                            m_request.timeout, m_ticket))
            ReplaceText(extension->appKey, *key);
        if (m_request.utf8) {
            if (level > 15 && SendText(m_record, "trpc_set_utf8_connection_version", "1",
                                       m_request.timeout, m_ticket))
                extension->utf8Accepted = 1;
            extension->utf8Requested = 1;
        }
    }
    char* fingerprints = nullptr;
    if (CallControl(transport, "trpc_get_fingerprints", nullptr, 0, level,
                    FingerprintTimeoutSeconds, m_ticket, &fingerprints) > 0 &&
        fingerprints != nullptr)
        trpc_client_add_fingerprints(m_record, fingerprints);
    concord_core_free(fingerprints);
    if (m_agreedLevel > 14 && m_connectedPort % TlsPortOffset == StandardPort() % TlsPortOffset)
        concord_get_server_status_event(m_record);
    StoreState(extension, StateConnected);
    return ResultOk;
}

// init_connect_once: one attempt on the given record, or on one it makes and releases again
// when the attempt fails.
ConcordResult ConnectOnce(const ConnectRequest& request, ConcordServerHandle* record,
                          ConcordServerHandle** handleAddress, ConcordNBTicket* ticket,
                          cshx* extension, bool fullDisconnect)
{
    const bool madeRecord = record == nullptr;
    if (madeRecord && (record = MakeRecord()) == nullptr)
        return ResultGeneralFailure;
    if (handleAddress != nullptr) {
        auto lock = ConnectionRecords::Instance().Lock();
        StoreHandle(handleAddress, record);
    }
    const ConcordResult result =
        ConnectAttempt(request, record, extension, ticket, fullDisconnect).Run();
    if (result != ResultOk && madeRecord) {
        auto lock = ConnectionRecords::Instance().Lock();
        if (handleAddress != nullptr)
            StoreHandle(handleAddress, nullptr);
        ReleaseRecord(record);
    }
    return result;
}

struct PassOutcome
{
    ConcordResult result = ResultConnectionFailed;
    bool cancelled = false;
};

// Attempts with back-off until one connects, the tries are used up (none: no limit) or the
// ticket is cancelled.
PassOutcome ConnectPass(const ConnectRequest& request, int32_t tryCount,
                        ConcordServerHandle* record, ConcordServerHandle** handleAddress,
                        ConcordNBTicket* ticket, cshx* extension)
{
    PassOutcome pass;
    for (int32_t attempts = 0;
         pass.result != ResultOk && (tryCount <= 0 || attempts < tryCount) && !pass.cancelled;
         ++attempts) {
        if (attempts > 0)
            concord_core_sleep_ms(BackoffMs(attempts));
        pass.result = ConnectOnce(request, record, handleAddress, ticket, extension,
                                  /*fullDisconnect=*/extension == nullptr);
        pass.cancelled = nb_check_canceled_oneshot(ticket) != 0;
    }
    return pass;
}

// The watcher of an auto-reconnect connect: gives the reconnect signal once its ticket is
// cancelled (at once without a ticket).
struct Watcher
{
    ConcordNBTicket* ticket = nullptr;
    void* signal = nullptr; // osa mutex, taken by the connect
    void* thread = nullptr;
};

void* auto_reconnect_wait_for_canceled_fn(void* argument)
{
    auto* watcher = static_cast<Watcher*>(argument);
    if (watcher->ticket != nullptr)
        nb_block_until_canceled(watcher->ticket);
    osa_mutex_give(watcher->signal);
    return nullptr;
}

// The auto-reconnect connect. Its signal (cshx.reconnectMutex) stays taken while connected:
// the watcher gives it when the ticket is cancelled, the runtime when the connection is lost,
// and taking it again consumes that one signal and arms it for the next connection.
class ReconnectingConnect
{
public:
    ReconnectingConnect(const ConnectRequest& request, int32_t tryCount,
                        ConcordServerHandle* record, ConcordServerHandle** handleAddress,
                        ConcordNBTicket* ticket)
        : m_request(request), m_tryCount(tryCount < 0 ? 0 : tryCount), m_record(record),
          m_madeRecord(record == nullptr), m_handleAddress(handleAddress)
    {
        m_watcher.ticket = ticket;
    }

    ConcordResult Run();

private:
    bool Start();
    void StopWatcher();
    ConcordResult Finish();

    const ConnectRequest& m_request;
    const int32_t m_tryCount;
    ConcordServerHandle* m_record;
    const bool m_madeRecord;
    ConcordServerHandle** const m_handleAddress;
    Watcher m_watcher;
    cshx* m_extension = nullptr;
};

ConcordResult ReconnectingConnect::Run()
{
    if (!Start())
        return ResultGeneralFailure;
    ConcordNBTicket* const ticket = m_watcher.ticket;
    for (;;) {
        const PassOutcome pass =
            ConnectPass(m_request, m_tryCount, m_record, m_handleAddress, ticket, m_extension);
        if (pass.cancelled || pass.result != ResultOk || nb_update_progress(ticket, 0.0f, 1) != 0)
            break;
        osa_mutex_take(m_watcher.signal);
        if (nb_check_canceled_oneshot(ticket) != 0)
            break;
        init_do_the_core_disconnect(m_record, m_extension, 0); // the connection was lost
    }
    return Finish();
}

bool ReconnectingConnect::Start()
{
    m_watcher.signal = osa_mutex_create(1);
    if (m_watcher.signal == nullptr)
        return false;
    osa_mutex_take(m_watcher.signal);
    if (nb_spawn_thread2(&m_watcher.thread, auto_reconnect_wait_for_canceled_fn, &m_watcher) != 0) {
        osa_mutex_destroy(m_watcher.signal);
        return false;
    }
    if (m_madeRecord)
        m_record = MakeRecord();
    auto lock = ConnectionRecords::Instance().Lock();
    if (m_record != nullptr)
        m_extension = create_or_set_new_cshx(m_record, m_request.host->c_str(),
                                             CText(SplitSslSuffix(m_request.mode).mode), nullptr);
    if (m_extension == nullptr) {
        if (m_madeRecord && m_record != nullptr)
            ReleaseRecord(m_record);
        lock.unlock();
        StopWatcher();
        osa_mutex_destroy(m_watcher.signal);
        return false;
    }
    StoreField(m_record->user, nullptr); // stored by the first connection, kept to the end
    StoreField(m_record->password, nullptr);
    m_extension->reconnectMutex = m_watcher.signal;
    StoreReconnectTicket(m_extension, m_watcher.ticket);
    ConnectionRecords::Instance().BeginReconnecting(m_record);
    return true;
}

void ReconnectingConnect::StopWatcher()
{
    nb_cancel(m_watcher.ticket);
    nb_wait_thread(m_watcher.thread);
}

// Ends the connection: a record this connect made goes when nothing is left to close (0, or -1
// for a connection lost while reconnecting); one still in use by other calls stays.
ConcordResult ReconnectingConnect::Finish()
{
    StopWatcher();
    ConnectionRecords& records = ConnectionRecords::Instance();
    {
        auto lock = records.Lock();
        StoreReconnectTicket(m_extension, nullptr);
    }
    ConcordServerHandle* disconnecting = m_record;
    const ConcordResult result = init_disconnect_ex(&disconnecting, m_watcher.ticket, false);
    auto lock = records.Lock();
    if (m_madeRecord && (result == ResultOk || result == ResultBadParam)) {
        ReleaseRecord(m_record);
        if (m_handleAddress != nullptr)
            StoreHandle(m_handleAddress, nullptr);
    } else if (result == ResultBadParam) {
        ReleaseCredentials(m_record); // nothing was left to close
    }
    records.EndReconnecting(m_record);
    return result;
}

} // namespace

std::optional<std::string> TextOf(const char* text)
{
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

ConnectRequest MakeConnectRequest(const char* host, const char* user, const char* password,
                                  const char* applicationName, const char* applicationKey,
                                  const char* mode, int32_t port, int32_t level, int32_t timeout,
                                  bool utf8)
{
    ConnectRequest request;
    request.host = TextOf(host);
    request.user = TextOf(user);
    request.password = TextOf(password);
    request.applicationName = TextOf(applicationName);
    request.applicationKey = TextOf(applicationKey);
    request.mode = TextOf(mode);
    request.port = port;
    request.level = level;
    request.timeout = timeout;
    request.utf8 = utf8;
    return request;
}

ConcordResult init_connect(const ConnectRequest& request, int32_t tryCount, bool autoReconnect,
                           ConcordServerHandle* record, ConcordServerHandle** handleAddress,
                           ConcordNBTicket* ticket)
{
    if (!request.host)
        return ResultHostNotFound;
    if (request.host->size() > MaxHostLength)
        return ResultBadParam;
    if (record != nullptr)
        record->host = nullptr;
    if (autoReconnect)
        return ReconnectingConnect(request, tryCount, record, handleAddress, ticket).Run();
    return ConnectPass(request, tryCount < 0 ? 2 : tryCount, record, handleAddress, ticket,
                       /*extension=*/nullptr)
        .result;
}

ConcordResult init_disconnect_ex(ConcordServerHandle** handleAddress, ConcordNBTicket* ticket,
                                 bool wait)
{
    ConnectionRecords& records = ConnectionRecords::Instance();
    auto lock = records.Lock();
    ConcordServerHandle* const handle = handleAddress != nullptr ? *handleAddress : nullptr;
    if (handle == nullptr || handle->self != handle || concord_handle_is_known(handle) == 0)
        return ResultInvalidHandle;
    cshx* const extension = concord_get_cshx(handle);
    ConcordNBTicket* const reconnect =
        extension != nullptr ? LoadReconnectTicket(extension) : nullptr;
    // The runtime counts the calls whose tickets carry this handle: our own, and those of
    // disconnects waiting for this handle's auto-reconnect connect. A connect's ticket carries
    // no handle.
    const int32_t allowed = (ticket != nullptr && ticket->serverHandle == handle ? 1 : 0) +
                            records.DisconnectsWaitingFor(handle);
    if (nb_server_handle_in_use(handle, allowed) != 0)
        return ResultBusy;
    if (reconnect != nullptr) {
        StoreReconnectTicket(extension, nullptr);
        nb_cancel(reconnect);
        if (wait) {
            records.WaitUntilReconnectingEnds(lock, handle);
            *handleAddress = nullptr;
        }
        return ResultOk;
    }
    if (extension != nullptr)
        StoreState(extension, StateClosed);
    const bool viaBridge = handle->bridge > 0 && handle->bridgeLookup != 0;
    const int32_t transport = handle->transport;
    lock.unlock(); // closing joins the connection's threads
    ConcordResult result = ResultBadParam;
    if (viaBridge) {
        auto disconnect = reinterpret_cast<BridgeDisconnect>(
            concord_new_bridge_lookup("NEW_BRIDGE_INIT_disconnectFromServer"));
        result = disconnect != nullptr ? disconnect(handle, ticket) : ResultSystemError;
    } else if (transport >= 0) {
        init_do_the_core_disconnect(handle, nullptr, 1);
        result = ResultOk;
    }
    lock.lock();
    ReleaseServerHandleExtension(handle); // after the close: the runtime gives its signal no more
    if (result != ResultOk)
        return result;
    ReleaseCredentials(handle);
    concord_core_free(handle->host);
    *handle = ConcordServerHandle{};
    handle->transport = CONCORD_CORE_TRANSPORT_CLOSED;
    // Only a ticket whose call is on this handle names it; any other (a connect's that closes
    // its record) is its caller's to read meanwhile and is left alone.
    if (ticket != nullptr && ticket->serverHandle == handle)
        ticket->serverHandle = nullptr;
    return ResultOk;
}

void init_do_the_core_disconnect(ConcordServerHandle* record, cshx* extension, int32_t flag)
{
    if (extension != nullptr)
        StoreState(extension, StateClosed);
    if (record->transport < 0)
        return;
    concord_uninit_packager(record, 0, flag);
    concord_trpc_io_disconnect(record->transport);
}

int nullok_strcasecmp(const char* first, const char* second)
{
    if (first == nullptr || second == nullptr)
        return first == second ? 0 : (first == nullptr ? 1 : -1);
    for (;; ++first, ++second) {
        const int a = std::tolower(static_cast<unsigned char>(*first));
        const int b = std::tolower(static_cast<unsigned char>(*second));
        if (a != b || a == 0)
            return a - b;
    }
}

int32_t CallControl(int32_t transport, const char* name, const char* request, int32_t length,
                    int32_t level, int32_t timeoutSeconds, ConcordNBTicket* ticket, char** reply)
{
    char* answerBuffer = nullptr;
    const int32_t answer = trpc_call(transport, name, request, length, 0, &answerBuffer, level, 0,
                                     0, timeoutSeconds, 0, 0, nullptr, ticket,
                                     concord::stubs::PassPhrase());
    if (reply != nullptr)
        *reply = answerBuffer;
    else
        concord_core_free(answerBuffer);
    return answer;
}

} // namespace cbasic
