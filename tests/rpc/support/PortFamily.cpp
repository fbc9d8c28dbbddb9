#include "PortFamily.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>
#include <vector>

namespace {

// Binds like the loopback server does; -1 when the port is taken.
int BindPort(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

uint16_t ChooseStandardPort(std::initializer_list<int> offsets)
{
    std::random_device seed;
    std::mt19937 random(seed());
    // Below the kernel's ephemeral ports, with room for the offsets above.
    std::uniform_int_distribution<int> candidates(12000, 12999);
    for (int round = 0; round < 200; ++round) {
        const int base = candidates(random);
        std::vector<int> bound;
        for (int offset : offsets) {
            const int fd = BindPort(base + offset);
            if (fd < 0)
                break;
            bound.push_back(fd);
        }
        const bool allFree = bound.size() == offsets.size();
        for (int fd : bound)
            ::close(fd);
        if (allFree)
            return static_cast<uint16_t>(base);
    }
    return 0;
}
