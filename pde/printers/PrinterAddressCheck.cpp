/*
 * Judges typed address text by its characters and length, and counts the machine's own IP
 * addresses. Neither looks anything up on the network.
 */
#include "printers/PrinterAddressCheck.h"

#include <ifaddrs.h>
#include <sys/socket.h>

namespace {

bool IsAddressCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '.';
}

} // namespace

PrinterAddressCheck CheckPrinterAddress(const std::string& text)
{
    // An empty text passes this loop and is then reported as not configured. The test works on
    // bytes, so any non-ASCII character makes the text invalid.
    for (const char c : text)
        if (!IsAddressCharacter(c))
            return PrinterAddressCheck::Invalid;
    if (text.empty())
        return PrinterAddressCheck::NotConfigured;
    if (text.size() > MaxPrinterAddressBytes)
        return PrinterAddressCheck::Invalid;
    return PrinterAddressCheck::Valid;
}

std::size_t LocalAddressCount()
{
    ifaddrs* addresses = nullptr;
    // A failed query counts as no addresses.
    if (getifaddrs(&addresses) != 0)
        return 0;
    std::size_t count = 0;
    // The system lists one entry per address, loopback included, and an entry may have no address
    // at all, hence the null test.
    for (const ifaddrs* entry = addresses; entry != nullptr; entry = entry->ifa_next)
        if (entry->ifa_addr != nullptr &&
            (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6))
            ++count;
    freeifaddrs(addresses);
    return count;
}
