/*
 * Carries single messages between processes of one user over Unix-domain sockets. Create binds a
 * socket file in a private folder and starts a thread in Run, which accepts one connection at a
 * time, checks the peer's user id and lets Serve read a frame, call the handler and perhaps
 * answer. SendPortMessage is the other end: Connect finds and checks the port, then the same frame
 * functions send the message and read the reply. Failures travel up through errno, which IsTimeout
 * reads, so nothing may overwrite it in between.
 */
#include "MessagePort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char FolderName[] = "quarn-msgport";
constexpr std::size_t HeaderBytes = 9; // id, length (both big-endian), reply wanted
// How long the port waits for the rest of a message that has begun.
constexpr std::chrono::milliseconds ServeTimeout{5000};

struct Frame
{
    int32_t id = 0;
    bool wantsReply = false;
    std::string data;
};

// Uses lstat, so a symbolic link is judged as a link and fails the directory test. The mask 077
// covers the group and other bits: 0700 passes, 0750 does not.
bool IsPrivateFolder(const std::filesystem::path& folder)
{
    struct stat status
    {
    };
    return lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == geteuid() && (status.st_mode & 077) == 0;
}

// Where the ports live, whether or not the folder is there; nothing without a temporary folder.
std::optional<std::filesystem::path> PortFolderPath()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A relative or shared runtime folder is passed over, not treated as an error; the temporary
    // folder then serves.
    if (runtime != nullptr && runtime[0] == '/' && IsPrivateFolder(runtime))
        return std::filesystem::path(runtime) / FolderName;
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error)
        return std::nullopt;
    // The temporary folder is shared between users, so the user id keeps their port folders apart:
    // user 1000 gets "quarn-msgport-1000".
    return temporary / (std::string(FolderName) + "-" + std::to_string(geteuid()));
}

// The ports' folder, made when missing; `made` says whether this call made it.
std::optional<std::filesystem::path> MakePortFolder(bool& made)
{
    made = false;
    const std::optional<std::filesystem::path> folder = PortFolderPath();
    if (!folder)
        return std::nullopt;
    // The result of mkdir itself tells who made the folder, so two processes starting together
    // cannot both claim it. A folder that already existed still has to pass IsPrivateFolder below.
    made = mkdir(folder->c_str(), 0700) == 0;
    if (!made && errno != EEXIST)
        return std::nullopt;
    if (!IsPrivateFolder(*folder))
        return std::nullopt;
    return folder;
}

// The name becomes a single path component under the port folder. Leaving out '/' and refusing "."
// and ".." keeps the socket file directly inside that folder.
bool IsValidName(const std::string& name)
{
    if (name.empty() || name.size() > 64)
        return false;
    for (const char c : name) {
        const bool allowed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                             (c >= 'A' && c <= 'Z') || c == '.' || c == '-' || c == '_';
        if (!allowed)
            return false;
    }
    return name != "." && name != "..";
}

std::optional<sockaddr_un> AddressOf(const std::filesystem::path& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its terminating null, which the copy below includes, so a path
    // exactly as long as sun_path is refused too.
    if (path.native().size() >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, path.c_str(), path.native().size() + 1);
    return address;
}

void SetTimeout(int socket, int option, std::chrono::milliseconds timeout)
{
    timeval value{};
    value.tv_sec = static_cast<time_t>(timeout.count() / 1000);
    // Splits the milliseconds into whole seconds and the rest in microseconds: 1500 ms gives 1 s
    // and 500000 µs. Zero in both fields means no time limit to the socket.
    value.tv_usec = static_cast<suseconds_t>(timeout.count() % 1000 * 1000);
    setsockopt(socket, SOL_SOCKET, option, &value, sizeof value);
}

// A send or recv that runs past the limit set by SetTimeout fails with one of these codes. Call
// this before close or another system call can change errno.
bool IsTimeout()
{
    return errno == EAGAIN || errno == EWOULDBLOCK;
}

