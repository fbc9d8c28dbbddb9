/*
 * Plays the server end of one loopback connection from inside the test's own process. Connect
 * accepts and answers the hello on a helper thread while the runtime connects from the calling
 * thread; once that thread is joined, ReadCall, Send and Close use the stream it left. A Batch
 * builds its frames in memory with the ccore writers, so that Send can pass them on in a single
 * write. Connect has to come first: without a stream ReadCall gives an empty call and Send returns
 * false.
 */
#include "ScriptedPeer.h"

#include <ccore/ccore.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// Collects what the frame writers write.
class ByteSink : public ccore::Stream
{
public:
    // Holds a reference, so the vector must outlive the sink; each Batch method makes one for its
    // own call only.
    explicit ByteSink(std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    bool WriteAll(const void* data, std::size_t size) override
    {
        const auto* p = static_cast<const uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), p, p + size);
        return true;
    }
    bool ReadAll(void*, std::size_t) override { return false; }
    void Shutdown() override {}

private:
    std::vector<uint8_t>& m_bytes;
};

// The port the system chose at bind, in host byte order.
uint16_t PortOf(int fd)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

} // namespace

ScriptedPeer::ScriptedPeer()
{
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays 0, so the system picks a free one and Connect looks it up with PortOf.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listenFd, 1) != 0) {
        ::close(m_listenFd);
        // Makes Connect return -9 and keeps the destructor from closing the descriptor a second
        // time.
        m_listenFd = -1;
    }
}

ScriptedPeer::~ScriptedPeer()
{
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    if (m_listenFd >= 0)
        ::close(m_listenFd);
}

int32_t ScriptedPeer::Connect()
{
    if (m_listenFd < 0)
        return -9;
    // Accepting needs its own thread because the runtime's connect runs on this one and the hello
    // must be answered meanwhile.
    m_acceptThread = std::thread([this] {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return;
        // As the servers do: a small write that follows another is sent at once, not held until
        // the client acknowledges the first.
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // Kept so that ClientSocket can later recognise the client's descriptor by its address.
        socklen_t clientLength = sizeof m_client;
        ::getpeername(fd, reinterpret_cast<sockaddr*>(&m_client), &clientLength);
        m_fd = fd;
        auto stream = ccore::MakePlainStream(fd);
        ccore::Frame hello;
        ccore::HelloFrame asked;
        if (!ccore::ReadFrame(*stream, hello) || !ccore::DecodeHello(hello, asked))
            return;
        ccore::HelloFrame agreed;
        // A negative level is answered with 16, any other is echoed: -1 becomes 16, 5 stays 5.
        agreed.level = asked.level < 0 ? 16 : asked.level;
        agreed.processId = static_cast<int32_t>(::getpid());
        // The stream is kept only after the reply was written, so a failed hello leaves m_stream
        // null.
        if (ccore::WriteFrame(*stream, ccore::FrameKind::HelloReply, 0, ccore::EncodeHello(agreed)))
            m_stream = std::move(stream);
    });
    int32_t level = -1;
    const int32_t transport =
        concord_trpc_io_initialize("127.0.0.1", PortOf(m_listenFd), &level, 5, 0, 0);
    // After the join this thread can read m_stream, m_fd and m_client without a lock.
    m_acceptThread.join();
    return transport;
}

ScriptedPeer::Call ScriptedPeer::ReadCall()
{
    ccore::Frame frame;
    ccore::CallFrame call;
    // A closed stream, a frame of another kind and a call that does not decode all give the same
    // result, id 0 with an empty name.
    if (m_stream == nullptr || !ccore::ReadFrame(*m_stream, frame) ||
        frame.kind != ccore::FrameKind::Call || !ccore::DecodeCall(frame, call))
        return Call{};
    return Call{frame.callId, std::string(call.name)};
}

ScriptedPeer::Batch& ScriptedPeer::Batch::Reply(uint32_t callId, int32_t status)
{
    ByteSink sink(m_bytes);
    // The last argument is false here and true in the overload with a payload, so an empty payload
    // is not the same as none.
    ccore::WriteReplyFrame(sink, callId, status, nullptr, 0, false);
    return *this;
}

