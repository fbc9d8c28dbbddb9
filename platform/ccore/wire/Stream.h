#pragma once

#include <cstddef>
#include <memory>
#include <string>

typedef struct ssl_ctx_st SSL_CTX;

namespace ccore {

class WaitLimit;

struct StreamPart
{
    const void* data;
    std::size_t size;
};

// A connected byte stream: plain TCP or TLS over TCP. One thread may read while others write;
// writes are serialised by the caller.
class Stream
{
public:
    virtual ~Stream() = default;
    virtual bool WriteAll(const void* data, std::size_t size) = 0;
    // Writes the parts one after the other, as if they were one block (no copy into one).
    virtual bool WriteParts(const StreamPart* parts, std::size_t count);
    virtual bool ReadAll(void* data, std::size_t size) = 0;
    // Reads until `size` bytes are in, the stream fails or `limit` (not owned) runs out; null
    // waits as long as ReadAll does. `read` counts the bytes that came: all of them, or fewer
    // when the limit ran out while the socket had nothing (bytes that wait are read first).
    // False when the stream fails. A stream that cannot wait in slices reads as ReadAll.
    virtual bool ReadWithin(void* data, std::size_t size, std::size_t& read, const WaitLimit* limit)
    {
        (void)limit;
        const bool complete = ReadAll(data, size);
        read = complete ? size : 0;
        return complete;
    }
    // Waits up to `timeoutMs` (-1: without end) until the socket has bytes for a read or has
    // ended; bytes the stream already holds do not count. Safe from any thread; a stream that
    // cannot tell says true.
    virtual bool WaitReadable(int timeoutMs)
    {
        (void)timeoutMs;
        return true;
    }
    // Whether bytes taken off the socket wait in the stream for a read, where WaitReadable does
    // not see them. For the reading thread.
    virtual bool HasBufferedBytes() { return false; }
    // Waits up to `timeoutMs` (0: not at all) until a read would not block, and may take the
    // socket's bytes into the stream while at it (one system call where a wait and a read
    // would take two). For the reading thread.
    virtual bool FillWithin(int timeoutMs) { return HasBufferedBytes() || WaitReadable(timeoutMs); }
    // Makes a blocked read or write return false; safe from any thread.
    virtual void Shutdown() = 0;
    // Bounds every wait for the socket by `limit` (not owned) until called with null; a wait
    // that runs out or is cancelled makes the read or write return false. A plain stream's
    // reads are bounded by its socket's receive time-out instead, and a ReadWithin given a
    // limit of its own obeys that one.
    virtual void LimitWaits(const WaitLimit* limit) { (void)limit; }
};

// Owns the socket descriptor.
std::unique_ptr<Stream> MakePlainStream(int socketFd);
// Runs the TLS handshake on an owned socket; null when it fails (the socket is closed).
// A client verifies the server's certificate against `peerName`; its handshake and every
// later wait obey `limit` until the caller lifts it with LimitWaits(nullptr).
std::unique_ptr<Stream> MakeTlsClientStream(int socketFd, SSL_CTX* context,
                                            const std::string& peerName, const WaitLimit& limit);
std::unique_ptr<Stream> MakeTlsServerStream(int socketFd, SSL_CTX* context);

// Connects to host:port over TCP within the limit. Returns the socket, or -1 when the host is
// unknown, -2 when the connection failed or timed out, -3 when the limit's cancel ended it.
int ConnectTcp(const std::string& host, int port, const WaitLimit& limit);

} // namespace ccore
