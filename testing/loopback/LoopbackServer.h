#pragma once

#include "loopback/ServerCall.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

namespace loopback {

// A handler answers one operation: it reads the request, writes the reply and returns the
// call's status (0, or what trpc_call hands the client, such as a control operation's answer).
using Handler = std::function<int32_t(ServerCall&)>;

struct TlsFiles
{
    std::string certificateFile; // PEM
    std::string privateKeyFile;  // PEM
};

// The server side of ccore's wire protocol for tests: listens on 127.0.0.1 only, reads frames,
// dispatches each call by operation name to the handler registered for it and sends replies and
// events. One thread accepts; one thread per connection runs that connection's calls in turn
// and, as it ends, joins the connection threads that ended before it, so a server holds at most
// one ended thread. A connection for which no thread can be made is refused (closed at once).
// Handlers run on connection threads; registration is safe from any thread.
//
// Built in, unless a handler replaces them: "trpc_get_fingerprints" (the table of
// SetFingerprints), "trpc_set_interest" / "trpc_unset_interest" (events a connection receives)
// and "trpc_ping". A call whose second fingerprint is neither "match" nor the registered one
// gets -99; an operation without handler gets -100. A handler that throws fails that call
// alone, with -3 and no reply payload; the connection and the server go on.
//
// The library also carries the in-process server's test function "trpc_server_lpc_test", which
// a test executable built with ENABLE_EXPORTS offers to the runtime's look-up.
class LoopbackServer
{
public:
    // port 0 lets the system choose (see Port()) one that clients may also name as the server's
    // standard port (CONCORD_PORT, up to 55535). maxLevel is the highest protocol level agreed.
    explicit LoopbackServer(uint16_t port = 0, int16_t maxLevel = 16, const TlsFiles* tls = nullptr);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool IsListening() const { return m_listenFd >= 0; }
    uint16_t Port() const { return m_port; }
    // A client asking for a level from 1 up to, not including, `lowest` is refused.
    void RefuseLevelsBelow(int16_t lowest) { m_lowestLevel = lowest; }
    void Handle(const std::string& operation, Handler handler);
    void SetFingerprints(const std::string& operation, const std::string& first,
                         const std::string& second);
    // A further pair for an operation that a second interface names alike, in a form of its
    // own: the table lists both, and a call with either second fingerprint is let through.
    void AddFingerprints(const std::string& operation, const std::string& first,
                         const std::string& second);
    // Sends an event to every connection that asked for its code.
    void SendEvent(int32_t code, int32_t argument, const void* data, std::size_t size);
    // Closes every open connection, as a server that went away.
    void DropConnections();
    // While false, a connection is closed as soon as it is accepted: a server that is down.
    void SetAccepting(bool accepting) { m_accepting = accepting; }
    // The operations with a handler, in name order, and the handler of one (empty when it has
    // none): a fuzzer runs them directly, so their exceptions reach it.
    std::vector<std::string> Operations() const;
    Handler HandlerOf(const std::string& operation) const;
    int32_t CallCount(const std::string& operation) const;
    int32_t ConnectionCount() const;
    // Waits until at most `count` connections are left whose thread has not ended its work.
    void WaitForConnections(int32_t count);
    // The connection threads the server holds: running, or ended and not yet joined.
    int32_t ThreadCount() const;
    // Waits until `count` connections asked for event `code` (or the server stops).
    void WaitForInterest(int32_t code, int32_t count);
    // Called on the connection's thread each time a connection asks for event `code`, once it
    // receives them: a server in another process can tell its driver the events will arrive.
    using InterestObserver = std::function<void(int32_t code)>;
    void SetInterestObserver(InterestObserver observer);

private:
    struct Peer;
    void AcceptLoop();
    // Starts the thread of an accepted connection; false when it could not.
    bool StartConnection(int fd);
    void RunConnection(const std::shared_ptr<Peer>& peer);
    void Serve(const std::shared_ptr<Peer>& peer);
    int32_t Answer(Peer& peer, ServerCall& call);
    int32_t Dispatch(Peer& peer, ServerCall& call);
    bool Builtin(Peer& peer, ServerCall& call, int32_t& status);

    int m_listenFd = -1;
    uint16_t m_port = 0;
    const int16_t m_maxLevel;
    std::atomic<int16_t> m_lowestLevel{0};
    SSL_CTX* m_tls = nullptr;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_accepting{true};

    mutable std::mutex m_mutex;
    std::condition_variable m_interestChanged;
    std::condition_variable m_connectionEnded;
    std::map<std::string, Handler> m_handlers;                             // guarded by m_mutex
    using FingerprintPair = std::pair<std::string, std::string>;
    std::map<std::string, std::vector<FingerprintPair>> m_fingerprints;   // guarded by m_mutex
    std::map<std::string, int32_t> m_callCounts;                           // guarded by m_mutex
    InterestObserver m_interestObserver;                                   // guarded by m_mutex
    std::vector<std::shared_ptr<Peer>> m_peers;  // open connections; guarded by m_mutex
    std::map<int32_t, std::thread> m_peerThreads; // running, by connection id; guarded by m_mutex
    std::vector<std::thread> m_endedThreads;      // to be joined; guarded by m_mutex
    int32_t m_nextConnectionId = 1;                                        // guarded by m_mutex
    std::thread m_acceptThread;
};

} // namespace loopback
