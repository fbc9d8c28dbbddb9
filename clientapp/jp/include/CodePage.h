#pragma once

#include "CStdString.h"

#include <cstdint>

// Conversions between wide text and bytes of a code page, in the shape of the Windows functions
// the module was written against. Two code pages exist:
constexpr uint32_t CodePageLocal = 0;    // the C library's current multibyte encoding
constexpr uint32_t CodePageUtf8 = 65001; // UTF-8

// Decodes the NUL-terminated `source` into `dest`, which has room for `destSize` characters,
// NUL-terminated when `destSize` is at least 1; a byte that is not valid in the code page becomes
// U+FFFD. Returns the number of characters written before the NUL; 0 for another code page or a
// null pointer. `flags` and `sourceLength` are not used.
int32_t myMultiByteToWideChar(uint32_t codePage, uint32_t flags, const char* source,
                              int32_t sourceLength, wchar_t* dest, int32_t destSize);

// Encodes `source` up to its first NUL into `dest`, which has room for `destSize` bytes: as many
// whole characters as fit before a terminating NUL. A character the code page cannot represent
// becomes '?' (locale) or U+FFFD (UTF-8). Does nothing for another code page or a null `dest`.
// `flags`, `sourceLength`, `defaultChar` and `usedDefault` are not used.
void myWideCharToMultiByte(uint32_t codePage, uint32_t flags, const CStdStr<wchar_t>& source,
                           int32_t sourceLength, char* dest, int32_t destSize, wchar_t* defaultChar,
                           bool* usedDefault);
