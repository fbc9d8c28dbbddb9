#pragma once

#include "KVPair.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The choices that one option of a keyword conflicts with: choosing the option conflicts with
// each listed pair being chosen. Duplicates are kept.
class ItemConstraintList
{
public:
    explicit ItemConstraintList(int64_t option = -1) : m_option(option) {}

    int64_t Option() const { return m_option; }
    std::size_t size() const { return m_pairs.size(); }
    bool empty() const { return m_pairs.empty(); }
    void insert(const KVPair& pair) { m_pairs.push_back(pair); }
    void reserve(std::size_t pairs) { m_pairs.reserve(pairs); }
    KVPair operator[](std::size_t index) const { return m_pairs.at(index); }
    bool Contains(const KVPair& pair) const;
    const std::vector<KVPair>& Pairs() const { return m_pairs; }

    // This list's pairs followed by the other's.
    ItemConstraintList operator+(const ItemConstraintList& other) const;
    ItemConstraintList& operator+=(const ItemConstraintList& other);

    // Removes the pairs of the key whose option matches (-1 matches every option).
    void Remove(int64_t key, int64_t option);
    // Appends the pairs of another list that match the key and option (-1: every option) and
    // that this list does not hold yet.
    void AddMissing(const ItemConstraintList& other, int64_t key, int64_t option);
    void clear() { m_pairs.clear(); }

private:
    int64_t m_option;
    std::vector<KVPair> m_pairs;
};
