#pragma once

#include <cstddef>
#include <cstdint>
#include <memory_resource>

// The memory of XMLParser's tree: hands out a block it does not own from its start on, and goes on
// in the heap past its end. Nothing is given back before the arena ends, which releases the heap
// part. The builder allocates through Allocate, in line, for every tag and text; the tags'
// vectors reach the same memory through the memory_resource interface. One thread at a time.
class XMLArena final : public std::pmr::memory_resource
{
public:
    XMLArena(std::byte* block, std::size_t bytes)
        : m_next(block), m_end(block + bytes), m_overflow(bytes > 0 ? bytes : 1)
    {}

    // `alignment` is a power of two.
    void* Allocate(std::size_t bytes, std::size_t alignment)
    {
        const auto address = reinterpret_cast<std::uintptr_t>(m_next);
        const std::size_t padding = (0 - address) & (alignment - 1);
        if (padding <= static_cast<std::size_t>(m_end - m_next) &&
            bytes <= static_cast<std::size_t>(m_end - m_next) - padding) {
            std::byte* const place = m_next + padding;
            m_next = place + bytes;
            return place;
        }
        return m_overflow.allocate(bytes, alignment);
    }

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override
    {
        return Allocate(bytes, alignment);
    }
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override
    {
        return this == &other;
    }

    std::byte* m_next; // the block's first unused byte
    std::byte* m_end;
    std::pmr::monotonic_buffer_resource m_overflow; // over the heap; its first buffer is as large
};
