#include "loopback/LoopbackServer.h"

#include "wire/ByteBuffer.h"
#include "wire/Frame.h"
#include "wire/Marshaller.h"

#include <ccore/ccore.h>

#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <new>

namespace loopback {

// Shared by the connection's thread, m_peers and any SendEvent under way, so it can outlive its
// connection while an event is still being written. After a drop, closed is true while the peer
// stays in m_peers until its thread ends.
struct LoopbackServer::Peer
{
    int32_t id = 0;
    int fd = -1;
    std::unique_ptr<ccore::Stream> stream; // set by the peer's thread after the handshake
    std::mutex writeMutex;                 // serialises frames on stream
    ccore::ByteWriter reply;               // the reply of the call that runs, kept between calls
    ccore::AllocationList requestBlocks;   // what the running call's request was read into
    std::string operation;                 // the running call's name, kept between calls
    std::set<int32_t> interests;           // guarded by LoopbackServer::m_mutex
    bool closed = false;                   // guarded by LoopbackServer::m_mutex
};

namespace {

// Clients name a server's standard port through CONCORD_PORT, which takes 1 to this (its TLS
// port lies 10000 above); a port the system chooses is one of these too.
constexpr uint16_t HighestStandardPort = 65535 - 10000;
// The system's choices of a port above it that are tried before the last one is taken.
constexpr int PortChoices = 64;

// A socket bound to 127.0.0.1:port (port 0: the system's choice), or -1.
int BindLoopback(uint16_t port, uint16_t& boundPort)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // getsockname reads the address back because for port 0 only the system knows the port it
    // chose. boundPort is written on success only.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    boundPort = ntohs(address.sin_port);
    return fd;
}

// A listening socket on 127.0.0.1:port, or -1. For port 0, a choice above the highest standard
// port stays bound while the system chooses again, so that it is not chosen twice.
int Listen(uint16_t port, uint16_t& boundPort)
{
    std::vector<int> tooHigh;
    int fd = BindLoopback(port, boundPort);
    // A choice of 60000 is above 55535, so its socket is held and the system asked again. After 64
    // held sockets the next choice is taken whatever its number. A fixed port is bound once and
    // never retried.
    while (port == 0 && fd >= 0 && boundPort > HighestStandardPort &&
           static_cast<int>(tooHigh.size()) < PortChoices) {
        tooHigh.push_back(fd);
        fd = BindLoopback(port, boundPort);
    }
    for (const int held : tooHigh)
        ::close(held);
    if (fd >= 0 && ::listen(fd, 64) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A connection of our own ends the accept loop's wait at once; without it the loop sees the
// stop at its next poll time-out.
void WakeAcceptLoop(uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    (void)::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::close(fd);
}

SSL_CTX* MakeServerContext(const TlsFiles& files)
{
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (context == nullptr)
        return nullptr;
    // The certificate goes in first, so that OpenSSL can check the private key against it and fail
    // here rather than at the first handshake.
    if (SSL_CTX_use_certificate_chain_file(context, files.certificateFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context, files.privateKeyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
        SSL_CTX_free(context);
        return nullptr;
    }
    return context;
}

// The status of a call whose handler threw (CONCORD_RESULT_SYSTEM_ERROR).
constexpr int32_t HandlerFailed = -3;

// -1 refuses the requested level.
int16_t AgreeLevel(int16_t requested, int16_t lowest, int16_t maxLevel)
{
    // With lowest 2 and maxLevel 5, a request for 1 is refused, 3 stays 3, 9 is lowered to 5, and
    // 0 or less, which names no level, gets 5.
    if (requested > 0 && requested < lowest)
        return -1;
    return requested <= 0 || requested > maxLevel ? maxLevel : requested;
}

} // namespace

// Found by name over the process when a client switches to in-process calls.
extern "C" __attribute__((visibility("default"))) const char* trpc_server_lpc_test(void)
{
    return CONCORD_IN_PROCESS_ANSWER;
}

LoopbackServer::LoopbackServer(uint16_t port, int16_t maxLevel, const TlsFiles* tls)
    : m_maxLevel(maxLevel)
{
    // When the TLS files cannot be loaded, the constructor returns before it listens or starts a
    // thread; it does not fall back to plain connections.
    if (tls != nullptr) {
        m_tls = MakeServerContext(*tls);
        if (m_tls == nullptr)
            return;
    }
    m_listenFd = Listen(port, m_port);
    if (m_listenFd >= 0)
        m_acceptThread = std::thread([this] { AcceptLoop(); });
}

LoopbackServer::~LoopbackServer()
{
    // Set before the wake-up, so that the woken accept loop finds it true and ends. The accept
    // thread is joined before the connections are dropped, which leaves nobody to add a peer after
    // the drop.
    m_stopping = true;
    if (m_listenFd >= 0) {
        WakeAcceptLoop(m_port);
        ::shutdown(m_listenFd, SHUT_RDWR);
    }
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    DropConnections();
    std::vector<std::thread> ended;
    {
        // Each connection thread moves itself to m_endedThreads as its last step under the lock.
        std::unique_lock<std::mutex> lock(m_mutex);
        // Waits for the threads to hand over their handles, then joins them without the lock,
        // which they need in order to finish.
        m_connectionEnded.wait(lock, [this] { return m_peerThreads.empty(); });
        ended.swap(m_endedThreads);
    }
    m_interestChanged.notify_all();
    for (std::thread& thread : ended)
        thread.join();
    // The listening socket and the TLS context go last, once no thread can still be polling the
    // one or using the other.
    if (m_listenFd >= 0)
        ::close(m_listenFd);
    SSL_CTX_free(m_tls);
}

void LoopbackServer::AcceptLoop()
{
    while (!m_stopping) {
        pollfd p{m_listenFd, POLLIN, 0};
        // The time-out of 200 ms bounds how long a stop can go unseen when no wake-up connection
        // gets through.
        if (::poll(&p, 1, 200) <= 0)
            continue;
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // While m_accepting is false a client still connects, but its socket is closed at once.
        // StartConnection takes the descriptor over only when it returns true; otherwise it is
        // closed here.
        if (!m_accepting || !StartConnection(fd))
            ::close(fd);
    }
}

bool LoopbackServer::StartConnection(int fd)
{
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // Held to the end: the new thread needs this mutex before it serves or removes its peer, so it
    // finds its handle in m_peerThreads and its peer in m_peers.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stopping)
        return false;
    // Without memory or a thread the connection is refused and the server goes on.
    std::shared_ptr<Peer> peer;
    std::map<int32_t, std::thread>::iterator slot;
    try {
        peer = std::make_shared<Peer>();
        // Room is made before the thread exists, because a failure after its start could no longer
        // be undone by returning false. The capacity asked for grows as 1, 3, 7.
        if (m_peers.size() == m_peers.capacity())
            m_peers.reserve(2 * m_peers.size() + 1);
        // An empty thread holds the place in the map, so the allocation is done before the real
        // thread starts; the catch below takes the place out again when it cannot start.
        slot = m_peerThreads.emplace(m_nextConnectionId, std::thread()).first;
    } catch (const std::bad_alloc&) {
        return false;
    }
    peer->id = m_nextConnectionId++;
    peer->fd = fd;
    try {
        slot->second = std::thread([this, peer] { RunConnection(peer); });
    } catch (const std::exception&) {
        m_peerThreads.erase(slot);
        return false;
    }
    m_peers.push_back(peer); // reserved above: cannot throw
    return true;
}

void LoopbackServer::RunConnection(const std::shared_ptr<Peer>& peer)
{
    Serve(peer);
    std::vector<std::thread> ended;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        peer->closed = true;
        m_peers.erase(std::find(m_peers.begin(), m_peers.end(), peer));
        // The earlier handles are taken before this thread adds its own, so it never joins itself.
        // They are joined after the lock is released.
        ended.swap(m_endedThreads);
        // The destructor, or the next connection to end, joins this thread.
        auto self = m_peerThreads.find(peer->id);
        m_endedThreads.push_back(std::move(self->second));
        m_peerThreads.erase(self);
        m_connectionEnded.notify_all();
    }
    for (std::thread& thread : ended)
        thread.join();
}

void LoopbackServer::Serve(const std::shared_ptr<Peer>& peer)
{
    // Made without m_mutex, since a TLS handshake waits for the client and would hold up the whole
    // server. Until the stream is stored, DropConnections works on the bare descriptor.
    std::unique_ptr<ccore::Stream> stream =
        m_tls != nullptr ? ccore::MakeTlsServerStream(peer->fd, m_tls)
                         : ccore::MakePlainStream(peer->fd);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        peer->stream = std::move(stream);
        // The peer may have been dropped during the handshake, in which case closed is already
        // true and no call is read.
        if (peer->stream == nullptr || peer->closed)
            return;
    }
    ccore::Stream& io = *peer->stream;
    ccore::FrameHeader header;
    ccore::Frame frame;
    ccore::HelloFrame hello;
    if (!ccore::ReadFrameHeader(io, header) || header.kind != ccore::FrameKind::Hello ||
        !ccore::ReadFrameBody(io, header, frame) || !ccore::DecodeHello(frame, hello)) {
        io.Shutdown();
        return;
    }
    ccore::HelloFrame answer;
    answer.level = AgreeLevel(hello.level, m_lowestLevel, m_maxLevel);
    answer.processId = static_cast<int32_t>(::getpid());
    {
        // The answer goes out even when the level is -1, so the client learns of the refusal
        // before the connection is shut down. No event can come ahead of it, as a peer has no
        // interests before its first call.
        std::lock_guard<std::mutex> lock(peer->writeMutex);
        ccore::WriteFrame(io, ccore::FrameKind::HelloReply, 0, ccore::EncodeHello(answer));
    }
    if (answer.level < 0) {
        io.Shutdown();
        return;
    }
    // The next call is read only after the reply to the last one is written, which is what lets
    // the peer's buffers be used again. A frame of another kind, or one that cannot be decoded,
    // ends the connection.
    while (ccore::ReadFrame(io, frame)) {
        ccore::CallFrame request;
        if (frame.kind != ccore::FrameKind::Call || !ccore::DecodeCall(frame, request))
            break;
        peer->operation.assign(request.name);
        ServerCall call(peer->operation, peer->id, request.payload, request.payloadSize,
                        peer->reply, peer->requestBlocks);
        call.major = request.major;
        call.minor = request.minor;
        call.timeoutSeconds = request.timeoutSeconds;
        call.callMode = request.callMode;
        call.fingerprint = request.fingerprint;
        // Runs without writeMutex, so a handler may call SendEvent; an event sent to its own
        // connection then arrives before the reply.
        const int32_t status = Answer(*peer, call);
        std::lock_guard<std::mutex> lock(peer->writeMutex);
        if (!ccore::WriteReplyFrame(io, frame.callId, status, call.ReplyPayload(),
                                    call.ReplySize(), call.HasReply()))
            break;
    }
    io.Shutdown();
}

// Whatever a handler throws ends its own call, never the connection's thread and with it the
// process.
int32_t LoopbackServer::Answer(Peer& peer, ServerCall& call)
{
    try {
        return Dispatch(peer, call);
    } catch (...) {
        // Whatever part of a reply the handler had put together is discarded, and the client gets
        // the status alone.
        call.DropReply();
        return HandlerFailed;
    }
}

int32_t LoopbackServer::Dispatch(Peer& peer, ServerCall& call)
{
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Counted before the checks, so calls that are refused or have no handler count too.
        ++m_callCounts[call.Name()];
        auto fingerprints = m_fingerprints.find(call.Name());
        // The check applies only to operations with registered fingerprints. The call passes with
        // the word "match" or with the second value of any registered pair; the first values are
        // not compared.
        if (fingerprints != m_fingerprints.end() && call.fingerprint != "match" &&
            std::none_of(fingerprints->second.begin(), fingerprints->second.end(),
                         [&call](const FingerprintPair& pair) {
                             return pair.second == call.fingerprint;
                         }))
            return -99; // CONCORD_RESULT_FUNCTION_NOT_COMPATIBLE
        auto found = m_handlers.find(call.Name());
        if (found != m_handlers.end())
            handler = found->second;
    }
    // The handler was copied under the lock and runs without it, so it may call back into the
    // server, and Handle may replace it meanwhile. Being tried before Builtin, a registered
    // handler can take the place of a built-in operation such as trpc_ping.
    if (handler)
        return handler(call);
    int32_t status = 0;
    if (Builtin(peer, call, status))
        return status;
    return -100; // CONCORD_RESULT_FUNCTION_NOT_AVAILABLE
}

