#pragma once

#include <cstdint>

// Text encodings carry the values of Mac OS's text-encoding constants, since PPD
// handling and stored data name them by value.
using TextEncoding = uint32_t;

namespace TextEncodings {
constexpr TextEncoding MacRoman = 0;
constexpr TextEncoding UnicodeDefault = 0x100;  // UTF-16 in host byte order
constexpr TextEncoding IsoLatin1 = 0x201;
constexpr TextEncoding IsoLatin2 = 0x202;
constexpr TextEncoding IsoLatin5 = 0x209;
constexpr TextEncoding WindowsLatin1 = 0x500;
constexpr TextEncoding ShiftJis = 0xA01;
constexpr TextEncoding Utf8 = 0x08000100;
constexpr TextEncoding Unknown = 0xFFFF;

// The system and application encoding is UTF-8, the encoding of the locales hosts set.
constexpr TextEncoding System = Utf8;

// The iconv name of an encoding, or nullptr when there is none. Shift-JIS goes through CP932,
// the superset that vendor files actually use.
const char* IconvName(TextEncoding encoding);
} // namespace TextEncodings
