#include "HostBlocks.h"

namespace ccore {

void HostBlocks::Add(const char* block, Block entry)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_blocks[block] = entry;
    m_count.store(m_blocks.size(), std::memory_order_relaxed);
}

std::optional<HostBlocks::Block> HostBlocks::Find(const char* block) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_blocks.find(block);
    if (found == m_blocks.end())
        return std::nullopt;
    return found->second;
}

// Every release of the allocator passes here: most blocks are no host, so an empty table is
// answered without the lock.
void HostBlocks::Forget(const void* block)
{
    if (block == nullptr || m_count.load(std::memory_order_relaxed) == 0)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_blocks.erase(static_cast<const char*>(block));
    m_count.store(m_blocks.size(), std::memory_order_relaxed);
}

HostBlocks& KnownHostBlocks()
{
    static HostBlocks* blocks = new HostBlocks; // outlives every runtime thread
    return *blocks;
}

} // namespace ccore