// Returns whether the name is a built-in operation; the outcome of the call itself goes into
// status. A request whose code cannot be read is thus still handled, with the failed read's status
// and no interest changed.
bool LoopbackServer::Builtin(Peer& peer, ServerCall& call, int32_t& status)
{
    const std::string& name = call.Name();
    if (name == "trpc_ping") {
        status = 0;
        return true;
    }
    if (name == "trpc_set_interest" || name == "trpc_unset_interest") {
        int32_t code = 0;
        status = call.Read("%n", &code);
        const bool asks = status == 0 && name == "trpc_set_interest";
        InterestObserver observer;
        if (status == 0) {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (asks)
                peer.interests.insert(code);
            else
                peer.interests.erase(code);
            observer = m_interestObserver;
        }
        m_interestChanged.notify_all();
        // Called without m_mutex and before the reply is written, so the observer may send the
        // event at once. It runs for a repeated request for the same code as well.
        if (asks && observer)
            observer(code);
        return true;
    }
    if (name == "trpc_get_fingerprints") {
        std::vector<const char*> first;
        std::vector<const char*> second;
        // Kept until Reply has run, because the vectors hold pointers into the strings of
        // m_fingerprints.
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& entry : m_fingerprints) {
            for (const FingerprintPair& pair : entry.second) {
                first.push_back(pair.first.c_str());
                second.push_back(pair.second.c_str());
            }
        }
        const int32_t count = static_cast<int32_t>(first.size());
        call.Reply("%n%0n@0s%0n@0s", count, second.data(), 1, count, first.data(), 1, count);
        status = count;
        return true;
    }
    return false;
}

