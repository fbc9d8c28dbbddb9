/*
 * Builds length-prefixed blocks and reads them back. Growth and failure meet in Grow, whose
 * failure flag makes later writes refuse until Clear; Release stamps the length, gives the block
 * away and leaves the writer empty, so the next write allocates afresh.
 */
#include "wire/ByteBuffer.h"

#include <cstdlib>

namespace ccore {

ByteWriter::ByteWriter() { Reserve(256); }

ByteWriter::~ByteWriter() { std::free(m_data); }

bool ByteWriter::Grow(std::size_t extra)
{
    if (m_size + extra - BufferHeaderBytes > MaxPayloadBytes) {
        m_failed = true;
        return false;
    }
    std::size_t capacity = m_capacity == 0 ? 256 : m_capacity;
    // Doubling keeps appends cheap: 200 bytes used plus 400 extra takes 256 to 512, then 1024.
    while (capacity < m_size + extra)
        capacity *= 2;
    char* grown = static_cast<char*>(std::realloc(m_data, capacity));
    // A failed realloc leaves the old block valid, so m_data stays for the destructor to free.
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
    // Asks for no extra room, which allocates only when there is no block, as after Release.
    Reserve(0);
}

uint8_t* ByteWriter::Extend(std::size_t size)
{
    if (!Reserve(size))
        return nullptr;
    uint8_t* at = reinterpret_cast<uint8_t*>(m_data + m_size);
    m_size += size;
    return at;
}

char* ByteWriter::Release(std::size_t* totalSize)
{
    if (m_failed || m_data == nullptr)
        return nullptr;
    // The payload length excludes the header: 300 bytes are stored as 2C 01 00 00.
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
