/*
 * Keeps key/option pairs in one deque that is searched from the front. Insert and merge overwrite
 * a key that is already there, while the plus operators append and so let a key repeat. Comparison
 * ignores the order of the pairs.
 */
#include "KVCache.h"

#include <algorithm>
#include <vector>

void KVCache::Insert(int64_t key, int64_t option)
{
    if (key < 0)
        return;
    // The first match is changed where it stands, so a key keeps its position: inserting (5, 2)
    // into (5, 1), (7, 3) gives (5, 2), (7, 3).
    for (KVPair& pair : m_pairs) {
        if (pair.key == key) {
            pair.option = option;
            return;
        }
    }
    m_pairs.push_back({key, option});
}

int64_t KVCache::GetItem(int64_t key) const
{
    for (const KVPair& pair : m_pairs) {
        if (pair.key == key)
            return pair.option;
    }
    // A stored option of -1 gives the same result; HasKey tells the two cases apart.
    return -1;
}

bool KVCache::HasKey(int64_t key) const
{
    return std::any_of(m_pairs.begin(), m_pairs.end(),
                       [key](const KVPair& pair) { return pair.key == key; });
}

int64_t KVCache::Lookup(const KVPair& pair) const
{
    const auto at = std::find(m_pairs.begin(), m_pairs.end(), pair);
    return at == m_pairs.end() ? -1 : at - m_pairs.begin();
}

KVPair KVCache::pop_front()
{
    if (m_pairs.empty())
        return {};
    const KVPair pair = m_pairs.front();
    m_pairs.pop_front();
    return pair;
}

KVPair KVCache::pop_back()
{
    if (m_pairs.empty())
        return {};
    const KVPair pair = m_pairs.back();
    m_pairs.pop_back();
    return pair;
}

void KVCache::merge(const KVCache& other)
{
    for (const KVPair& pair : other.m_pairs)
        Insert(pair);
}

KVCache KVCache::operator+(const KVCache& other) const
{
    // Only the copy grows, so adding a cache to itself does not append to the deque being walked.
    KVCache sum = *this;
    for (const KVPair& pair : other.m_pairs) {
        if (pair.key >= 0)
            sum.add(pair);
    }
    return sum;
}

KVCache& KVCache::operator+=(const KVCache& other)
{
    *this = *this + other;
    return *this;
}

bool KVCache::operator==(const KVCache& other) const
{
    if (m_pairs.size() != other.m_pairs.size())
        return false;
    if (m_pairs == other.m_pairs)
        return true;
    std::vector<KVPair> mine(m_pairs.begin(), m_pairs.end());
    std::vector<KVPair> theirs(other.m_pairs.begin(), other.m_pairs.end());
    // Sorting by key and then option gives equal multisets the same sequence, so (1, 2), (3, 4)
    // matches (3, 4), (1, 2).
    std::sort(mine.begin(), mine.end(), KeyOptionGreater());
    std::sort(theirs.begin(), theirs.end(), KeyOptionGreater());
    return mine == theirs;
}
