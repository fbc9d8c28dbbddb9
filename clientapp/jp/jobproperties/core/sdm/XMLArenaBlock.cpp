/*
 * Allocates the block with malloc and, from 2 MiB up, moves its start to a huge page boundary
 * before advising the kernel.
 */
#include "XMLArenaBlock.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace {

constexpr std::size_t HugePageBytes = std::size_t{2} << 20;

std::size_t RoundUp(std::size_t bytes, std::size_t unit)
{
    return (bytes + unit - 1) / unit * unit;
}

} // namespace

XMLArenaBlock::XMLArenaBlock(std::size_t bytes)
{
    const bool isHuge = bytes >= HugePageBytes;
    m_bytes = isHuge ? RoundUp(bytes, HugePageBytes) : bytes;
    // The extra huge page leaves room for the shift below: a 3 MiB request becomes 4 MiB, and 6
    // MiB are allocated.
    m_allocation.reset(
        static_cast<std::byte*>(std::malloc(m_bytes + (isHuge ? HugePageBytes : 0))));
    if (!m_allocation)
        throw std::bad_alloc();
    m_data = m_allocation.get();
    if (!isHuge)
        return;
    const auto address = reinterpret_cast<std::uintptr_t>(m_data);
    // An address 5 MiB moves up 1 MiB to 6 MiB; the shift is always below 2 MiB, so m_bytes still
    // fit.
    m_data += RoundUp(address, HugePageBytes) - address;
#ifdef MADV_HUGEPAGE
    madvise(m_data, m_bytes, MADV_HUGEPAGE);
#endif
}
