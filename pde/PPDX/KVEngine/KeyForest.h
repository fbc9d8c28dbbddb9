#pragma once

#include <cstdint>
#include <map>
#include <vector>

class KVCache;

// The options of every keyword, by string id, in the order they were learnt (duplicates kept).
class KeyForest
{
public:
    void insert(int64_t key, int64_t option);
    // The key's options, or null when it has none.
    const std::vector<int64_t>* GetItems(int64_t key) const;
    // Every pair, keys in ascending order, into keys (cleared first).
    void GetKeys(KVCache& keys) const;
    void clear() { m_options.clear(); }

private:
    std::map<int64_t, std::vector<int64_t>> m_options;
};
