#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <utility>

// Memory for the start of XMLParser's arena, left unfilled. A block of at least one huge page
// (2 MiB) is aligned to huge pages and advised to use them: filling it then takes one page fault
// per 2 MiB instead of one per 4 KiB, which matters where a fault is dear (in a virtual machine
// the first touch of a page can cost tens of microseconds). The advice is only a hint: without
// huge pages the block serves as any other.
class XMLArenaBlock
{
public:
    XMLArenaBlock() = default;
    // A block of at least `bytes`; throws std::bad_alloc when there is no memory.
    explicit XMLArenaBlock(std::size_t bytes);
    XMLArenaBlock(XMLArenaBlock&& other) noexcept { *this = std::move(other); }
    // Leaves `other` empty.
    XMLArenaBlock& operator=(XMLArenaBlock&& other) noexcept
    {
        m_allocation = std::move(other.m_allocation);
        m_data = std::exchange(other.m_data, nullptr);
        m_bytes = std::exchange(other.m_bytes, 0);
        return *this;
    }

    std::byte* Data() const { return m_data; }
    std::size_t Size() const { return m_bytes; }

private:
    struct Free
    {
        void operator()(std::byte* block) const { std::free(block); }
    };

    // From malloc, so that a block freed and asked for again comes back from the heap without
    // new page faults; a huge block takes one huge page more, for the alignment.
    std::unique_ptr<std::byte, Free> m_allocation;
    std::byte* m_data = nullptr; // inside m_allocation
    std::size_t m_bytes = 0;
};