void LoopbackServer::Handle(const std::string& operation, Handler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handlers[operation] = std::move(handler);
}

void LoopbackServer::SetFingerprints(const std::string& operation, const std::string& first,
                                     const std::string& second)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Replaces whatever pairs the operation had, whereas AddFingerprints appends one, so that
    // clients with different second values are accepted side by side.
    m_fingerprints[operation] = {{first, second}};
}

void LoopbackServer::AddFingerprints(const std::string& operation, const std::string& first,
                                     const std::string& second)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fingerprints[operation].emplace_back(first, second);
}

// Receivers are picked under m_mutex but written to after its release, so a client that reads
// slowly does not block the rest of the server. The shared pointers keep a peer and its stream
// alive if its connection ends in between. The body is encoded once for all receivers.
void LoopbackServer::SendEvent(int32_t code, int32_t argument, const void* data, std::size_t size)
{
    std::vector<std::shared_ptr<Peer>> receivers;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& peer : m_peers)
            if (!peer->closed && peer->stream != nullptr && peer->interests.count(code) != 0)
                receivers.push_back(peer);
    }
    const std::vector<uint8_t> body = ccore::EncodeEvent(code, argument, data, size);
    for (const auto& peer : receivers) {
        std::lock_guard<std::mutex> lock(peer->writeMutex);
        ccore::WriteFrame(*peer->stream, ccore::FrameKind::Event, 0, body);
    }
}