ScriptedPeer::Batch& ScriptedPeer::Batch::Reply(uint32_t callId, int32_t status,
                                                const std::vector<uint8_t>& payload)
{
    ByteSink sink(m_bytes);
    ccore::WriteReplyFrame(sink, callId, status, payload.data(), payload.size(), true);
    return *this;
}

ScriptedPeer::Batch& ScriptedPeer::Batch::Event(int32_t code, int32_t argument)
{
    return Event(code, argument, {});
}

ScriptedPeer::Batch& ScriptedPeer::Batch::Event(int32_t code, int32_t argument,
                                                const std::vector<uint8_t>& data)
{
    ByteSink sink(m_bytes);
    ccore::WriteFrame(sink, ccore::FrameKind::Event, 0,
                      ccore::EncodeEvent(code, argument, data.data(), data.size()));
    return *this;
}

// Written by hand rather than by the frame writers, so the announced length need not match what
// follows. Each word goes out lowest byte first: a length of 258 becomes 2, 1, 0, 0.
ScriptedPeer::Batch& ScriptedPeer::Batch::Header(ccore::FrameKind kind, uint32_t callId,
                                                 uint32_t length)
{
    for (const uint32_t word : {length, static_cast<uint32_t>(kind), callId}) {
        for (int shift = 0; shift < 32; shift += 8)
            m_bytes.push_back(static_cast<uint8_t>(word >> shift));
    }
    return *this;
}

ScriptedPeer::Batch& ScriptedPeer::Batch::Raw(const std::vector<uint8_t>& bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

std::pair<ScriptedPeer::Batch, ScriptedPeer::Batch>
ScriptedPeer::Batch::SplitAt(std::size_t offset) const
{
    // An offset past the end is cut to the size: splitting 10 bytes at 12 gives all 10 and an
    // empty batch.
    const auto at = m_bytes.begin() + static_cast<std::ptrdiff_t>(std::min(offset, m_bytes.size()));
    std::pair<Batch, Batch> parts;
    parts.first.m_bytes.assign(m_bytes.begin(), at);
    parts.second.m_bytes.assign(at, m_bytes.end());
    return parts;
}

bool ScriptedPeer::Send(const Batch& batch)
{
    return m_stream != nullptr && m_stream->WriteAll(batch.Bytes().data(), batch.Bytes().size());
}

// The order matters: while bytes are still unacknowledged, the client's receive queue can be empty
// although more is to come. Both ends are sockets of this process, which is why the client's queue
// can be asked for at all.
void ScriptedPeer::WaitUntilTheClientHasTakenAll()
{
    // First the client's system has acknowledged every byte, then the client has read them.
    const auto waitUntilEmpty = [](int fd, unsigned long request) {
        int queued = 0;
        // Polls each millisecond; a descriptor of -1 or a failing ioctl ends the wait at once.
        while (fd >= 0 && ::ioctl(fd, request, &queued) == 0 && queued > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    waitUntilEmpty(m_fd, TIOCOUTQ);
    waitUntilEmpty(ClientSocket(), FIONREAD);
}

// The client's socket of the connection, in this process: the one whose address is the
// client's end.
int ScriptedPeer::ClientSocket() const
{
    std::error_code ignored;
    // Goes through the process's open descriptors; those that are not sockets fail getsockname and
    // are passed over. The peer's own socket does not match, since its local port is the listening
    // one.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ignored)) {
        const int fd = std::atoi(entry.path().filename().c_str());
        sockaddr_in address{};
        socklen_t length = sizeof address;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
            length == sizeof address && address.sin_family == AF_INET &&
            address.sin_port == m_client.sin_port &&
            address.sin_addr.s_addr == m_client.sin_addr.s_addr)
            return fd;
    }
    return -1;
}

void ScriptedPeer::Close()
{
    // The stream owns the socket, so dropping it closes the connection; later calls to Send and
    // ReadCall find it null.
    m_stream.reset();
}
