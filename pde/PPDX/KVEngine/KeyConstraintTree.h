#pragma once

#include "ItemConstraintList.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// The constraints of one keyword: for each of its options, the list of choices it conflicts
// with, and the copies of lists that DisableConstraints saved.
class KeyConstraintTree
{
public:
    // An option of this keyword and a pair that was taken out of or put back into its list.
    using OptionPairs = std::vector<std::pair<int64_t, KVPair>>;

    explicit KeyConstraintTree(int64_t key) : m_key(key) {}

    int64_t Key() const { return m_key; }
    void insert(int64_t option, const KVPair& constrained);
    // The option's list, made empty when it has none. Lists never move while the tree lives.
    ItemConstraintList& ListOf(int64_t option);
    // The list of one option, or null.
    const ItemConstraintList* Find(int64_t option) const;
    // The pairs of the option's list, or of every list when option is -1, appended to list.
    void Collect(int64_t option, ItemConstraintList& list) const;
    const std::map<int64_t, ItemConstraintList>& Lists() const { return m_lists; }

    // Saves the selected lists (option -1: all), then drops the pairs of key2/option2 from
    // them, or, when key2 is negative, empties them and returns what they held.
    OptionPairs Disable(int64_t option, int64_t key2, int64_t option2);
    // Restores the selected lists from their saved copies and returns what they hold, or, with
    // key2 given, adds back the saved pairs of key2/option2 that a list lacks.
    OptionPairs Enable(int64_t option, int64_t key2, int64_t option2);

private:
    template <typename Visit> void ForSelected(int64_t option, Visit&& visit);

    int64_t m_key;
    std::map<int64_t, ItemConstraintList> m_lists;
    std::map<int64_t, ItemConstraintList> m_saved;
};