bool SendAll(int socket, const char* bytes, std::size_t length)
{
    while (length > 0) {
        // A stream socket may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a
        // closed peer into an error return where SIGPIPE would otherwise end the process.
        const ssize_t sent = send(socket, bytes, length, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes += sent;
        length -= static_cast<std::size_t>(sent);
    }
    return true;
}

bool ReceiveAll(int socket, char* bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t received = recv(socket, bytes, length, 0);
        if (received < 0 && errno == EINTR)
            continue;
        if (received <= 0) {
            // An orderly close by the peer returns 0 and leaves errno untouched. Setting it here
            // stops a stale EAGAIN from being reported as a timeout.
            if (received == 0)
                errno = ECONNRESET;
            return false;
        }
        bytes += received;
        length -= static_cast<std::size_t>(received);
    }
    return true;
}

bool SendFrame(int socket, const Frame& frame)
{
    const auto id = static_cast<uint32_t>(frame.id);
    const auto length = static_cast<uint32_t>(frame.data.size());
    std::string bytes(HeaderBytes, '\0');
    // The shifts run 24, 16, 8, 0, so the highest byte goes first: a length of 258 is written as
    // 0, 0, 1, 2.
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<char>(id >> (24 - 8 * i));
        bytes[4 + i] = static_cast<char>(length >> (24 - 8 * i));
    }
    bytes[8] = frame.wantsReply ? 1 : 0;
    bytes += frame.data;
    return SendAll(socket, bytes.data(), bytes.size());
}

// A frame, or nothing when it is broken, too long or does not come.
std::optional<Frame> ReceiveFrame(int socket)
{
    unsigned char header[HeaderBytes];
    if (!ReceiveAll(socket, reinterpret_cast<char*>(header), sizeof header))
        return std::nullopt;
    uint32_t id = 0;
    uint32_t length = 0;
    for (int i = 0; i < 4; ++i) {
        // The header is read as unsigned char so that bytes of 128 and above are not sign-extended
        // into the higher bits.
        id = id << 8 | header[i];
        length = length << 8 | header[4 + i];
    }
    // The length is checked before the buffer is sized by it, so a broken header cannot ask for
    // gigabytes. EPROTO makes the caller see a failure and not a timeout.
    if (length > LocalMessagePort::MaxMessageBytes || header[8] > 1) {
        errno = EPROTO;
        return std::nullopt;
    }
    Frame frame;
    frame.id = static_cast<int32_t>(id);
    frame.wantsReply = header[8] == 1;
    frame.data.resize(length);
    if (length > 0 && !ReceiveAll(socket, frame.data.data(), length))
        return std::nullopt;
    return frame;
}

// A connected socket to the port, or the reason there is none.
int Connect(const std::string& name, const PeerUserLookup& peerUser, MessagePortStatus& status)
{
    status = MessagePortStatus::Failed;
    if (!IsValidName(name)) {
        status = MessagePortStatus::BadName;
        return -1;
    }
    // A sender makes no folder: without one, nobody listens.
    const std::optional<std::filesystem::path> folder = PortFolderPath();
    struct stat existing
    {
    };
    // Only a folder that is absent means that there is no port. One that exists but is not private
    // leaves the status at Failed.
    if (folder && lstat(folder->c_str(), &existing) != 0 && errno == ENOENT) {
        status = MessagePortStatus::NoPort;
        return -1;
    }
    const std::optional<sockaddr_un> address =
        folder && IsPrivateFolder(*folder) ? AddressOf(*folder / name) : std::nullopt;
    if (!address)
        return -1;
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return -1;
    if (connect(socket, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        // ENOENT means there is no socket file; ECONNREFUSED is what a file left behind without a
        // listener gives. To a sender both mean that nobody serves the name.
        status = errno == ENOENT || errno == ECONNREFUSED ? MessagePortStatus::NoPort
                                                          : MessagePortStatus::Failed;
        close(socket);
        return -1;
    }
    // The peer is checked before a byte is sent, so a message never reaches a process of another
    // user. An unknown user id counts as foreign.
    const std::optional<uid_t> peer = peerUser(socket);
    if (!peer || *peer != geteuid()) {
        status = MessagePortStatus::ForeignPeer;
        close(socket);
        return -1;
    }
    status = MessagePortStatus::Ok;
    return socket;
}

} // namespace

