#include "Connection.h"

#include "Ticket.h"
#include "wire/ByteBuffer.h"
#include "wire/WaitLimit.h"

#include <openssl/ssl.h>

#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>

namespace ccore {

namespace {

struct SslContextFree
{
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};
using SslContext = std::unique_ptr<SSL_CTX, SslContextFree>;

// The server's certificate is checked against CONCORD_TLS_TRUST_FILE when it is set, else
// against the system's trust store.
SslContext MakeClientContext()
{
    SslContext context(SSL_CTX_new(TLS_client_method()));
    if (context == nullptr)
        return nullptr;
    SSL_CTX_set_min_proto_version(context.get(), TLS1_2_VERSION);
    const char* trustFile = std::getenv("CONCORD_TLS_TRUST_FILE");
    const bool trusted = trustFile != nullptr && *trustFile != '\0'
                             ? SSL_CTX_load_verify_locations(context.get(), trustFile, nullptr) == 1
                             : SSL_CTX_set_default_verify_paths(context.get()) == 1;
    return trusted ? std::move(context) : nullptr;
}

void SetReceiveTimeout(int fd, int seconds)
{
    timeval timeout{seconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
}

// Codes of concord_trpc_io_initialize.
constexpr int32_t UnknownHost = -2;
constexpr int32_t ConnectFailed = -9;

// Bounds of a connect given no time-out: the system's usual TCP connect time-out, and the wait
// for the server's first answer.
constexpr int DefaultConnectSeconds = 75;
constexpr int DefaultAnswerSeconds = 30;

// Events wait for the callbacks in a queue of at most this many, and of this many body bytes;
// a server that sends past either has broken the protocol and loses the connection.
constexpr std::size_t MaxQueuedEvents = 4096;
constexpr std::size_t MaxQueuedEventBytes = 64u * 1024 * 1024;

int32_t FailedConnect(const WaitLimit& limit)
{
    return limit.IsCancelled() ? CONCORD_CORE_CANCELED : ConnectFailed;
}

} // namespace

Connection::Connection(std::unique_ptr<Stream> stream, int32_t serverProcessId)
    : m_stream(std::move(stream)), m_serverProcessId(serverProcessId)
{
}

Connection::~Connection()
{
    // Close() joined or detached both threads; they hold a reference while they run.
}

int32_t Connection::Open(const std::string& host, int port, int32_t& level, int timeoutSeconds,
                         bool useTls, std::shared_ptr<Connection>& connection)
{
    // A connect on a ticket's thread ends when that ticket is cancelled.
    const WaitLimit limit(timeoutSeconds > 0 ? timeoutSeconds : DefaultConnectSeconds,
                          RunningTicketIsCancelled);
    const int fd = ConnectTcp(host, port, limit);
    if (fd == -1)
        return UnknownHost;
    if (fd == -3)
        return CONCORD_CORE_CANCELED;
    if (fd < 0)
        return ConnectFailed;
    SetReceiveTimeout(fd, timeoutSeconds > 0 ? timeoutSeconds : DefaultAnswerSeconds);
    std::unique_ptr<Stream> stream;
    if (useTls) {
        SslContext context = MakeClientContext();
        if (context == nullptr) {
            ::close(fd);
            return ConnectFailed;
        }
        stream = MakeTlsClientStream(fd, context.get(), host, limit);
    } else {
        stream = MakePlainStream(fd);
    }
    if (stream == nullptr)
        return FailedConnect(limit);

    HelloFrame hello;
    hello.level = static_cast<int16_t>(level);
    hello.processId = static_cast<int32_t>(::getpid());
    FrameHeader header;
    Frame answer;
    HelloFrame agreed;
    if (!WriteFrame(*stream, FrameKind::Hello, 0, EncodeHello(hello)) ||
        !ReadFrameHeader(*stream, header) || header.kind != FrameKind::HelloReply ||
        !ReadFrameBody(*stream, header, answer) || !DecodeHello(answer, agreed) ||
        agreed.version != WireVersion)
        return FailedConnect(limit);
    if (agreed.level < 0)
        return CONCORD_CORE_LEVEL_REFUSED;
    // The reader thread waits as long as the connection lives.
    stream->LimitWaits(nullptr);
    if (!useTls)
        SetReceiveTimeout(fd, 0);
    level = agreed.level;
    connection.reset(new Connection(std::move(stream), agreed.processId));
    connection->Start();
    return 0;
}

void Connection::Start()
{
    auto self = shared_from_this();
    m_reader = std::thread([self] { self->ReadLoop(); });
    std::lock_guard<std::mutex> lock(m_callbackMutex);
    m_eventThread = std::thread([self] { self->EventLoop(); });
    m_eventThreadId = m_eventThread.get_id();
}

bool Connection::IsOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_open;
}

void Connection::SetLossSignal(void* osaMutex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lossSignal = osaMutex;
}

int32_t Connection::Call(const CallRequest& request, char** reply)
{
    // A call of a cancelled ticket is not sent: the server would act on it unseen.
    if (request.ticket != nullptr && nb_is_canceled(request.ticket))
        return -103;
    PendingCall pending;
    uint32_t callId = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_open)
            return m_lost ? -9 : CONCORD_CORE_TRANSPORT_CLOSED;
        callId = m_nextCallId++;
        if (m_nextCallId == 0)
            m_nextCallId = 1;
        m_pending.push_back(Waiting{callId, &pending});
        pending.arrived = LendWake();
    }
    CallFrame call;
    call.name = request.name;
    call.major = static_cast<uint16_t>(request.major);
    call.minor = static_cast<uint16_t>(request.minor);
    call.fingerprint = request.fingerprint;
    call.timeoutSeconds = request.timeoutSeconds;
    call.callMode = request.callMode;
    call.payload = request.payload;
    call.payloadSize = request.payloadSize;
    bool sent = false;
    {
        std::lock_guard<std::mutex> lock(m_writeMutex);
        sent = WriteCallFrame(*m_stream, callId, call);
    }
    if (!sent) {
        std::lock_guard<std::mutex> lock(m_mutex);
        ForgetPending(callId);
        TakeBackWake(pending.arrived);
        HandOnTurn();
        return -9;
    }
    const int32_t status = WaitForReply(pending, callId, request);
    *reply = pending.reply;
    return status;
}

