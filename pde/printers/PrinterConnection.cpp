/*
 * Classifies the current printer's connection by the scheme of its device address, and extracts
 * the host from such a URI. The scheme tests share one helper, so a missing address or scheme
 * makes all of them false.
 */
#include "printers/PrinterConnection.h"

#include "IPrintHost.h"

namespace {

bool SchemeIs(const IPrintHost& host, const char* scheme)
{
    const std::optional<std::string> type = CopyPrinterConnectionType(host);
    return type && *type == scheme;
}

} // namespace

std::optional<std::string> CopyPrinterConnectionType(const IPrintHost& host)
{
    const std::optional<std::string> uri = host.PrinterDeviceAddress();
    if (!uri)
        return std::nullopt;
    const std::size_t colon = uri->find(':');
    // A leading colon means an empty scheme, which counts as none.
    if (colon == std::string::npos || colon == 0)
        return std::nullopt;
    return uri->substr(0, colon);
}

bool isUSBPrinterConnection(const IPrintHost& host)
{
    return SchemeIs(host, "usb");
}

bool isAppleTalkPrinterConnection(const IPrintHost& host)
{
    return SchemeIs(host, "pap");
}

bool isBonjourPrinterConnection(const IPrintHost& host)
{
    return SchemeIs(host, "mdns");
}

bool isIPPrinterConnection(const IPrintHost& host)
{
    return SchemeIs(host, "ipp");
}

std::optional<std::string> GetCurrentPrinterName(const IPrintHost& host)
{
    return host.PrinterName();
}

std::string HostOfDeviceAddress(const std::string& uri)
{
    const std::size_t start = uri.find("://");
    if (start == std::string::npos)
        return std::string();
    std::string authority = uri.substr(start + 3, uri.find_first_of("/?#", start + 3) - start - 3);
    const std::size_t at = authority.rfind('@');
    if (at != std::string::npos)
        authority.erase(0, at + 1);
    if (!authority.empty() && authority.front() == '[') {
        // IPv6 addresses contain colons, so the brackets must be handled before the port is cut:
        // "[fe80::1]:631" gives "fe80::1".
        const std::size_t close = authority.find(']');
        return close == std::string::npos ? std::string() : authority.substr(1, close - 1);
    }
    return authority.substr(0, authority.find(':'));
}