std::optional<std::filesystem::path> MessagePortFolder()
{
    bool made = false;
    return MakePortFolder(made);
}

std::optional<uid_t> PeerUserId(int socket)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return std::nullopt;
    return credentials.uid;
}

// Builds the port step by step, undoing the earlier steps when a later one fails. The thread
// starts only in the constructor, once the socket listens and the wake pipe exists.
std::unique_ptr<LocalMessagePort> LocalMessagePort::Create(const std::string& name,
                                                           Handler handler,
                                                           MessagePortStatus& status,
                                                           PeerUserLookup peerUser)
{
    status = MessagePortStatus::Failed;
    if (!IsValidName(name)) {
        status = MessagePortStatus::BadName;
        return nullptr;
    }
    // The port of another process that made the folder may remove it, empty, between our look
    // and our bind: the second attempt makes it again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool madeFolder = false;
        const std::optional<std::filesystem::path> folder = MakePortFolder(madeFolder);
        if (!folder)
            return nullptr;
        // A folder made for a port that does not come is not left behind.
        const auto fail = [&]() -> std::unique_ptr<LocalMessagePort> {
            if (madeFolder)
                rmdir(folder->c_str());
            return nullptr;
        };
        const std::filesystem::path path = *folder / name;
        const std::optional<sockaddr_un> address = AddressOf(path);
        if (!address)
            return fail();
        struct stat existing
        {
        };
        if (lstat(path.c_str(), &existing) == 0) {
            // A live port keeps its name; a socket file nobody listens on is ours to replace.
            if (RemotePortExists(name, peerUser)) {
                status = MessagePortStatus::Exists;
                return nullptr;
            }
            // Only a socket file of this user is removed. A plain file, a link or another user's
            // socket under the name stays where it is, and the status remains Failed.
            if (!S_ISSOCK(existing.st_mode) || existing.st_uid != geteuid() ||
                unlink(path.c_str()) != 0)
                return nullptr;
        }
        const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener < 0)
            return fail();
        if (bind(listener, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
            // Taken before close, which may change errno.
            const bool folderGone = errno == ENOENT;
            close(listener);
            if (folderGone)
                continue;
            return fail();
        }
        int wake[2] = {-1, -1};
        // Connections are refused until listen, so the file's mode is already narrowed to 0600
        // when the first sender can get in.
        if (chmod(path.c_str(), 0600) != 0 || listen(listener, 8) != 0 ||
            pipe2(wake, O_CLOEXEC) != 0) {
            close(listener);
            unlink(path.c_str());
            return fail();
        }
        status = MessagePortStatus::Ok;
        return std::unique_ptr<LocalMessagePort>(new LocalMessagePort(path, madeFolder, listener,
                                                                      wake[0], wake[1],
                                                                      std::move(handler),
                                                                      std::move(peerUser)));
    }
    return nullptr;
}

LocalMessagePort::LocalMessagePort(std::filesystem::path path, bool madeFolder, int listener,
                                   int wakeRead, int wakeWrite, Handler handler,
                                   PeerUserLookup peerUser)
    : m_path(std::move(path)), m_madeFolder(madeFolder), m_listener(listener), m_wakeRead(wakeRead),
      m_wakeWrite(wakeWrite), m_handler(std::move(handler)), m_peerUser(std::move(peerUser)),
      m_thread(&LocalMessagePort::Run, this)
{
}

