// Connections of the runtime against the loopback server: events and their callbacks, TLS,
// a lost connection, cancelling a waiting call.
#include "ConnectedHandle.h"
#include "Gate.h"
#include "ScopedEnvironment.h"
#include "TestCertificate.h"
#include "concordprobe_stubs.h"
#include "loopback/LoopbackServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

// The tests below register interest in this one number, and JobEvent + 1 serves as an event nobody
// asked for.
constexpr int32_t JobEvent = 40;

// Records what a callback saw, so that a test can wait for it. Received runs on the runtime's
// callback thread and the other methods on the test's thread, with the mutex and the condition
// variable between them. The runtime holds the log's address as its context, so the callback has
// to be deleted before the log goes out of scope.
struct EventLog
{
    std::mutex mutex;
    std::condition_variable arrived;
    int count = 0;          // guarded by mutex
    int32_t lastArgument = 0;
    std::string lastData;

    // Static because the runtime takes a plain function pointer; the log itself comes back through
    // the context given to con_add_callback.
    static void Received(const ConcordEvent* event, void* context)
    {
        auto* log = static_cast<EventLog*>(context);
        {
            std::lock_guard<std::mutex> lock(log->mutex);
            ++log->count;
            log->lastArgument = event->argument;
            // The payload is counted, not terminated: assign takes exactly length bytes, so
            // "job-1" sent with length 5 becomes a string of five characters.
            log->lastData.assign(static_cast<const char*>(event->data), event->length);
        }
        // Notified after the inner block has released the mutex, so a woken waiter does not run
        // straight into a held lock.
        log->arrived.notify_all();
    }

    // Returns once at least the wanted number of events has been recorded. The predicate is
    // checked before the first sleep, so events that came in earlier count too, and spurious
    // wakeups do no harm.
    void WaitFor(int wanted)
    {
        std::unique_lock<std::mutex> lock(mutex);
        arrived.wait(lock, [&] { return count >= wanted; });
    }

    int Count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return count;
    }
};

// The reconnect signal of a connected handle, armed (taken) until the runtime gives it when the
// connection ends; detached and destroyed with the object.
class LossSignal
{
public:
    // The mutex is taken before the extension gets to see it. In the other order a give could come
    // before the take, and the later wait would miss it.
    explicit LossSignal(ConnectedHandle& connection)
        : m_connection(connection), m_signal(osa_mutex_create(1))
    {
        osa_mutex_take(m_signal);
        connection.extension->reconnectMutex = m_signal;
        concord_init_packager(&connection.handle, connection.extension);
    }
    // Detaches first, so the extension does not keep a pointer to a destroyed mutex. The object
    // must be declared after its ConnectedHandle, since this destructor still writes to that
    // connection's extension.
    ~LossSignal()
    {
        m_connection.extension->reconnectMutex = nullptr;
        osa_mutex_destroy(m_signal);
    }
    LossSignal(const LossSignal&) = delete;
    LossSignal& operator=(const LossSignal&) = delete;

    // The constructor already holds the mutex, so this second take blocks until the runtime gives
    // it. A successful take leaves it taken again, and each further wait needs a further give.
    bool WaitUntilGiven() { return osa_mutex_take(m_signal) == 0; }

private:
    ConnectedHandle& m_connection;
    void* const m_signal;
};

TEST(Connection, EventsReachTheCallbackAndNoneAfterItIsDeleted)
{
    loopback::LoopbackServer server;
    ConnectedHandle connection(server.Port());
    ASSERT_TRUE(connection.IsConnected());
    const int32_t transport = connection.handle.transport;
    EventLog log;
    ASSERT_EQ(con_add_callback(transport, EventLog::Received, &log), 0);
    ASSERT_EQ(con_set_interest(&connection.handle, transport, JobEvent, 1, 0, 0), 0);
    // Sending starts only when the server knows of the interest; an event sent ahead of it could
    // go undelivered.
    server.WaitForInterest(JobEvent, 1);

    // The last argument is the payload's length: 5 for "job-1", 7 for "ignored".
    server.SendEvent(JobEvent, 7, "job-1", 5);
    server.SendEvent(JobEvent + 1, 8, "ignored", 7); // nobody asked for it
    // Waiting here also means that the first event is over before the second log is added, so that
    // one counts late events alone.
    log.WaitFor(1);
    EXPECT_EQ(log.lastArgument, 7);
    EXPECT_EQ(log.lastData, "job-1");

    // A second callback stays: once it has seen the late events, the deleted one would have
    // seen them before it (callbacks run in order on one thread).
    EventLog stays;
    ASSERT_EQ(con_add_callback(transport, EventLog::Received, &stays), 0);
    // Both registrations use the same function, so the context pointer is what tells the deleted
    // one from the one that stays.
    ASSERT_EQ(con_delete_callback(transport, EventLog::Received, &log), 0);
    // Read after the delete, so this includes whatever was delivered up to that point; the count
    // must not move from here on.
    const int seen = log.Count();
    constexpr int LateEvents = 20;
    for (int i = 0; i < LateEvents; ++i)
        server.SendEvent(JobEvent, i, "late", 4);
    stays.WaitFor(LateEvents);
    EXPECT_EQ(log.Count(), seen);
    // The runtime still holds the address of stays, which is destroyed before the connection
    // because it was declared later.
    con_delete_callback(transport, EventLog::Received, &stays);
}

