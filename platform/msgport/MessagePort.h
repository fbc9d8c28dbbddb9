#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

// Named local message ports, standing in for the platform's local message ports: a port is a
// Unix-domain socket named after the port in a folder of the user's own. A sender connects,
// sends one framed message (id, length, bytes) and may wait for one framed reply. Only peers of
// the same user id are served or answered.

// Where ports live: $XDG_RUNTIME_DIR/quarn-msgport, else a private folder under the system's
// temporary folder; created 0700 and refused when another user owns it, it is a link, or it is
// open to others. Nothing when no such folder can be had. Only a port makes the folder (senders
// never do), and the port that made it removes it as the port ends, when no other port is in it.
std::optional<std::filesystem::path> MessagePortFolder();

// The user id at the other end of a connected Unix-domain socket; tests replace it to play a
// foreign peer.
using PeerUserLookup = std::function<std::optional<uid_t>(int socket)>;
std::optional<uid_t> PeerUserId(int socket);

enum class MessagePortStatus
{
    Ok,
    NoPort,        // nobody listens under the name
    Timeout,       // the send or the reply did not come in time
    ForeignPeer,   // the port belongs to another user
    Failed,        // refused, broken frame, or a system error
    Exists,        // a live port already has the name
    BadName,
};

// A port this process serves. Each message is handed to the handler on the port's own thread;
// the handler's answer (when the sender waits for one) goes back. Stopping (the destructor)
// joins the thread and removes the socket file.
class LocalMessagePort
{
public:
    // The reply; nothing sends no reply.
    using Handler = std::function<std::optional<std::string>(int32_t id, const std::string& data)>;
    // Longest message or reply accepted.
    static constexpr uint32_t MaxMessageBytes = 64 * 1024;

    // A port under the name (digits, letters, '.', '-', '_'); a stale socket file of ours under
    // that name is replaced. Nothing, with the reason in status, when it cannot be made.
    static std::unique_ptr<LocalMessagePort> Create(const std::string& name, Handler handler,
                                                    MessagePortStatus& status,
                                                    PeerUserLookup peerUser = PeerUserId);
    ~LocalMessagePort();
    LocalMessagePort(const LocalMessagePort&) = delete;
    LocalMessagePort& operator=(const LocalMessagePort&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    LocalMessagePort(std::filesystem::path path, bool madeFolder, int listener, int wakeRead,
                     int wakeWrite, Handler handler, PeerUserLookup peerUser);
    void Run();
    void Serve(int connection);

    const std::filesystem::path m_path;
    const bool m_madeFolder; // the port's folder was made for it: it goes with it when empty
    const int m_listener;
    const int m_wakeRead;  // becomes readable when the port stops
    const int m_wakeWrite;
    const Handler m_handler;
    const PeerUserLookup m_peerUser;
    std::thread m_thread; // declared last, so it starts after the members it uses
};

// Whether a port of that name is served now (by a peer of our user id).
bool RemotePortExists(const std::string& name, PeerUserLookup peerUser = PeerUserId);

// Sends one message; with a reply wanted, waits for it up to receiveTimeout and stores it.
MessagePortStatus SendPortMessage(const std::string& name, int32_t id, const std::string& data,
                                  std::chrono::milliseconds sendTimeout,
                                  std::optional<std::chrono::milliseconds> receiveTimeout,
                                  std::string* reply, PeerUserLookup peerUser = PeerUserId);
