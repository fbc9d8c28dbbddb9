#pragma once

#include <optional>
#include <string>

class IPrintHost;

// The kind of connection of the current printer, by the scheme of its device address. The
// comparison is exact: "USB" is no USB scheme.

// The scheme of the device address (the text before its first ':'); nothing without address
// or scheme.
std::optional<std::string> CopyPrinterConnectionType(const IPrintHost& host);
bool isUSBPrinterConnection(const IPrintHost& host);       // "usb"
bool isAppleTalkPrinterConnection(const IPrintHost& host); // "pap"
bool isBonjourPrinterConnection(const IPrintHost& host);   // "mdns"
bool isIPPrinterConnection(const IPrintHost& host);        // "ipp"

// The name of the current printer; nothing when the host has none.
std::optional<std::string> GetCurrentPrinterName(const IPrintHost& host);

// The host part of a URI ("ipp://user@host:631/x" → "host", IPv6 brackets dropped); empty when
// the URI has no authority.
std::string HostOfDeviceAddress(const std::string& uri);