// The order matters: the byte in the pipe ends Run, the join waits for a message still being
// served, and only then are the descriptors closed, so the thread never polls a closed or reused
// number. The socket file goes before rmdir, which removes only an empty folder.
LocalMessagePort::~LocalMessagePort()
{
    const char stop = 1;
    while (write(m_wakeWrite, &stop, 1) < 0 && errno == EINTR) {
    }
    m_thread.join();
    unlink(m_path.c_str());
    // Only an empty folder goes: another port of ours may still live in it.
    const std::filesystem::path folder = m_path.parent_path();
    if (m_madeFolder && IsPrivateFolder(folder))
        rmdir(folder.c_str());
    close(m_listener);
    close(m_wakeRead);
    close(m_wakeWrite);
}

void LocalMessagePort::Run()
{
    for (;;) {
        pollfd watched[2] = {{m_listener, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Looked at before the listener, so a stop wins over connections still waiting to be
        // accepted. The byte is not read, as the pipe serves just this one stop.
        if (watched[1].revents != 0)
            return;
        const int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        const std::optional<uid_t> peer = m_peerUser(connection);
        if (peer && *peer == geteuid())
            Serve(connection);
        close(connection);
    }
}

void LocalMessagePort::Serve(int connection)
{
    // The port has a single thread, so a peer that connects and then stays silent would block all
    // others; with the limit it is dropped after five seconds.
    SetTimeout(connection, SO_RCVTIMEO, ServeTimeout);
    SetTimeout(connection, SO_SNDTIMEO, ServeTimeout);
    const std::optional<Frame> message = ReceiveFrame(connection);
    // Also the way out for a probe from RemotePortExists, which closes without sending; the
    // handler is not called for it.
    if (!message)
        return;
    // The handler runs whether or not a reply is wanted. When one is, a missing answer goes out as
    // an empty frame, which ends the sender's wait at once.
    const std::optional<std::string> reply = m_handler(message->id, message->data);
    if (message->wantsReply)
        SendFrame(connection, Frame{0, false, reply.value_or(std::string())});
}

bool RemotePortExists(const std::string& name, PeerUserLookup peerUser)
{
    MessagePortStatus status = MessagePortStatus::Failed;
    // The reason for a failure is dropped: a port of another user counts as absent here, just as a
    // missing one does.
    const int socket = Connect(name, peerUser, status);
    if (socket < 0)
        return false;
    // An empty frame would be served as a message: close before sending anything.
    close(socket);
    return true;
}

MessagePortStatus SendPortMessage(const std::string& name, int32_t id, const std::string& data,
                                  std::chrono::milliseconds sendTimeout,
                                  std::optional<std::chrono::milliseconds> receiveTimeout,
                                  std::string* reply, PeerUserLookup peerUser)
{
    // The receiver refuses longer frames, so this fails before any connection is made.
    if (data.size() > LocalMessagePort::MaxMessageBytes)
        return MessagePortStatus::Failed;
    MessagePortStatus status = MessagePortStatus::Failed;
    const int socket = Connect(name, peerUser, status);
    if (socket < 0)
        return status;
    SetTimeout(socket, SO_SNDTIMEO, sendTimeout);
    status = MessagePortStatus::Ok;
    // Having a receive timeout is what asks for a reply. The reply is awaited even when `reply` is
    // null; it is then read and discarded.
    if (!SendFrame(socket, Frame{id, receiveTimeout.has_value(), data})) {
        status = IsTimeout() ? MessagePortStatus::Timeout : MessagePortStatus::Failed;
    } else if (receiveTimeout) {
        SetTimeout(socket, SO_RCVTIMEO, *receiveTimeout);
        const std::optional<Frame> answer = ReceiveFrame(socket);
        if (!answer)
            status = IsTimeout() ? MessagePortStatus::Timeout : MessagePortStatus::Failed;
        else if (reply != nullptr)
            *reply = answer->data;
    }
    close(socket);
    return status;
}