int32_t Connection::WaitForReply(PendingCall& pending, uint32_t callId, const CallRequest& request)
{
    using Clock = std::chrono::steady_clock;
    const bool hasDeadline = request.timeoutSeconds > 0;
    const Clock::time_point deadline =
        hasDeadline ? Clock::now() + std::chrono::seconds(request.timeoutSeconds)
                    : Clock::time_point();
    // What this caller reads, a frame others wait for included, is bounded by its deadline and
    // its ticket's cancel: a frame that comes in part keeps its place for the next reader.
    ConcordNBTicket* const ticket = request.ticket;
    const WaitLimit limit(
        hasDeadline ? std::optional<Clock::time_point>(deadline) : std::nullopt,
        ticket != nullptr ? std::function<bool()>([ticket] { return nb_is_canceled(ticket) != 0; })
                          : nullptr);
    const WaitLimit* const readLimit = hasDeadline || ticket != nullptr ? &limit : nullptr;
    // With a ticket the wait wakes now and then to notice a cancel.
    const auto slice = std::chrono::milliseconds(ticket != nullptr ? 20 : 1000);
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (pending.done) {
            TakeBackWake(pending.arrived);
            return pending.status;
        }
        int32_t abandonedWith = 0;
        if (hasDeadline && Clock::now() >= deadline)
            abandonedWith = -102;
        else if (ticket != nullptr && nb_is_canceled(ticket))
            abandonedWith = -103;
        if (abandonedWith != 0) {
            ForgetPending(callId);
            TakeBackWake(pending.arrived);
            HandOnTurn();
            return abandonedWith;
        }
        // A caller that finds nobody reading reads the stream itself until its reply is in,
        // handing on the others' replies and the events; the others wait to be handed theirs.
        // The turn is taken and given back under the lock this wait holds anyway.
        if (!m_reading && !m_ended) {
            using std::chrono::milliseconds;
            milliseconds wait = std::chrono::duration_cast<milliseconds>(slice);
            if (hasDeadline)
                wait = std::clamp(std::chrono::ceil<milliseconds>(deadline - Clock::now()),
                                  milliseconds(1), wait);
            m_reading = true;
            lock.unlock();
            const bool alive = ReadWhileBuffered(static_cast<int>(wait.count()), readLimit);
            lock.lock();
            m_reading = false;
            std::condition_variable* next = NextReader();
            if (next != nullptr || !alive) {
                lock.unlock();
                if (next != nullptr)
                    next->notify_one();
                if (!alive)
                    EndOfStream();
                lock.lock();
            }
            continue;
        }
        pending.arrived->wait_for(lock, slice);
    }
}

