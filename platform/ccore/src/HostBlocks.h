#pragma once

#include <atomic>
#include <cstddef>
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

    void Add(const char* block, Block entry);
    std::optional<Block> Find(const char* block) const;
    void Forget(const void* block);

private:
    mutable std::mutex m_mutex;
    std::unordered_map<const char*, Block> m_blocks; // guarded by m_mutex
    std::atomic<std::size_t> m_count{0};             // entries, read without the lock
};

HostBlocks& KnownHostBlocks();

} // namespace ccore
