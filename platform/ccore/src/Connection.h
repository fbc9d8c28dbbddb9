#pragma once

#include <ccore/ccore.h>

#include "wire/Frame.h"
#include "wire/FrameReader.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace ccore {

// The strings are the caller's, alive for the call.
struct CallRequest
{
    std::string_view name;
    const uint8_t* payload = nullptr;
    std::size_t payloadSize = 0;
    int32_t major = 0;
    int32_t minor = 0;
    std::string_view fingerprint;
    int32_t timeoutSeconds = 0;
    int32_t callMode = 0;
    ConcordNBTicket* ticket = nullptr;
};

// One client connection to a server. A caller waiting for its reply reads the stream itself
// while no other thread does; otherwise it sleeps until the reader hands the reply over. A
// reader thread reads while no call waits for its reply (it never needs waking when calls end),
// and an event thread runs the connection callbacks, so a callback may itself make calls. Both
// threads end in Close().
class Connection : public std::enable_shared_from_this<Connection>
{
public:
    // Connects, runs the TLS handshake when asked and agrees the protocol level (-28 when the
    // server refuses the requested one).
    static int32_t Open(const std::string& host, int port, int32_t& level, int timeoutSeconds,
                        bool useTls, std::shared_ptr<Connection>& connection);
    ~Connection();

    // The server's status (negative codes from the runtime), and its reply buffer or null.
    int32_t Call(const CallRequest& request, char** reply);
    void Close();
    bool IsOpen() const;
    int32_t ServerProcessId() const { return m_serverProcessId; }
    void SetLossSignal(void* osaMutex);
    void AddCallback(ConcordEventCallback callback, void* context);
    bool DeleteCallback(ConcordEventCallback callback, void* context);
    // The server keeps one interest per connection and event code; these count the
    // subscriptions that rely on it. `send` asks the server: on the first registration (a
    // refusal is not counted) and when the last one is withdrawn (or one never counted).
    int32_t AddInterest(int32_t eventCode, const std::function<int32_t()>& send);
    int32_t RemoveInterest(int32_t eventCode, const std::function<int32_t()>& send);

    ConcordFishState outgoing{};
    ConcordFishState incoming{};

private:
    struct PendingCall
    {
        std::condition_variable* arrived = nullptr; // lent from m_wakes while the call waits
        bool done = false;
        int32_t status = 0;
        char* reply = nullptr;
    };
    struct Waiting
    {
        uint32_t callId;
        PendingCall* call; // the caller's, on its stack until it leaves Call()
    };
    struct Callback
    {
        ConcordEventCallback function;
        void* context;
        bool operator==(const Callback& other) const
        {
            return function == other.function && context == other.context;
        }
    };

    Connection(std::unique_ptr<Stream> stream, int32_t serverProcessId);
    void Start();
    void ReadLoop();
    // The reader thread's turn: taken only when nobody reads and no call waits (the callers
    // read their own replies). False once the stream has ended.
    bool ReadTurn();
    // For the thread that has the turn: once the stream has bytes within `timeoutMs`, reads
    // frames until it holds none or `limit` (null: none) runs out in a frame, which the next
    // reader goes on with. False once the stream has ended.
    bool ReadWhileBuffered(int timeoutMs, const WaitLimit* limit);
    // Reads a frame, or on with one that came in part, and hands it on; Failed at the end of
    // the stream or on a broken frame.
    ReadOutcome ReadOneFrame(const WaitLimit* limit);
    // Wakes a waiting call to take the turn when nobody reads. Under m_mutex.
    void HandOnTurn();
    // The wake of the call that is to take the turn now that nobody reads, or null; for the
    // caller to notify once it has let m_mutex go. Under m_mutex.
    std::condition_variable* NextReader() const;
    // Lends a wake to a call and takes it back. Under m_mutex.
    std::condition_variable* LendWake();
    void TakeBackWake(std::condition_variable* wake);
    // Takes the call out of m_pending; null when it is not there. Under m_mutex.
    PendingCall* ForgetPending(uint32_t callId);
    // Fails the waiting calls and ends both threads' loops; the first call only counts.
    void EndOfStream();
    void EventLoop();
    void DeliverReply(uint32_t callId, const ReplyBody& reply);
    // False when the event breaks the protocol so that the connection must end.
    bool QueueEvent(const Frame& frame);
    // Fails the waiting calls as the connection's loss, or as closed here by Close().
    void FailAllPending();
    int32_t WaitForReply(PendingCall& pending, uint32_t callId, const CallRequest& request);

    std::unique_ptr<Stream> m_stream;
    const int32_t m_serverProcessId;
    std::mutex m_writeMutex; // serialises frames on m_stream

    mutable std::mutex m_mutex;
    bool m_open = true;                                       // guarded by m_mutex
    bool m_lost = false; // guarded by m_mutex; the server closed the connection
    bool m_ended = false;   // guarded by m_mutex; the stream can no longer be read
    bool m_reading = false; // guarded by m_mutex; a thread has the turn to read m_stream
    std::condition_variable m_readerWake; // the reader thread's wait while calls read
    FrameReader m_frames; // used by the thread that has the turn; holds a frame that came in
                          // part until the next turn reads the rest
    uint32_t m_nextCallId = 1;                                // guarded by m_mutex
    // The calls that wait for their replies, in no order: a few at a time, so a search is
    // cheap, and the vector keeps its capacity, so a call costs no allocation here.
    std::vector<Waiting> m_pending;                           // guarded by m_mutex
    // The waiting calls' wakes. They live as long as the connection, so that a caller is woken
    // after m_mutex is let go (it need not wait for the lock as it wakes): a wake whose call has
    // left meanwhile only costs its next borrower a spurious wake.
    std::deque<std::condition_variable> m_wakes;              // guarded by m_mutex
    std::vector<std::condition_variable*> m_spareWakes;       // guarded by m_mutex
    void* m_lossSignal = nullptr; // guarded by m_mutex; given under it, so a detached signal
                                  // is never given afterwards
    std::deque<Frame> m_events;                               // guarded by m_mutex
    std::size_t m_queuedEventBytes = 0;                       // guarded by m_mutex
    std::condition_variable m_eventQueued;

    std::mutex m_callbackMutex;
    std::condition_variable m_callbackDone;
    std::vector<Callback> m_callbacks; // guarded by m_callbackMutex
    Callback m_running{nullptr, nullptr}; // guarded by m_callbackMutex
    std::thread::id m_eventThreadId;      // guarded by m_callbackMutex

    std::mutex m_interestMutex; // held over the interest calls, so they reach the server in order
    std::map<int32_t, int32_t> m_interests; // subscriptions by event code, guarded by m_interestMutex

    std::mutex m_closeMutex; // one Close() at a time joins the threads

    std::thread m_reader;
    std::thread m_eventThread;
};

} // namespace ccore
