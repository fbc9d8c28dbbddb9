#include "wire/Stream.h"

#include "wire/SocketBio.h"
#include "wire/WaitLimit.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace ccore {

bool Stream::WriteParts(const StreamPart* parts, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (!WriteAll(parts[i].data, parts[i].size))
            return false;
    return true;
}

namespace {

// Waits until the socket is ready for `events`; without a limit as long as it takes. A socket
// that is ready wins over a limit that has run out meanwhile.
bool WaitForSocket(int fd, short events, const WaitLimit* limit)
{
    pollfd p{fd, events, 0};
    for (;;) {
        const int n = ::poll(&p, 1, limit != nullptr ? limit->NextWaitMs() : -1);
        if (n > 0)
            return (p.revents & POLLNVAL) == 0; // an error shows in the next socket call
        if (n < 0 && errno != EINTR)
            return false;
        if (limit != nullptr && (limit->IsCancelled() || limit->IsExpired()))
            return false;
    }
}

// True when a read on the socket would not block, or on an error that the read will show.
bool PollReadable(int fd, int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        const int n = ::poll(&p, 1, timeoutMs);
        if (n >= 0 || errno != EINTR)
            return n != 0;
    }
}

// The most parts one gather write takes.
constexpr std::size_t MaxParts = 8;

class PlainStream : public Stream
{
public:
    explicit PlainStream(int fd) : m_fd(fd) {}
    ~PlainStream() override { ::close(m_fd); }

