#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Text looked at eight bytes at a time: a word is eight bytes as they lie in memory, and a
// test flags the high bit of each byte it holds for. Only the lowest flagged byte is sure to
// hold for the test (a borrow may flag bytes above it), which is all a scan for the first such
// byte needs. Where words are not little-endian, Scans is false and callers go byte by byte.
namespace ByteWords {

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr bool Scans = true;
#else
constexpr bool Scans = false;
#endif

constexpr std::size_t Size = sizeof(uint64_t);
constexpr uint64_t Ones = 0x0101010101010101;
constexpr uint64_t Highs = 0x8080808080808080;

inline uint64_t Load(const char* at)
{
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// The bytes below bound (at most 0x80).
constexpr uint64_t Below(uint64_t word, unsigned char bound)
{
    return (word - Ones * bound) & ~word & Highs;
}

// The bytes equal to byte.
constexpr uint64_t Equal(uint64_t word, char byte)
{
    return Below(word ^ (Ones * static_cast<unsigned char>(byte)), 1);
}

// The position of the lowest flagged byte; flags must not be 0.
inline std::size_t FirstFlagged(uint64_t flags)
{
    return static_cast<std::size_t>(__builtin_ctzll(flags)) / 8;
}

} // namespace ByteWords
