#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

// Equality of the short texts the PPD engine compares most: keywords and options. Up to 16
// bytes are compared without a call, as two words (or bytes) that may overlap; longer texts go
// to memcmp.
inline bool SameText(std::string_view a, std::string_view b)
{
    const std::size_t size = a.size();
    if (size != b.size())
        return false;
    const char* const x = a.data();
    const char* const y = b.data();
    const auto word64 = [](const char* at) {
        uint64_t word;
        std::memcpy(&word, at, sizeof word);
        return word;
    };
    const auto word32 = [](const char* at) {
        uint32_t word;
        std::memcpy(&word, at, sizeof word);
        return word;
    };
    if (size >= 8 && size <= 16)
        return word64(x) == word64(y) && word64(x + size - 8) == word64(y + size - 8);
    if (size >= 4 && size < 8)
        return word32(x) == word32(y) && word32(x + size - 4) == word32(y + size - 4);
    if (size > 0 && size < 4) // the first, middle and last bytes are every byte
        return x[0] == y[0] && x[size / 2] == y[size / 2] && x[size - 1] == y[size - 1];
    return size == 0 || std::memcmp(x, y, size) == 0;
}
