#include "XMLArenaBlock.h"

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
    const std::size_t alignment = isHuge ? HugePageBytes : alignof(std::max_align_t);
    m_bytes = RoundUp(bytes, alignment); // aligned_alloc wants a multiple of the alignment
    m_data.reset(static_cast<std::byte*>(std::aligned_alloc(alignment, m_bytes)));
    if (!m_data)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    if (isHuge)
        madvise(m_data.get(), m_bytes, MADV_HUGEPAGE);
#endif
}