TEST(Connection, ACallbackMayDeleteItself)
{
    loopback::LoopbackServer server;
    ConnectedHandle connection(server.Port());
    // Deletes its own registration from inside the callback, which means the runtime is changing
    // its callbacks while it is running one of them. The counter is atomic because the callback
    // thread raises it and the test's thread reads it.
    struct SelfRemoving
    {
        int32_t transport;
        std::atomic<int> calls{0};
        static void Received(const ConcordEvent*, void* context)
        {
            auto* self = static_cast<SelfRemoving*>(context);
            ++self->calls;
            con_delete_callback(self->transport, Received, self);
        }
    } callback;
    callback.transport = connection.handle.transport;
    EventLog log;
    con_add_callback(callback.transport, SelfRemoving::Received, &callback);
    // Added second, so for each event it runs after the self-removing callback. Once the log has
    // counted two events, a wrongly kept first callback would already have been called twice.
    con_add_callback(callback.transport, EventLog::Received, &log);
    con_set_interest(&connection.handle, callback.transport, JobEvent, 1, 0, 0);
    server.SendEvent(JobEvent, 1, "a", 1);
    server.SendEvent(JobEvent, 2, "b", 1);
    log.WaitFor(2);
    EXPECT_EQ(callback.calls, 1);
    con_delete_callback(callback.transport, EventLog::Received, &log);
}

TEST(Connection, ALostConnectionFailsCallsAndGivesTheReconnectSignal)
{
    loopback::LoopbackServer server;
    ConnectedHandle connection(server.Port());
    LossSignal signal(connection);
    EXPECT_EQ(init_he_is_me(&connection.handle), 1);

    server.DropConnections();
    // The runtime notices the drop on its own time, so the calls below wait for the signal; they
    // then meet a connection that is known to be lost.
    ASSERT_TRUE(signal.WaitUntilGiven()) << "given by the runtime when the connection went";
    int32_t doubled = 0;
    EXPECT_EQ(PROBE_echoInt(&connection.handle, 1, &doubled, nullptr), -9);
    EXPECT_EQ(check_monitor_host_status(connection.handle.transport), 0);
}

// A server that sends events faster than the callbacks take them: past the queue's bound
// (docs/rpc-wire.md) the connection ends as lost.
TEST(Connection, AFloodOfEventsPastTheQueueBoundEndsTheConnection)
{
    loopback::LoopbackServer server;
    ConnectedHandle connection(server.Port());
    LossSignal signal(connection);
    // Blocks the callback thread on its first event until the gate opens, so that nothing drains
    // the queue while the server goes on sending.
    struct StalledCallback
    {
        Gate gate;
        static void Received(const ConcordEvent*, void* context)
        {
            static_cast<StalledCallback*>(context)->gate.Wait();
        }
    } stalled;
    const int32_t transport = connection.handle.transport;
    ASSERT_EQ(con_add_callback(transport, StalledCallback::Received, &stalled), 0);
    ASSERT_EQ(con_set_interest(&connection.handle, transport, JobEvent, 1, 0, 0), 0);
    server.WaitForInterest(JobEvent, 1);

    constexpr int QueueBound = 4096;
    // That makes 4098 events: one is held by the stalled callback, 4096 fill the queue, and the
    // last finds no room.
    for (int i = 0; i < QueueBound + 2; ++i) // one held by the stalled callback, one too many
        server.SendEvent(JobEvent, i, "flood", 5);
    // The outcome is kept and the gate opened before the assertion, because a failing ASSERT_TRUE
    // returns at once and would leave the callback thread stuck in Wait.
    const bool given = signal.WaitUntilGiven();
    stalled.gate.Open();
    ASSERT_TRUE(given) << "given by the runtime when the connection ended";
    int32_t doubled = 0;
    EXPECT_EQ(PROBE_echoInt(&connection.handle, 1, &doubled, nullptr), -9);
    EXPECT_EQ(check_monitor_host_status(transport), 0);
    con_delete_callback(transport, StalledCallback::Received, &stalled);
}

