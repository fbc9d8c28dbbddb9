// The blocking half of DISCOV_isHostLocal: a host is this machine when one of its addresses is
// a loopback address or an address of one of this machine's interfaces.
#include "c10.h"

#include "ResultCodes.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>

#include <cstring>
#include <memory>

namespace {

struct FreeAddressInfo
{
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
struct FreeInterfaces
{
    void operator()(ifaddrs* list) const { freeifaddrs(list); }
};

bool IsLoopback(const sockaddr* address)
{
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        return (ntohl(v4->sin_addr.s_addr) >> 24) == 127;
    }
    if (address->sa_family == AF_INET6) {
        const in6_addr& v6 = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
        if (IN6_IS_ADDR_LOOPBACK(&v6))
            return true;
        return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
    }
    return false;
}

// Compares the bare addresses and ignores ports; different families never match. The null test
// matters because getifaddrs may list an interface without an address.
bool SameAddress(const sockaddr* first, const sockaddr* second)
{
    if (first == nullptr || second == nullptr || first->sa_family != second->sa_family)
        return false;
    if (first->sa_family == AF_INET)
        return reinterpret_cast<const sockaddr_in*>(first)->sin_addr.s_addr ==
               reinterpret_cast<const sockaddr_in*>(second)->sin_addr.s_addr;
    if (first->sa_family == AF_INET6)
        return std::memcmp(&reinterpret_cast<const sockaddr_in6*>(first)->sin6_addr,
                           &reinterpret_cast<const sockaddr_in6*>(second)->sin6_addr,
                           sizeof(in6_addr)) == 0;
    return false;
}

bool IsInterfaceAddress(const sockaddr* address, const ifaddrs* interfaces)
{
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next)
        if (SameAddress(address, entry->ifa_addr))
            return true;
    return false;
}

bool IsLocal(const char* host)
{
    addrinfo hints{};
    // Both families are asked for, and fixing the socket type avoids getting the same address once
    // per type.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0)
        return false;
    std::unique_ptr<addrinfo, FreeAddressInfo> addresses(found);
    ifaddrs* listed = nullptr;
    // If the interfaces cannot be listed, the pointer stays null and the search below finds none,
    // which leaves the loopback test to decide.
    std::unique_ptr<ifaddrs, FreeInterfaces> interfaces(getifaddrs(&listed) == 0 ? listed
                                                                                 : nullptr);
    // One matching address is enough, even if the host's other addresses belong elsewhere.
    for (const addrinfo* entry = addresses.get(); entry != nullptr; entry = entry->ai_next)
        if (IsLoopback(entry->ai_addr) || IsInterfaceAddress(entry->ai_addr, interfaces.get()))
            return true;
    return false;
}

} // namespace

// A name that does not resolve is not this machine's: 0, answered 0.
CONCORD_EXPORT ConcordResult trpc_blocking_DISCOV_isHostLocal(const char* host, int32_t* isLocal,
                                                              ConcordNBTicket*)
{
    if (isLocal == nullptr)
        return cbasic::ResultBadParam;
    *isLocal = 0;
    // The answer is already 0 here, so a null host leaves a defined value beside the error code.
    if (host == nullptr)
        return cbasic::ResultBadParam;
    *isLocal = IsLocal(host) ? 1 : 0;
    return 0;
}
