/*
 * Joins, filters and searches an unsorted list of key and option pairs by linear scans. Removing
 * and restoring share one matching rule, so the same selection can take pairs out and later bring
 * them back from another list.
 */
#include "ItemConstraintList.h"

#include <algorithm>

namespace {

// Only the option has a wildcard; a key of -1 matches nothing but a key of -1.
bool Matches(const KVPair& pair, int64_t key, int64_t option)
{
    return pair.key == key && (option == -1 || pair.option == option);
}

} // namespace

bool ItemConstraintList::Contains(const KVPair& pair) const
{
    return std::find(m_pairs.begin(), m_pairs.end(), pair) != m_pairs.end();
}

ItemConstraintList ItemConstraintList::operator+(const ItemConstraintList& other) const
{
    ItemConstraintList sum = *this;
    sum += other;
    return sum;
}

ItemConstraintList& ItemConstraintList::operator+=(const ItemConstraintList& other)
{
    m_pairs.insert(m_pairs.end(), other.m_pairs.begin(), other.m_pairs.end());
    return *this;
}

void ItemConstraintList::Remove(int64_t key, int64_t option)
{
    m_pairs.erase(std::remove_if(m_pairs.begin(), m_pairs.end(),
                                 [&](const KVPair& pair) { return Matches(pair, key, option); }),
                  m_pairs.end());
}

void ItemConstraintList::AddMissing(const ItemConstraintList& other, int64_t key, int64_t option)
{
    for (const KVPair& pair : other.m_pairs) {
        // Contains sees pairs added earlier in this loop, so a pair repeated in the other list is
        // appended once.
        if (Matches(pair, key, option) && !Contains(pair))
            m_pairs.push_back(pair);
    }
}
