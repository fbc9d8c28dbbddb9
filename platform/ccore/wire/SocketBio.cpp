/*
 * Gives OpenSSL a BIO that moves bytes over a socket with send and recv. NewSocketBio builds the
 * shared method table on first use and stores the descriptor itself, not a pointer to it, in the
 * BIO's data field. OpenSSL then calls back into the functions here, which read the descriptor out
 * again.
 */
#include "wire/SocketBio.h"

#include <cerrno>
#include <cstdint>
#include <sys/socket.h>

namespace ccore {

namespace {

int Descriptor(BIO* bio)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(BIO_get_data(bio)));
}

bool ShouldRetry(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR || error == EINPROGRESS;
}

int Write(BIO* bio, const char* data, int size)
{
    const ssize_t n = ::send(Descriptor(bio), data, static_cast<std::size_t>(size), MSG_NOSIGNAL);
    // Flags left by the previous call would make this one look retryable. Clearing them leaves
    // errno untouched for the test below.
    BIO_clear_retry_flags(bio);
    // The retry flag makes SSL_get_error report a wait instead of a failure.
    if (n < 0 && ShouldRetry(errno))
        BIO_set_retry_write(bio);
    return static_cast<int>(n);
}

int Read(BIO* bio, char* data, int size)
{
    const ssize_t n = ::recv(Descriptor(bio), data, static_cast<std::size_t>(size), 0);
    BIO_clear_retry_flags(bio);
    if (n < 0 && ShouldRetry(errno))
        BIO_set_retry_read(bio);
    return static_cast<int>(n);
}

int Puts(BIO* bio, const char* text)
{
    int size = 0;
    while (text[size] != '\0')
        ++size;
    return Write(bio, text, size);
}

long Control(BIO* bio, int command, long, void* argument)
{
    switch (command) {
    case BIO_C_GET_FD:
        if (argument != nullptr)
            *static_cast<int*>(argument) = Descriptor(bio);
        return Descriptor(bio);
    // OpenSSL flushes during the handshake and takes 0 as failure, so this answers 1 although
    // nothing is buffered.
    case BIO_CTRL_FLUSH:
    case BIO_CTRL_DUP:
        return 1;
    default:
        return 0;
    }
}

BIO_METHOD* MakeMethod()
{
    const int type = BIO_get_new_index() | BIO_TYPE_SOURCE_SINK | BIO_TYPE_DESCRIPTOR;
    BIO_METHOD* method = BIO_meth_new(type, "socket without SIGPIPE");
    if (method == nullptr)
        return nullptr;
    BIO_meth_set_write(method, Write);
    BIO_meth_set_read(method, Read);
    BIO_meth_set_puts(method, Puts);
    BIO_meth_set_ctrl(method, Control);
    return method;
}

} // namespace

BIO* NewSocketBio(int fd)
{
    static BIO_METHOD* const method = MakeMethod(); // process-wide, never freed
    BIO* bio = method != nullptr ? BIO_new(method) : nullptr;
    if (bio == nullptr)
        return nullptr;
    BIO_set_data(bio, reinterpret_cast<void*>(static_cast<intptr_t>(fd)));
    // OpenSSL refuses reads and writes on a BIO not marked initialised.
    BIO_set_init(bio, 1);
    return bio;
}

} // namespace ccore
