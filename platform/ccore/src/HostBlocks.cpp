#include "HostBlocks.h"

namespace ccore {

std::atomic<uint64_t> HostBlocks::s_generation{1};

// A new set may sit where a gone one was: no kept answer of that one holds for it.
HostBlocks::HostBlocks() { s_generation.fetch_add(1, std::memory_order_release); }

std::size_t HostBlocks::SlotOf(const void* block)
{
    // Fibonacci hashing of the address above malloc's 16-byte alignment.
    const uint64_t bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(block) >> 4);
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> (64 - FilterSlotBits));
}

void HostBlocks::Add(const char* block, Block entry)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_blocks.insert_or_assign(block, entry).second)
        m_slotEntries[SlotOf(block)].fetch_add(1, std::memory_order_relaxed);
    s_generation.fetch_add(1, std::memory_order_release);
}

std::optional<HostBlocks::Block> HostBlocks::Find(const char* block) const
{
    thread_local LastAnswer last;
    if (last.owner == this && last.block == block &&
        last.generation == s_generation.load(std::memory_order_acquire))
        return last.found;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_blocks.find(block);
    last.owner = this;
    last.block = block;
    last.generation = s_generation.load(std::memory_order_relaxed);
    last.found = found == m_blocks.end() ? std::nullopt : std::optional<Block>(found->second);
    return last.found;
}

// A block is forgotten by the thread that releases it, after whoever added it handed it over,
// so a slot that reads zero holds no entry for it.
void HostBlocks::Forget(const void* block)
{
    if (block == nullptr)
        return;
    std::atomic<uint32_t>& slot = m_slotEntries[SlotOf(block)];
    if (slot.load(std::memory_order_relaxed) == 0)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_blocks.erase(static_cast<const char*>(block)) != 0) {
        slot.fetch_sub(1, std::memory_order_relaxed);
        s_generation.fetch_add(1, std::memory_order_release);
    }
}

HostBlocks& KnownHostBlocks()
{
    static HostBlocks* blocks = new HostBlocks; // outlives every runtime thread
    return *blocks;
}

} // namespace ccore