    // One system call for a frame's header and body, however large the body.
    bool WriteParts(const StreamPart* parts, std::size_t count) override
    {
        if (count > MaxParts)
            return Stream::WriteParts(parts, count);
        iovec vectors[MaxParts];
        for (std::size_t i = 0; i < count; ++i)
            vectors[i] = iovec{const_cast<void*>(parts[i].data), parts[i].size};
        msghdr message{};
        message.msg_iov = vectors;
        message.msg_iovlen = count;
        while (message.msg_iovlen > 0) {
            const ssize_t n = ::sendmsg(m_fd, &message, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            Advance(message, static_cast<std::size_t>(n));
        }
        return true;
    }

    bool WriteAll(const void* data, std::size_t size) override
    {
        const char* p = static_cast<const char*>(data);
        while (size > 0) {
            const ssize_t n = ::send(m_fd, p, size, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            p += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }

    bool ReadAll(void* data, std::size_t size) override
    {
        std::size_t read = 0;
        return ReadWithin(data, size, read, nullptr);
    }

    // A short read takes what the socket has into the buffer, so that a frame's header and a
    // small body come in one system call; a long one goes straight into `data`.
    bool ReadWithin(void* data, std::size_t size, std::size_t& read,
                    const WaitLimit* limit) override
    {
        char* p = static_cast<char*>(data);
        read = 0;
        for (;;) {
            const std::size_t taken = std::min(size - read, m_bufferEnd - m_bufferBegin);
            std::memcpy(p + read, m_buffer.data() + m_bufferBegin, taken);
            m_bufferBegin += taken;
            read += taken;
            if (read == size)
                return true;
            const bool isShort = size - read < m_buffer.size();
            std::size_t received = 0;
            const Received outcome =
                isShort ? Receive(m_buffer.data(), m_buffer.size(), received, limit)
                        : Receive(p + read, size - read, received, limit);
            if (outcome != Received::Bytes)
                return outcome == Received::OutOfTime;
            if (isShort) {
                m_bufferBegin = 0;
                m_bufferEnd = received;
            } else {
                read += received;
            }
        }
    }

    bool WaitReadable(int timeoutMs) override { return PollReadable(m_fd, timeoutMs); }
    bool HasBufferedBytes() override { return m_bufferBegin < m_bufferEnd; }

    // The wait is the socket's receive time-out, set when it changes; from then on a read that
    // runs into it mid-frame reads on.
    bool FillWithin(int timeoutMs) override
    {
        if (HasBufferedBytes())
            return true;
        if (timeoutMs > 0 && timeoutMs != m_receiveTimeoutMs) {
            const timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
            if (::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) != 0)
                return PollReadable(m_fd, timeoutMs);
            m_receiveTimeoutMs = timeoutMs;
        }
        for (;;) {
            const ssize_t n =
                ::recv(m_fd, m_buffer.data(), m_buffer.size(), timeoutMs > 0 ? 0 : MSG_DONTWAIT);
            if (n > 0) {
                m_bufferBegin = 0;
                m_bufferEnd = static_cast<std::size_t>(n);
                return true;
            }
            if (n < 0 && errno == EINTR)
                continue;
            // The end of the stream or an error shows in the next read.
            return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        }
    }

    void Shutdown() override { ::shutdown(m_fd, SHUT_RDWR); }

private:
    static void Advance(msghdr& message, std::size_t sent)
    {
        while (message.msg_iovlen > 0 && sent >= message.msg_iov->iov_len) {
            sent -= message.msg_iov->iov_len;
            ++message.msg_iov;
            --message.msg_iovlen;
        }
        if (message.msg_iovlen > 0) {
            message.msg_iov->iov_base = static_cast<char*>(message.msg_iov->iov_base) + sent;
            message.msg_iov->iov_len -= sent;
        }
    }

    enum class Received
    {
        Bytes,
        OutOfTime,
        Failed, // the end of the stream or an error
    };

    // One recv into `at`. Without a limit it blocks (through the socket's receive time-outs
    // once FillWithin has set one); with one it waits for the socket in the limit's slices and
    // looks at the limit whenever the socket has nothing, so a peer that trickles its bytes
    // cannot hold the read past it either.
    Received Receive(char* at, std::size_t size, std::size_t& received, const WaitLimit* limit)
    {
        for (;;) {
            const ssize_t n = ::recv(m_fd, at, size, limit != nullptr ? MSG_DONTWAIT : 0);
            if (n > 0) {
                received = static_cast<std::size_t>(n);
                return Received::Bytes;
            }
            if (n < 0 && errno == EINTR)
                continue;
            const bool wouldBlock = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
            if (!wouldBlock)
                return Received::Failed;
            if (limit == nullptr) {
                if (m_receiveTimeoutMs > 0)
                    continue;
                return Received::Failed;
            }
            if (limit->HasRunOut())
                return Received::OutOfTime;
            PollReadable(m_fd, limit->NextWaitMs());
        }
    }

    const int m_fd;
    std::array<char, 4096> m_buffer{}; // read ahead; m_bufferBegin..m_bufferEnd not yet taken
    std::size_t m_bufferBegin = 0;
    std::size_t m_bufferEnd = 0;
    int m_receiveTimeoutMs = 0; // set by FillWithin; 0 while the socket's own holds
};

// TLS on a non-blocking socket: the SSL object is used under m_mutex, and waiting for the
// socket happens outside it, so a reader waiting for data never blocks a writer.
class TlsStream : public Stream
{
public:
    TlsStream(int fd, SSL* ssl) : m_fd(fd), m_ssl(ssl) {}
    ~TlsStream() override
    {
        SSL_free(m_ssl);
        ::close(m_fd);
    }

    bool WriteAll(const void* data, std::size_t size) override
    {
        auto* p = static_cast<char*>(const_cast<void*>(data));
        std::size_t written = 0;
        return Transfer(p, size, written, nullptr,
                        [this](char* at, int n) { return SSL_write(m_ssl, at, n); }) == Moved::All;
    }

    bool ReadAll(void* data, std::size_t size) override
    {
        std::size_t read = 0;
        return ReadWithin(data, size, read, nullptr);
    }

    bool ReadWithin(void* data, std::size_t size, std::size_t& read,
                    const WaitLimit* limit) override
    {
        return Transfer(static_cast<char*>(data), size, read, limit, [this](char* at, int n) {
                   return SSL_read(m_ssl, at, n);
               }) != Moved::Failed;
    }

    bool WaitReadable(int timeoutMs) override
    {
        return m_shutdown || PollReadable(m_fd, timeoutMs);
    }

    // Bytes already decrypted wait in the SSL object.
    bool HasBufferedBytes() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return SSL_pending(m_ssl) > 0;
    }

    void Shutdown() override
    {
        m_shutdown = true;
        ::shutdown(m_fd, SHUT_RDWR);
    }

    void LimitWaits(const WaitLimit* limit) override { m_limit = limit; }

    // Runs the handshake; false when it fails.
    bool Handshake(bool isClient)
    {
        for (;;) {
            int error = 0;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                const int n = isClient ? SSL_connect(m_ssl) : SSL_accept(m_ssl);
                if (n == 1)
                    return true;
                error = SSL_get_error(m_ssl, n);
            }
            if (!Await(error, m_limit))
                return false;
        }
    }

private:
    enum class Moved
    {
        All,
        OutOfTime, // the transfer's own limit ran out
        Failed,
    };

