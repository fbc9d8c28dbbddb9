#include "wire/ByteBuffer.h"

#include <cstdlib>

namespace ccore {

ByteWriter::ByteWriter() { Reserve(256); }

ByteWriter::~ByteWriter() { std::free(m_data); }

bool ByteWriter::Reserve(std::size_t extra)
{
    if (m_failed)
        return false;
    if (m_size + extra <= m_capacity)
        return true;
    if (m_size + extra - BufferHeaderBytes > MaxPayloadBytes) {
        m_failed = true;
        return false;
    }
    std::size_t capacity = m_capacity == 0 ? 256 : m_capacity;
    while (capacity < m_size + extra)
        capacity *= 2;
    char* grown = static_cast<char*>(std::realloc(m_data, capacity));
    if (grown == nullptr) {
        m_failed = true;
        return false;
    }
    m_data = grown;
    m_capacity = capacity;
    return true;
}

void ByteWriter::Clear()
{
    m_size = BufferHeaderBytes;
    m_failed = false;
    Reserve(0);
}

bool ByteWriter::Put(const void* bytes, std::size_t size)
{
    if (!Reserve(size))
        return false;
    if (size != 0)
        std::memcpy(m_data + m_size, bytes, size);
    m_size += size;
    return true;
}

uint8_t* ByteWriter::Extend(std::size_t size)
{
    if (!Reserve(size))
        return nullptr;
    uint8_t* at = reinterpret_cast<uint8_t*>(m_data + m_size);
    m_size += size;
    return at;
}

bool ByteWriter::PutLittle(uint64_t value, std::size_t size)
{
    uint8_t bytes[8];
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    return Put(bytes, size);
}

char* ByteWriter::Release(std::size_t* totalSize)
{
    if (m_failed || m_data == nullptr)
        return nullptr;
    const uint32_t payload = static_cast<uint32_t>(PayloadSize());
    for (std::size_t i = 0; i < BufferHeaderBytes; ++i)
        m_data[i] = static_cast<char>(payload >> (8 * i));
    char* data = m_data;
    *totalSize = m_size;
    m_data = nullptr;
    m_size = BufferHeaderBytes;
    m_capacity = 0;
    return data;
}

bool ByteReader::Get(void* out, std::size_t size)
{
    if (size > Remaining())
        return false;
    if (out != nullptr && size != 0)
        std::memcpy(out, m_data + m_offset, size);
    m_offset += size;
    return true;
}

bool ByteReader::Skip(std::size_t size) { return Get(nullptr, size); }

bool ByteReader::GetU16(uint16_t& value)
{
    uint8_t b[2];
    if (!Get(b, 2))
        return false;
    value = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return true;
}

bool ByteReader::GetU32(uint32_t& value)
{
    uint8_t b[4];
    if (!Get(b, 4))
        return false;
    value = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
            (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return true;
}

bool ByteReader::GetU64(uint64_t& value)
{
    uint32_t low = 0;
    uint32_t high = 0;
    if (!GetU32(low) || !GetU32(high))
        return false;
    value = (static_cast<uint64_t>(high) << 32) | low;
    return true;
}

bool PayloadOf(const char* buffer, const uint8_t** payload, std::size_t* size)
{
    if (buffer == nullptr)
        return false;
    ByteReader header(buffer, BufferHeaderBytes);
    uint32_t length = 0;
    header.GetU32(length);
    if (length > MaxPayloadBytes)
        return false;
    *payload = reinterpret_cast<const uint8_t*>(buffer) + BufferHeaderBytes;
    *size = length;
    return true;
}

} // namespace ccore
