#include "PortFamily.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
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

// The test programs running side by side claim their ports through a lock file per port, so
// that no two of them are handed overlapping families between choosing a port and listening on
// it. -1 when another process holds the port's lock.
int ClaimPort(int port)
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                               "/deck-test-ports-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), 0700);
    const std::string path = folder + "/" + std::to_string(port);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Claims of ports handed out, held until the process ends.
std::mutex g_claimsMutex;
std::vector<int> g_claims;

} // namespace

uint16_t ChooseStandardPort(std::initializer_list<int> offsets)
{
    std::random_device seed;
    std::mt19937 random(seed());
    // Below the kernel's ephemeral ports, with room for the offsets above.
    std::uniform_int_distribution<int> candidates(12000, 12999);
    for (int round = 0; round < 200; ++round) {
        const int base = candidates(random);
        std::vector<int> claims;
        std::vector<int> bound;
        for (int offset : offsets) {
            const int claim = ClaimPort(base + offset);
            if (claim < 0)
                break;
            claims.push_back(claim);
            const int fd = BindPort(base + offset);
            if (fd < 0)
                break;
            bound.push_back(fd);
        }
        const bool allFree = bound.size() == offsets.size();
        for (int fd : bound)
            ::close(fd);
        if (allFree) {
            const std::lock_guard<std::mutex> lock(g_claimsMutex);
            g_claims.insert(g_claims.end(), claims.begin(), claims.end());
            return static_cast<uint16_t>(base);
        }
        for (int claim : claims)
            ::close(claim);
    }
    return 0;
}