// The reader thread reads while no call waits for its reply; the callers read meanwhile.
void Connection::ReadLoop()
{
    // While calls come and go the reader looks now and then whether the connection has fallen
    // idle, so that no call has to wake it on its way out. A call since the reader last waited
    // for the socket counts too: the callers read what comes, so the reader stays off the
    // socket rather than wake with every reply. Events that come in the meantime wait at most
    // this long.
    constexpr auto lookAgain = std::chrono::milliseconds(10);
    uint32_t callIdAtLook = [this] {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nextCallId;
    }();
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            while (!m_ended &&
                   (m_reading || !m_pending.empty() || m_nextCallId != callIdAtLook)) {
                callIdAtLook = m_nextCallId;
                m_readerWake.wait_for(lock, lookAgain);
            }
            if (m_ended)
                return;
        }
        // Waiting here takes no turn, so a caller that comes meanwhile reads its own reply.
        m_stream->WaitReadable(-1);
        if (!ReadTurn())
            return;
    }
}

bool Connection::ReadTurn()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_reading || m_ended || !m_pending.empty())
            return !m_ended;
        m_reading = true;
    }
    const bool alive = ReadWhileBuffered(0, nullptr);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reading = false;
        HandOnTurn();
    }
    if (!alive)
        EndOfStream();
    return alive;
}

bool Connection::ReadWhileBuffered(int timeoutMs, const WaitLimit* limit)
{
    // Frames the stream already holds are read before the turn goes: nobody's wait for the
    // socket would see them. A read whose limit runs out has taken all the stream held.
    if (!m_stream->FillWithin(timeoutMs))
        return true;
    for (;;) {
        const ReadOutcome outcome = ReadOneFrame(limit);
        if (outcome == ReadOutcome::Failed)
            return false;
        if (outcome == ReadOutcome::OutOfTime || !m_stream->HasBufferedBytes())
            return true;
    }
}

void Connection::HandOnTurn()
{
    if (std::condition_variable* next = NextReader())
        next->notify_one();
}

std::condition_variable* Connection::NextReader() const
{
    return m_reading || m_pending.empty() ? nullptr : m_pending.front().call->arrived;
}

std::condition_variable* Connection::LendWake()
{
    if (m_spareWakes.empty())
        return &m_wakes.emplace_back();
    std::condition_variable* wake = m_spareWakes.back();
    m_spareWakes.pop_back();
    return wake;
}

void Connection::TakeBackWake(std::condition_variable* wake)
{
    m_spareWakes.push_back(wake);
}

Connection::PendingCall* Connection::ForgetPending(uint32_t callId)
{
    const auto found =
        std::find_if(m_pending.begin(), m_pending.end(),
                     [callId](const Waiting& waiting) { return waiting.callId == callId; });
    if (found == m_pending.end())
        return nullptr;
    PendingCall* call = found->call;
    *found = m_pending.back();
    m_pending.pop_back();
    return call;
}

ReadOutcome Connection::ReadOneFrame(const WaitLimit* limit)
{
    const ReadOutcome outcome = m_frames.Read(*m_stream, limit);
    if (outcome != ReadOutcome::Done)
        return outcome;
    const FrameHeader& header = m_frames.Header();
    if (header.kind == FrameKind::Reply) {
        DeliverReply(header.callId, m_frames.TakeReply());
        return ReadOutcome::Done;
    }
    if (header.kind == FrameKind::Event && !QueueEvent(m_frames.LastFrame())) {
        m_stream->Shutdown();
        return ReadOutcome::Failed;
    }
    return ReadOutcome::Done;
}

void Connection::EndOfStream()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_ended)
            return;
        m_ended = true;
        m_lost = m_open;
        m_open = false;
        if (m_lost && m_lossSignal != nullptr)
            osa_mutex_give(m_lossSignal);
    }
    FailAllPending();
    m_eventQueued.notify_all();
    m_readerWake.notify_all();
}

// A stray or broken reply is dropped; its caller times out or sees the close.
void Connection::DeliverReply(uint32_t callId, const ReplyBody& reply)
{
    if (!reply.wellFormed)
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    PendingCall* found = ForgetPending(callId);
    if (found == nullptr) {
        lock.unlock();
        std::free(reply.buffer);
        return;
    }
    PendingCall& pending = *found;
    pending.status = reply.hasPayload && reply.buffer == nullptr ? -11 : reply.status;
    pending.reply = reply.buffer;
    pending.done = true;
    std::condition_variable* wake = pending.arrived;
    lock.unlock();
    wake->notify_one();
}

