#pragma once

#include <cstdint>

// The machine-and-time GUID of a user-authentication token.

constexpr int GuidBytes = 16;
constexpr int MacAddressBytes = 6;

// The time of day, strictly increasing across calls in the process: a time equal to (or
// before) the last one returned is moved one microsecond past it.
struct GuidTime
{
    uint32_t seconds;      // low 32 bits
    uint32_t microseconds; // 0 to 999,999
};
GuidTime GetSeconds();

// The hardware address of the interface of the default route, else of the first interface
// that has one, else zeros. 0 when the interfaces could be listed, else the system error.
int32_t goGetMACAddress(uint8_t (&address)[MacAddressBytes]);

// Bytes 0-5 the MAC address, 6-9 seconds × 16 (little-endian) with bits 24-27 taken from bits
// 8-11 of the microseconds, 10-15 zero. False without output.
bool CreateGUID(uint8_t* guid);
