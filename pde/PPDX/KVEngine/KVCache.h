#pragma once

#include "KVPair.h"

#include <cstddef>
#include <cstdint>
#include <deque>

// An ordered sequence of key/option pairs: the current choices of a model, a proposed change,
// or the conflicts and alternatives of a test. Searches run front to back.
class KVCache
{
public:
    using const_iterator = std::deque<KVPair>::const_iterator;

    // Sets the key's option in place, or appends the pair for a new key; a negative key is
    // ignored. For caches where a key holds one option only.
    void Insert(int64_t key, int64_t option);
    void Insert(const KVPair& pair) { Insert(pair.key, pair.option); }
    // Appends without any check: a key may then occur more than once.
    void add(const KVPair& pair) { m_pairs.push_back(pair); }

    // The option of the first pair with the key, or -1.
    int64_t GetItem(int64_t key) const;
    bool HasKey(int64_t key) const;
    // The position of the first equal pair, or -1.
    int64_t Lookup(const KVPair& pair) const;
    KVPair GetKV(std::size_t position) const { return m_pairs.at(position); }
    void SetOption(std::size_t position, int64_t option) { m_pairs.at(position).option = option; }

    std::size_t size() const { return m_pairs.size(); }
    bool empty() const { return m_pairs.empty(); }
    void clear() { m_pairs.clear(); }
    const_iterator begin() const { return m_pairs.begin(); }
    const_iterator end() const { return m_pairs.end(); }

    // Remove and return the pair at that end; (0, 0) when empty.
    KVPair pop_front();
    KVPair pop_back();
    // Erases the pair at a position.
    void erase(std::size_t position)
    {
        m_pairs.erase(m_pairs.begin() + static_cast<std::ptrdiff_t>(position));
    }

    // Inserts every pair of the other cache whose key is not negative.
    void merge(const KVCache& other);
    // This cache followed by the other's pairs with non-negative keys (appended, not merged).
    KVCache operator+(const KVCache& other) const;
    KVCache& operator+=(const KVCache& other);

    // Equal sizes and the same pairs, in any order (compared as multisets).
    bool operator==(const KVCache& other) const;
    bool operator!=(const KVCache& other) const { return !(*this == other); }

private:
    std::deque<KVPair> m_pairs;
};