    // Moves the bytes with `step` (SSL_read or SSL_write), waiting for the socket between tries
    // within `limit`, or without one within the limit of LimitWaits; `moved` counts them.
    template <typename Step>
    Moved Transfer(char* at, std::size_t size, std::size_t& moved, const WaitLimit* limit,
                   Step step)
    {
        moved = 0;
        while (moved < size) {
            int error = 0;
            int n = 0;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                n = step(at + moved, static_cast<int>(size - moved));
                error = n > 0 ? SSL_ERROR_NONE : SSL_get_error(m_ssl, n);
            }
            if (n > 0) {
                moved += static_cast<std::size_t>(n);
                continue;
            }
            if (m_shutdown || EventsAwaited(error) == 0)
                return Moved::Failed;
            if (limit != nullptr && limit->HasRunOut())
                return Moved::OutOfTime;
            if (!Await(error, limit != nullptr ? limit : m_limit.load()))
                return limit != nullptr && !m_shutdown && limit->HasRunOut() ? Moved::OutOfTime
                                                                             : Moved::Failed;
        }
        return Moved::All;
    }

    // The socket events SSL waits for after `error`; 0 for an error no wait mends.
    static short EventsAwaited(int error)
    {
        if (error == SSL_ERROR_WANT_READ)
            return POLLIN;
        if (error == SSL_ERROR_WANT_WRITE)
            return POLLOUT;
        return 0;
    }

    bool Await(int error, const WaitLimit* limit)
    {
        const short events = EventsAwaited(error);
        if (m_shutdown || events == 0)
            return false;
        return WaitForSocket(m_fd, events, limit) && !m_shutdown;
    }

    const int m_fd;
    SSL* const m_ssl;
    std::mutex m_mutex; // guards m_ssl
    std::atomic<bool> m_shutdown{false};
    std::atomic<const WaitLimit*> m_limit{nullptr}; // not owned; set while connecting
};

void SetNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

std::unique_ptr<Stream> MakeTlsStream(int fd, SSL_CTX* context, bool isClient,
                                      const std::string& peerName, const WaitLimit* limit)
{
    SSL* ssl = context == nullptr ? nullptr : SSL_new(context);
    if (ssl == nullptr) {
        ::close(fd);
        return nullptr;
    }
    BIO* bio = NewSocketBio(fd);
    if (bio == nullptr) {
        SSL_free(ssl);
        ::close(fd);
        return nullptr;
    }
    SetNonBlocking(fd);
    SSL_set_bio(ssl, bio, bio); // the SSL object owns the BIO
    if (isClient) {
        X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
        in6_addr address6;
        in_addr address4;
        if (inet_pton(AF_INET, peerName.c_str(), &address4) == 1 ||
            inet_pton(AF_INET6, peerName.c_str(), &address6) == 1) {
            X509_VERIFY_PARAM_set1_ip_asc(param, peerName.c_str());
        } else {
            SSL_set_tlsext_host_name(ssl, peerName.c_str());
            X509_VERIFY_PARAM_set1_host(param, peerName.c_str(), 0);
        }
        SSL_set_verify(ssl, SSL_VERIFY_PEER, nullptr);
    }
    auto stream = std::make_unique<TlsStream>(fd, ssl);
    stream->LimitWaits(limit);
    if (!stream->Handshake(isClient)) {
        ERR_clear_error();
        return nullptr;
    }
    return stream;
}

} // namespace

std::unique_ptr<Stream> MakePlainStream(int socketFd)
{
    return std::make_unique<PlainStream>(socketFd);
}

std::unique_ptr<Stream> MakeTlsClientStream(int socketFd, SSL_CTX* context,
                                            const std::string& peerName, const WaitLimit& limit)
{
    return MakeTlsStream(socketFd, context, /*isClient=*/true, peerName, &limit);
}

std::unique_ptr<Stream> MakeTlsServerStream(int socketFd, SSL_CTX* context)
{
    return MakeTlsStream(socketFd, context, /*isClient=*/false, std::string(), nullptr);
}

int ConnectTcp(const std::string& host, int port, const WaitLimit& limit)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr)
        return -1;
    int connected = -2;
    bool interrupted = false;
    for (addrinfo* a = found; a != nullptr && connected < 0 && !interrupted; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        SetNonBlocking(fd);
        int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
        if (rc < 0 && errno == EINPROGRESS) {
            int soError = 0;
            socklen_t length = sizeof soError;
            const bool ready = WaitForSocket(fd, POLLOUT, &limit);
            interrupted = !ready && limit.IsCancelled();
            rc = ready &&
                         ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &length) == 0 &&
                         soError == 0
                     ? 0
                     : -1;
        }
        if (rc == 0) {
            const int flags = ::fcntl(fd, F_GETFL, 0);
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            connected = fd;
        } else {
            ::close(fd);
        }
    }
    ::freeaddrinfo(found);
    return interrupted ? -3 : connected;
}

} // namespace ccore
