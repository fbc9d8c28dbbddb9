#pragma once
// A marshalled buffer built by hand: the payload's length, then exactly these bytes.

#include <cstdint>
#include <cstring>
#include <vector>

inline std::vector<char> RawBuffer(const std::vector<uint8_t>& payload)
{
    std::vector<char> buffer(4 + payload.size());
    const uint32_t size = static_cast<uint32_t>(payload.size());
    std::memcpy(buffer.data(), &size, 4);
    if (!payload.empty())
        std::memcpy(buffer.data() + 4, payload.data(), payload.size());
    return buffer;
}
