#pragma once

#include "StrFmt.h"

#include <cstddef>
#include <string>
#include <string_view>

// Conversions between wide text and the C library's current multibyte encoding (the locale set
// with setlocale; UTF-8 on a usual Linux system). They never fail: a byte the encoding rejects
// becomes U+FFFD, a character it cannot represent becomes '?'. Reentrant.

std::wstring LocalToWide(std::string_view bytes);

std::string WideToLocal(std::wstring_view text);
// WideToLocal of a text that StrFmt::ScanString2string has scanned, which is not scanned again.
std::string WideToLocal(std::wstring_view text, const StrFmt::Utf8Scan& scan);

// Writes as many whole characters of `text` as fit before a terminating NUL into `dest` (room for
// `destSize` bytes, at least 1) and returns the number of bytes written before the NUL.
std::size_t WideToLocal(std::wstring_view text, char* dest, std::size_t destSize);

// Whether the current locale's encoding is UTF-8, in which every byte below 0x80 stands for its
// own character.
bool IsUtf8Locale();

// Whether every byte is part of a character of the current encoding.
bool IsLocalText(std::string_view bytes);
