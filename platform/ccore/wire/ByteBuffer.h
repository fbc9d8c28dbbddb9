#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ccore {

// Marshalled buffers are one malloc block: a 4-byte little-endian payload length, then the
// payload. The length travels with the block, so a reader never needs a separate size.
constexpr std::size_t BufferHeaderBytes = 4;
// A frame or buffer above this is refused: a broken peer must not make us allocate without bound.
constexpr std::size_t MaxPayloadBytes = 64u * 1024 * 1024;

// Appends little-endian values to a growing malloc block that starts with the header.
class ByteWriter
{
public:
    ByteWriter();
    ~ByteWriter();
    ByteWriter(const ByteWriter&) = delete;
    ByteWriter& operator=(const ByteWriter&) = delete;

    bool Put(const void* bytes, std::size_t size)
    {
        if (!Reserve(size))
            return false;
        if (size != 0)
            std::memcpy(m_data + m_size, bytes, size);
        m_size += size;
        return true;
    }
    bool PutU8(uint8_t value) { return Put(&value, 1); }
    bool PutU16(uint16_t value) { return PutLittle(value, 2); }
    bool PutU32(uint32_t value) { return PutLittle(value, 4); }
    bool PutU64(uint64_t value) { return PutLittle(value, 8); }
    // Appends `size` bytes for the caller to fill; null after a failure.
    uint8_t* Extend(std::size_t size);
    std::size_t PayloadSize() const { return m_size - BufferHeaderBytes; }
    const uint8_t* Payload() const
    {
        return reinterpret_cast<const uint8_t*>(m_data) + BufferHeaderBytes;
    }
    // Starts the next buffer in the memory the block already has.
    void Clear();
    // Writes the header and hands the block over (release with free); null after a failure.
    char* Release(std::size_t* totalSize);

private:
    bool PutLittle(uint64_t value, std::size_t size)
    {
        uint8_t bytes[8];
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>(value >> (8 * i));
        return Put(bytes, size);
    }
    // The common case, room already there, is decided here; growth is Grow's.
    bool Reserve(std::size_t extra)
    {
        return !m_failed && (m_size + extra <= m_capacity || Grow(extra));
    }
    bool Grow(std::size_t extra);

    char* m_data = nullptr;
    std::size_t m_size = BufferHeaderBytes;
    std::size_t m_capacity = 0;
    bool m_failed = false;
};

// Reads little-endian values; every read is bounds-checked.
class ByteReader
{
public:
    ByteReader(const void* data, std::size_t size)
        : m_data(static_cast<const uint8_t*>(data)), m_size(size)
    {
    }
    bool Get(void* out, std::size_t size)
    {
        if (size > Remaining())
            return false;
        if (out != nullptr && size != 0)
            std::memcpy(out, m_data + m_offset, size);
        m_offset += size;
        return true;
    }
    bool Skip(std::size_t size) { return Get(nullptr, size); }
    bool GetU8(uint8_t& value) { return Get(&value, 1); }
    bool GetU16(uint16_t& value)
    {
        uint8_t b[2];
        if (!Get(b, 2))
            return false;
        value = static_cast<uint16_t>(b[0] | (b[1] << 8));
        return true;
    }
    bool GetU32(uint32_t& value)
    {
        uint8_t b[4];
        if (!Get(b, 4))
            return false;
        value = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
        return true;
    }
    bool GetU64(uint64_t& value);
    const uint8_t* Here() const { return m_data + m_offset; }
    std::size_t Remaining() const { return m_size - m_offset; }
    std::size_t Offset() const { return m_offset; }

private:
    const uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_offset = 0;
};

// Payload of a marshalled buffer, bounded by its header; false for a null or broken block.
bool PayloadOf(const char* buffer, const uint8_t** payload, std::size_t* size);

} // namespace ccore
