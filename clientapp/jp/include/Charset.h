#pragma once

#include <cstddef>
#include <string_view>

// Decodes bytes of a named 8-bit or multibyte charset (an iconv name such as "ISO-8859-1" or
// "CP932") into wide text. A byte the charset does not define, or a sequence cut off by the end,
// becomes U+FFFD. Writes at most `capacity` characters, without a terminator, and returns how
// many it wrote; 0 when the charset is unknown to the system.
std::size_t DecodeCharset(const char* charset, std::string_view bytes, wchar_t* dest,
                          std::size_t capacity);