// A handler that throws fails its own call with -3 and no payload; the connection and the
// server answer the next call.
TEST(Connection, AHandlerThatThrowsFailsOnlyItsOwnCall)
{
    loopback::LoopbackServer server;
    // The return type is spelled out because a body that just throws would otherwise be deduced as
    // void.
    server.Handle("throws_error",
                  [](loopback::ServerCall&) -> int32_t { throw std::runtime_error("broken"); });
    server.Handle("throws_bad_alloc",
                  [](loopback::ServerCall&) -> int32_t { throw std::bad_alloc(); });
    // The reply is already written when this one throws, and what it throws is an int, not a
    // std::exception. The caller must still see -3 and no payload rather than the 5 put in the
    // reply.
    server.Handle("throws_after_its_reply", [](loopback::ServerCall& call) -> int32_t {
        call.Reply("%n", 5);
        throw 7;
    });
    ConnectedHandle connection(server.Port());
    ASSERT_TRUE(connection.IsConnected());
    // A raw call by operation name with no input, so that the result and the reply pointer can be
    // checked without a stub in between. A returned reply belongs to the caller, who gives it back
    // with concord_free.
    const auto call = [&connection](const char* operation, char** reply) {
        return trpc_call(connection.handle.transport, operation, nullptr, 0, 0, reply,
                         connection.handle.protocolLevel, 0, 0, 64, 0, 0, nullptr, nullptr,
                         "phrase");
    };
    for (const char* operation : {"throws_error", "throws_bad_alloc", "throws_after_its_reply"}) {
        SCOPED_TRACE(operation);
        char* reply = nullptr;
        EXPECT_EQ(call(operation, &reply), -3);
        EXPECT_EQ(reply, nullptr) << "the failure carries no payload";
        concord_free(reply);
        // Runs after each failing call on the same transport, so a connection broken by one
        // handler shows up in that handler's round.
        EXPECT_EQ(call("trpc_ping", &reply), 0) << "the connection goes on";
        concord_free(reply);
    }
    // Three failures and three pings later the server still counts a single connection.
    EXPECT_EQ(server.ConnectionCount(), 1);
}

