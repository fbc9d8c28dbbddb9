#include "PortFamily.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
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

// The folder of the port locks the test programs share.
std::string LockFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/deck-test-ports-" +
           std::to_string(::getuid());
}

// One port's lock file, held open and locked.
struct Claim
{
    int fd;
    std::string path;
};

// The test programs running side by side claim their ports through a lock file per port, so
// that no two of them are handed overlapping families between choosing a port and listening on
// it. A lock is taken only while its file still has its name: the holder removes the file before
// it lets go. Nothing when another process holds the port's lock.
std::optional<Claim> ClaimPort(int port)
{
    const std::string folder = LockFolder();
    ::mkdir(folder.c_str(), 0700);
    std::string path = folder + "/" + std::to_string(port);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return std::nullopt;
    struct stat held
    {
    };
    struct stat named
    {
    };
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &held) != 0 ||
        ::stat(path.c_str(), &named) != 0 || held.st_dev != named.st_dev ||
        held.st_ino != named.st_ino) {
        ::close(fd);
        return std::nullopt;
    }
    return Claim{fd, std::move(path)};
}

// Claims of ports handed out, held until the process ends; then each lock file goes while it is
// still locked, and the folder with the last of them.
class Claims
{
public:
    ~Claims()
    {
        for (const Claim& claim : m_claims) {
            ::unlink(claim.path.c_str());
            ::close(claim.fd);
        }
        if (!m_claims.empty())
            ::rmdir(LockFolder().c_str());
    }
    void Keep(std::vector<Claim>& claims)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_claims.insert(m_claims.end(), claims.begin(), claims.end());
        claims.clear();
    }

private:
    std::mutex m_mutex;
    std::vector<Claim> m_claims; // guarded by m_mutex
};

// Made at the first claim, even one during static initialisation; ends with the process.
Claims& HeldClaims()
{
    static Claims claims;
    return claims;
}

// Families this process claimed whose lease ended, by their offsets.
class FreeFamilies
{
public:
    // A family of the offsets whose ports are all free now, taken off the list; 0 if none.
    uint16_t Take(const std::vector<int>& offsets)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<uint16_t>& bases = m_free[offsets];
        for (auto base = bases.begin(); base != bases.end(); ++base) {
            if (AllBind(*base, offsets)) {
                const uint16_t taken = *base;
                bases.erase(base);
                return taken;
            }
        }
        return 0;
    }
    void Give(const std::vector<int>& offsets, uint16_t base)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_free[offsets].push_back(base);
    }

private:
    static bool AllBind(uint16_t base, const std::vector<int>& offsets)
    {
        for (int offset : offsets) {
            const int fd = BindPort(base + offset);
            if (fd < 0)
                return false;
            ::close(fd);
        }
        return true;
    }

    std::mutex m_mutex;
    std::map<std::vector<int>, std::vector<uint16_t>> m_free; // guarded by m_mutex
};

FreeFamilies& Free()
{
    static FreeFamilies families;
    return families;
}

uint16_t LeaseStandardPort(std::initializer_list<int> offsets)
{
    const uint16_t reused = Free().Take(offsets);
    return reused != 0 ? reused : ChooseStandardPort(offsets);
}

} // namespace

StandardPortLease::StandardPortLease(std::initializer_list<int> offsets)
    : m_offsets(offsets), m_port(LeaseStandardPort(offsets))
{}

StandardPortLease::~StandardPortLease()
{
    if (m_port != 0)
        Free().Give(m_offsets, m_port);
}

uint16_t ChooseStandardPort(std::initializer_list<int> offsets)
{
    std::random_device seed;
    std::mt19937 random(seed());
    // Below the kernel's ephemeral ports, with room for the offsets above.
    std::uniform_int_distribution<int> candidates(12000, 12999);
    for (int round = 0; round < 200; ++round) {
        const int base = candidates(random);
        std::vector<Claim> claims;
        std::vector<int> bound;
        for (int offset : offsets) {
            std::optional<Claim> claim = ClaimPort(base + offset);
            if (!claim)
                break;
            claims.push_back(std::move(*claim));
            const int fd = BindPort(base + offset);
            if (fd < 0)
                break;
            bound.push_back(fd);
        }
        const bool allFree = bound.size() == offsets.size();
        for (int fd : bound)
            ::close(fd);
        if (allFree) {
            HeldClaims().Keep(claims);
            return static_cast<uint16_t>(base);
        }
        for (const Claim& claim : claims) {
            ::unlink(claim.path.c_str());
            ::close(claim.fd);
        }
    }
    return 0;
}
