/*
 * Accepts connections on a thread of its own and stores their descriptors unread, so a client gets
 * a connection but no answer. The mutex and the condition variable tie that thread to
 * WaitForConnections.
 */
#include "SilentListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

SilentListener::SilentListener(uint16_t port)
{
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listenFd, 8) != 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        // No thread was started, which is why the destructor returns early for -1.
        return;
    }
    m_acceptThread = std::thread([this] { AcceptLoop(); });
}

SilentListener::~SilentListener()
{
    if (m_listenFd < 0)
        return;
    ::shutdown(m_listenFd, SHUT_RDWR); // ends the blocked accept
    // The join comes before the closing loop, which reads m_connections without the lock.
    m_acceptThread.join();
    ::close(m_listenFd);
    for (int fd : m_connections)
        ::close(fd);
}

void SilentListener::WaitForConnections(int count)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The count is tested before sleeping, so connections accepted earlier are not missed.
    m_accepted.wait(lock, [&] { return static_cast<int>(m_connections.size()) >= count; });
}

void SilentListener::AcceptLoop()
{
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_connections.push_back(fd);
        }
        m_accepted.notify_all();
    }
}