TEST(Connection, ACancelledTicketStopsTheWaitForAReply)
{
    loopback::LoopbackServer server;
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    // Holds the reply back until the test sets release, so the call cannot complete by itself
    // before it is cancelled.
    server.Handle("PROBE_echoInt", [&](loopback::ServerCall&) {
        std::unique_lock<std::mutex> lock(mutex);
        released.wait(lock, [&] { return release; });
        return 0;
    });
    ConnectedHandle connection(server.Port());
    int32_t doubled = 0;
    ConcordNBTicket ticket{};
    // With a ticket, 0 says that the call was started; its own result is fetched later through
    // NB_checkTicket.
    ASSERT_EQ(PROBE_echoInt(&connection.handle, 1, &doubled, &ticket), 0);
    EXPECT_EQ(NB_cancel(&ticket), 0);
    // Has to return although the handler is still waiting, which shows that the cancel ended the
    // wait and not a reply.
    ASSERT_EQ(NB_block(&ticket), 0);
    int32_t result = 0;
    NB_checkTicket(&ticket, nullptr, nullptr, &result);
    EXPECT_EQ(result, -103);
    EXPECT_EQ(NB_destroy(&ticket), 0);
    {
        // Lets the parked handler finish. The flag is set under the mutex its predicate is checked
        // with, so the wakeup cannot fall between the check and the sleep.
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    released.notify_all();
}

TEST(Connection, TlsVerifiesTheServerAgainstTheTrustFile)
{
    TestCertificate certificate;
    ASSERT_TRUE(certificate.IsReady());
    loopback::TlsFiles files{certificate.CertificateFile(), certificate.KeyFile()};
    // The second argument is the highest protocol level the server agrees to, and the files make
    // it speak TLS.
    loopback::LoopbackServer server(0, 16, &files);
    ASSERT_TRUE(server.IsListening());
    server.Handle("PROBE_echoInt", [](loopback::ServerCall& call) {
        int32_t value = 0;
        // %O takes the two null pointers, so of the whole request the handler keeps just the
        // integer.
        call.Read("%O%n", nullptr, nullptr, &value);
        const int32_t doubled = 2 * value;
        // The first value is the call's result, passed by value; the second is the output, passed
        // by address. For an input of 8 the client gets result 0 and 16.
        call.Reply("%n%0n", 0, &doubled);
        return 0;
    });
    {
        // Set for this block alone: the variable must be gone again when the last connection of
        // the test is tried.
        ScopedEnvironment trust("CONCORD_TLS_TRUST_FILE", certificate.CertificateFile());
        ConnectedHandle connection(server.Port(), "127.0.0.1", /*useTls=*/true);
        ASSERT_TRUE(connection.IsConnected());
        int32_t doubled = 0;
        EXPECT_EQ(PROBE_echoInt(&connection.handle, 8, &doubled, nullptr), 0);
        EXPECT_EQ(doubled, 16);
    }
    // Without the trust file the system store does not know the self-signed certificate.
    int32_t level = -1;
    EXPECT_LT(concord_trpc_io_initialize("127.0.0.1", server.Port(), &level, 5, 0, 1), 0);
}

namespace {

// Where a peer leaves a TLS connection, always with a reset so that the next write fails.
enum class LeaveAt
{
    Connect,      // at once
    FirstFlight,  // once the other side's first bytes are in
    NotTls,       // after answering them with bytes that are not TLS
};

// Opens a listening socket on the loopback address. The port in the address stays zero, so the
// system picks a free one, and getsockname reads it back. The port argument is written on success
// alone; on failure the socket is closed and -1 returned.
int ListeningSocket(uint16_t& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // getsockname reads this as the size of the buffer and overwrites it with the size of the
    // address.
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 4) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// A bare TCP connection without any of the runtime's code, so a test decides which bytes the
// server gets. The caller owns the returned descriptor; -1 means that no connection was made.
int ConnectedSocket(uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Lingering switched on with a time of zero makes close drop unsent data and send a reset instead
// of an orderly end. The descriptor is gone afterwards.
void Reset(int fd)
{
    const linger reset{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(fd);
}

// The server's side: waits for the client's first flight, which always comes.
void Leave(int fd, LeaveAt stage)
{
    char buffer[4096];
    // One read is enough, as neither the content nor the amount matters. At the Connect stage it
    // is skipped, so the reset can overtake the client's first bytes.
    if (stage != LeaveAt::Connect)
        (void)::recv(fd, buffer, sizeof buffer, 0);
    if (stage == LeaveAt::NotTls)
        (void)::send(fd, "HTTP/1.0 400\r\n\r\n", 17, MSG_NOSIGNAL);
    Reset(fd);
}

// A server that is not one: accepts one connection and leaves it at the stage.
class LeavingPeer
{
public:
    explicit LeavingPeer(LeaveAt stage) : m_fd(ListeningSocket(m_port))
    {
        // Started in the body, when m_fd is already set. If the listening socket could not be
        // made, accept fails on -1 and the thread ends at once.
        m_thread = std::thread([this, stage] {
            const int peer = ::accept(m_fd, nullptr, nullptr);
            if (peer >= 0)
                Leave(peer, stage);
        });
    }
    // On Linux the shutdown wakes an accept that is still waiting, so join returns even if nobody
    // connected. The descriptor is closed after the join, since its number could otherwise be
    // reused while the thread still works with it.
    ~LeavingPeer()
    {
        ::shutdown(m_fd, SHUT_RDWR);
        m_thread.join();
        ::close(m_fd);
    }
    uint16_t Port() const { return m_port; }

private:
    // Has to stay ahead of m_fd: members are initialized in this order, and ListeningSocket writes
    // the port while m_fd is being initialized. The other way round, this zero would overwrite it.
    uint16_t m_port = 0;
    int m_fd;
    std::thread m_thread;
};

} // namespace

// OpenSSL writes from inside the handshake (an alert) and SSL_read; a peer that had gone used to
// kill the whole process with SIGPIPE, on the client's side and on the server's.
TEST(Connection, ATlsPeerThatGoesAtAnyStageIsALostConnectionNotASignal)
{
    TestCertificate certificate;
    ASSERT_TRUE(certificate.IsReady());
    loopback::TlsFiles files{certificate.CertificateFile(), certificate.KeyFile()};
    ScopedEnvironment trust("CONCORD_TLS_TRUST_FILE", certificate.CertificateFile());
    loopback::LoopbackServer server(0, 16, &files);
    server.Handle("PROBE_echoInt", [](loopback::ServerCall& call) {
        const int32_t doubled = 0;
        call.Reply("%n%0n", 0, &doubled);
        return 0;
    });
    // Whether a write meets the reset depends on timing, so the three stages are repeated: 30
    // departures on each side in all.
    for (int round = 0; round < 10; ++round) {
        for (const LeaveAt stage : {LeaveAt::Connect, LeaveAt::FirstFlight, LeaveAt::NotTls}) {
            // A failure names the stage by number: 0 is Connect, 1 FirstFlight, 2 NotTls.
            SCOPED_TRACE(static_cast<int>(stage));
            LeavingPeer peer(stage);
            int32_t level = -1;
            EXPECT_LT(concord_trpc_io_initialize("127.0.0.1", peer.Port(), &level, 2, 0, 1), 0);
            // The client's side: the server speaks second, so a client never waits for it.
            const int client = ConnectedSocket(server.Port());
            ASSERT_GE(client, 0);
            if (stage == LeaveAt::FirstFlight)
                (void)::send(client, "\x16\x03\x01\x02\x00\x01", 6, MSG_NOSIGNAL);
            else if (stage == LeaveAt::NotTls)
                (void)::send(client, "GET / HTTP/1.0\r\n\r\n", 18, MSG_NOSIGNAL);
            Reset(client);
        }
        // After each round the same server must still complete a proper TLS handshake.
        ConnectedHandle connection(server.Port(), "127.0.0.1", /*useTls=*/true);
        ASSERT_TRUE(connection.IsConnected());
        server.DropConnections();
        int32_t doubled = 0;
        // Nothing waits for the loss here, so the first call may run while the runtime is just
        // finding out; all three must report -9 all the same.
        for (int call = 0; call < 3; ++call)
            EXPECT_EQ(PROBE_echoInt(&connection.handle, 1, &doubled, nullptr), -9);
    }
    int32_t doubled = -1;
    // The same process has been client and server throughout, so one more answered call shows that
    // both sides are still at work.
    ConnectedHandle survivor(server.Port(), "127.0.0.1", /*useTls=*/true);
    ASSERT_TRUE(survivor.IsConnected());
    EXPECT_EQ(PROBE_echoInt(&survivor.handle, 1, &doubled, nullptr), 0);
}

TEST(Connection, PlainClientIsRefusedByATlsServerAndTheOtherWayRound)
{
    TestCertificate certificate;
    loopback::TlsFiles files{certificate.CertificateFile(), certificate.KeyFile()};
    loopback::LoopbackServer tlsServer(0, 16, &files);
    int32_t level = -1;
    EXPECT_LT(concord_trpc_io_initialize("127.0.0.1", tlsServer.Port(), &level, 2, 0, 0), 0);
    loopback::LoopbackServer plainServer;
    // With the certificate trusted, a missing trust file cannot be what makes the TLS client fail
    // against the plain server.
    ScopedEnvironment trust("CONCORD_TLS_TRUST_FILE", certificate.CertificateFile());
    EXPECT_LT(concord_trpc_io_initialize("127.0.0.1", plainServer.Port(), &level, 2, 0, 2), 0);
}

TEST(Connection, TheServerAgreesTheProtocolLevel)
{
    loopback::LoopbackServer server(0, 14);
    // The server goes up to level 14. A request of -1 takes the server's level, 12 is below it and
    // stays 12, and 17 is brought down to 14.
    for (const auto& [requested, agreed] : {std::pair{-1, 14}, {12, 12}, {17, 14}}) {
        int32_t level = requested;
        const int32_t transport = concord_trpc_io_initialize("127.0.0.1", server.Port(), &level, 5, 0, 0);
        ASSERT_GE(transport, 0);
        EXPECT_EQ(level, agreed);
        EXPECT_EQ(concord_trpc_io_disconnect(transport), 0);
        // The transport number is no longer valid after the first disconnect, so a second one is
        // refused with -1.
        EXPECT_EQ(concord_trpc_io_disconnect(transport), -1);
    }
    int32_t level = -1;
    // Names under .invalid are reserved and do not resolve, so this fails at the lookup, with a
    // code of its own.
    EXPECT_EQ(concord_trpc_io_initialize("no-such-host.invalid", 8021, &level, 1, 0, 0), -2);
}

} // namespace
