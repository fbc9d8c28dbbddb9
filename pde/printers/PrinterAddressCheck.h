#pragma once

#include <cstddef>
#include <string>

// The address typed into the address window: letters, digits, '-' and '.' only (a dotted
// IPv4 address or a host name), at most 127 bytes (what the helper's block carries).
enum class PrinterAddressCheck
{
    Valid,
    Invalid,       // "INVALID_IP_ADDRESS"
    NotConfigured, // empty: "IP_NOT_CONFIG"
};

constexpr std::size_t MaxPrinterAddressBytes = 127;

PrinterAddressCheck CheckPrinterAddress(const std::string& text);
// The number of addresses of the local host's interfaces; the address window shows its
// progress indicator only above 3.
std::size_t LocalAddressCount();