void LoopbackServer::SetInterestObserver(InterestObserver observer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_interestObserver = std::move(observer);
}

// Shuts the connections down without waiting: each thread wakes from its read, leaves Serve and
// removes its own peer. WaitForConnections(0) afterwards waits until that is done.
void LoopbackServer::DropConnections()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& peer : m_peers) {
        if (peer->stream != nullptr)
            peer->stream->Shutdown();
        else
            ::shutdown(peer->fd, SHUT_RDWR);
        peer->closed = true;
    }
}

std::vector<std::string> LoopbackServer::Operations() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> names;
    for (const auto& entry : m_handlers)
        names.push_back(entry.first);
    return names;
}

// Gives a copy, empty when nothing is registered for the name; built-in operations are not found
// here.
Handler LoopbackServer::HandlerOf(const std::string& operation) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_handlers.find(operation);
    return found == m_handlers.end() ? Handler{} : found->second;
}

int32_t LoopbackServer::CallCount(const std::string& operation) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_callCounts.find(operation);
    return found == m_callCounts.end() ? 0 : found->second;
}

// Leaves out dropped connections at once, though their threads may still be finishing.
int32_t LoopbackServer::ConnectionCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int32_t>(std::count_if(m_peers.begin(), m_peers.end(),
                                              [](const auto& peer) { return !peer->closed; }));
}

// Waits until at most count peers are left, with no time limit. Dropped peers count until their
// threads have removed them, so this can wait while ConnectionCount is already 0.
void LoopbackServer::WaitForConnections(int32_t count)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_connectionEnded.wait(lock, [&] { return static_cast<int32_t>(m_peers.size()) <= count; });
}

// Includes ended threads that are not joined yet, but not the accept thread. After two connections
// have come and gone one is still counted: the second joined the first, and nobody has joined the
// second.
int32_t LoopbackServer::ThreadCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int32_t>(m_peerThreads.size() + m_endedThreads.size());
}

// Counts connections, not requests: a client that asks twice for the same code is one. It also
// returns when the server is stopping, so a return alone does not prove that the count was
// reached.
void LoopbackServer::WaitForInterest(int32_t code, int32_t count)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_interestChanged.wait(lock, [&] {
        const auto interested = std::count_if(m_peers.begin(), m_peers.end(), [&](const auto& p) {
            return !p->closed && p->interests.count(code) != 0;
        });
        return m_stopping || interested >= count;
    });
}

} // namespace loopback
