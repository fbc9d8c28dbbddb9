/*
 * Builds a 16-byte identifier from a network hardware address and the time of day. CreateGUID asks
 * goGetMACAddress for the first part and GetSeconds for the second, and leaves the rest zero. The
 * address search goes through the system's interface list, trying the interface of the default
 * route first. GetSeconds keeps the last time it gave out in a static that the threads of the
 * process share under a mutex.
 */
#include "UserAuthGUID.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/time.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

namespace {

constexpr uint32_t MicrosecondsPerSecond = 1000000;

// The interface of the IPv4 default route; empty when there is none.
std::string DefaultRouteInterface()
{
    std::ifstream routes("/proc/net/route");
    std::string line;
    std::getline(routes, line); // the heading
    while (std::getline(routes, line)) {
        std::istringstream fields(line);
        std::string name;
        std::string destination;
        // The table lists destinations in hexadecimal, so eight zeros are the all-zero network of
        // the default route.
        if (fields >> name >> destination && destination == "00000000")
            return name;
    }
    return std::string();
}

bool HardwareAddress(const ifaddrs& entry, uint8_t (&address)[MacAddressBytes])
{
    // An interface may come without an address, so the null test has to precede the family test.
    if (entry.ifa_addr == nullptr || entry.ifa_addr->sa_family != AF_PACKET ||
        (entry.ifa_flags & IFF_LOOPBACK) != 0)
        return false;
    const auto* link = reinterpret_cast<const sockaddr_ll*>(entry.ifa_addr);
    if (link->sll_halen != MacAddressBytes)
        return false;
    static const uint8_t zero[MacAddressBytes] = {};
    if (std::memcmp(link->sll_addr, zero, MacAddressBytes) == 0)
        return false;
    std::memcpy(address, link->sll_addr, MacAddressBytes);
    return true;
}

} // namespace

GuidTime GetSeconds()
{
    static std::mutex mutex;
    static uint64_t last = 0; // microseconds since the epoch; guarded by mutex
    timeval now{};
    gettimeofday(&now, nullptr);
    uint64_t time = static_cast<uint64_t>(now.tv_sec) * MicrosecondsPerSecond +
                    static_cast<uint64_t>(now.tv_usec);
    std::lock_guard<std::mutex> lock(mutex);
    // Covers a clock set back, two calls in one microsecond, and a thread that read the clock
    // before another but got the lock after it.
    if (time <= last)
        time = last + 1;
    last = time;
    return {static_cast<uint32_t>(time / MicrosecondsPerSecond),
            static_cast<uint32_t>(time % MicrosecondsPerSecond)};
}

int32_t goGetMACAddress(uint8_t (&address)[MacAddressBytes])
{
    std::memset(address, 0, MacAddressBytes);
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        // Saved first, since fprintf may change errno.
        const int error = errno;
        std::fprintf(stderr, "getifaddrs failed: %s\n", std::strerror(error));
        return error;
    }
    const std::string preferred = DefaultRouteInterface();
    bool found = false;
    for (const ifaddrs* entry = list; entry != nullptr && !found; entry = entry->ifa_next)
        found =
            !preferred.empty() && preferred == entry->ifa_name && HardwareAddress(*entry, address);
    for (const ifaddrs* entry = list; entry != nullptr && !found; entry = entry->ifa_next)
        found = HardwareAddress(*entry, address);
    freeifaddrs(list);
    return 0;
}

bool CreateGUID(uint8_t* guid)
{
    if (guid == nullptr)
        return false;
    std::memset(guid, 0, GuidBytes);
    uint8_t mac[MacAddressBytes];
    // The result can be ignored because the address is zeroed before anything can fail.
    goGetMACAddress(mac);
    std::memcpy(guid, mac, MacAddressBytes);
    const GuidTime time = GetSeconds();
    uint32_t stamp = time.seconds * 16;
    // Seconds 0x12345678 become 0x23456780, the top four bits falling off; microseconds 0xABCD
    // supply 0xB, so the stamp is 0x2B456780 and is stored as 80 67 45 2B.
    stamp = (stamp & ~0x0F000000u) | ((time.microseconds >> 8 & 0xF) << 24);
    for (int i = 0; i < 4; ++i)
        guid[MacAddressBytes + i] = static_cast<uint8_t>(stamp >> (8 * i));
    return true;
}
