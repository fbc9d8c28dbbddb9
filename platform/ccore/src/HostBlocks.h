#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace ccore {

// The host strings of server handles that the runtime may read behind: blocks laid out with
// the extension marker (made by create_or_set_new_cshx) and the hosts of handle duplicates.
// An entry ends when concord_core_free releases its block. Safe from any thread.
class HostBlocks
{
public:
    struct Block
    {
        std::size_t sizeBytes;
        bool carriesMarker; // false for a duplicate's host: no extension behind it
    };

    HostBlocks();
    void Add(const char* block, Block entry);
    std::optional<Block> Find(const char* block) const;
    void Forget(const void* block);

private:
    // A call asks after its handle's host several times, so each thread keeps its last answer
    // for as long as no entry anywhere was added or forgotten: every change counts up one
    // process-wide generation, which a kept answer is checked against.
    struct LastAnswer
    {
        const HostBlocks* owner = nullptr;
        const char* block = nullptr;
        uint64_t generation = 0;
        std::optional<Block> found;
    };
    static std::atomic<uint64_t> s_generation;

    // Every release of the allocator asks Forget, and most blocks are no host: the entries are
    // counted by a hash of their address, so that a block whose count is zero is answered
    // without the lock.
    static constexpr int FilterSlotBits = 10;
    static constexpr std::size_t FilterSlots = std::size_t(1) << FilterSlotBits;
    static std::size_t SlotOf(const void* block);

    mutable std::mutex m_mutex;
    std::unordered_map<const char*, Block> m_blocks; // guarded by m_mutex
    // Entries whose address falls in each slot; written under m_mutex, read without it.
    std::array<std::atomic<uint32_t>, FilterSlots> m_slotEntries{};
};

HostBlocks& KnownHostBlocks();

} // namespace ccore