// False when the queue is full: the events still queued are dropped with the connection.
bool Connection::QueueEvent(const Frame& frame)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_events.size() >= MaxQueuedEvents ||
            frame.body.size() > MaxQueuedEventBytes - m_queuedEventBytes) {
            m_events.clear();
            m_queuedEventBytes = 0;
            return false;
        }
        m_events.push_back(frame);
        m_queuedEventBytes += frame.body.size();
    }
    m_eventQueued.notify_one();
    return true;
}

void Connection::FailAllPending()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int32_t status = m_lost ? -9 : CONCORD_CORE_TRANSPORT_CLOSED;
    for (const Waiting& waiting : m_pending) {
        waiting.call->status = status;
        waiting.call->done = true;
        waiting.call->arrived->notify_one();
    }
    m_pending.clear();
}

void Connection::EventLoop()
{
    for (;;) {
        Frame frame;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_eventQueued.wait(lock, [this] { return !m_events.empty() || !m_open; });
            if (m_events.empty())
                return;
            frame = std::move(m_events.front());
            m_events.pop_front();
            m_queuedEventBytes -= frame.body.size();
        }
        EventFrame decoded;
        if (!DecodeEvent(frame, decoded))
            continue;
        const ConcordEvent event{decoded.code, decoded.argument, decoded.payload,
                                 static_cast<int32_t>(decoded.payloadSize)};
        std::vector<Callback> callbacks;
        {
            std::lock_guard<std::mutex> lock(m_callbackMutex);
            callbacks = m_callbacks;
        }
        for (const Callback& callback : callbacks) {
            {
                std::lock_guard<std::mutex> lock(m_callbackMutex);
                bool stillRegistered = false;
                for (const Callback& c : m_callbacks)
                    stillRegistered = stillRegistered || c == callback;
                if (!stillRegistered)
                    continue;
                m_running = callback;
            }
            callback.function(&event, callback.context);
            {
                std::lock_guard<std::mutex> lock(m_callbackMutex);
                m_running = Callback{nullptr, nullptr};
            }
            m_callbackDone.notify_all();
        }
    }
}

void Connection::AddCallback(ConcordEventCallback callback, void* context)
{
    std::lock_guard<std::mutex> lock(m_callbackMutex);
    m_callbacks.push_back(Callback{callback, context});
}

bool Connection::DeleteCallback(ConcordEventCallback callback, void* context)
{
    const Callback target{callback, context};
    std::unique_lock<std::mutex> lock(m_callbackMutex);
    bool found = false;
    for (auto it = m_callbacks.begin(); it != m_callbacks.end(); ++it) {
        if (*it == target) {
            m_callbacks.erase(it);
            found = true;
            break;
        }
    }
    if (std::this_thread::get_id() != m_eventThreadId)
        m_callbackDone.wait(lock, [&] { return !(m_running == target); });
    return found;
}

int32_t Connection::AddInterest(int32_t eventCode, const std::function<int32_t()>& send)
{
    std::lock_guard<std::mutex> lock(m_interestMutex);
    int32_t& subscriptions = m_interests[eventCode];
    if (subscriptions == 0) {
        const int32_t status = send();
        if (status != 0) {
            m_interests.erase(eventCode);
            return status;
        }
    }
    ++subscriptions;
    return 0;
}

int32_t Connection::RemoveInterest(int32_t eventCode, const std::function<int32_t()>& send)
{
    std::lock_guard<std::mutex> lock(m_interestMutex);
    const auto found = m_interests.find(eventCode);
    if (found != m_interests.end() && --found->second > 0)
        return 0;
    if (found != m_interests.end())
        m_interests.erase(found);
    return send();
}

void Connection::Close()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = false;
    }
    m_stream->Shutdown();
    m_eventQueued.notify_all();
    std::lock_guard<std::mutex> closing(m_closeMutex);
    const auto self = std::this_thread::get_id();
    for (std::thread* thread : {&m_reader, &m_eventThread}) {
        if (!thread->joinable())
            continue;
        if (thread->get_id() == self)
            thread->detach();
        else
            thread->join();
    }
}

} // namespace ccore
