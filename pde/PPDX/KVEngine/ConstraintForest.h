#pragma once

#include "ItemConstraintList.h"
#include "KeyConstraintTree.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

// The constraint entries of a store: (key1, option1) -> (key2, option2) means that choosing
// option1 of key1 conflicts with option2 of key2 being chosen. Entries of one direction only;
// duplicates are kept. Entries come in runs that name the same few lists (a line and its
// reverse, one after the other), so the lists last filled are kept at hand; they point into the
// trees' nodes, which never move, and so the forest is not copied.
class ConstraintForest
{
public:
    ConstraintForest() = default;
    ConstraintForest(const ConstraintForest&) = delete;
    ConstraintForest& operator=(const ConstraintForest&) = delete;

    // The fifth argument (a constraint type) is accepted and ignored.
    void insert(int64_t key1, int64_t option1, int64_t key2, int64_t option2, int32_t type = 0);
    // A new list of the pairs that option1 of key1 conflicts with (option1 -1: every option of
    // key1, in ascending option order); null when key1 has no entries.
    std::unique_ptr<ItemConstraintList> GetConstraintList(int64_t key1, int64_t option1) const;
    const std::map<int64_t, KeyConstraintTree>& Trees() const { return m_trees; }
    void clear();

    // Switches entries off (key1 -1: every keyword; option1 and option2 -1: every option).
    // With key2 given, only the entries naming key2/option2 go; without, the selected lists
    // are emptied and the reverse entries of what they held go too. False when key1 is given
    // and has no entries.
    bool DisableConstraints(int64_t key1, int64_t option1, int64_t key2, int64_t option2);
    // Switches entries saved by DisableConstraints on again, with the same selection rules.
    bool EnableConstraints(int64_t key1, int64_t option1, int64_t key2, int64_t option2);

private:
    using TreeChange = KeyConstraintTree::OptionPairs (KeyConstraintTree::*)(int64_t, int64_t,
                                                                             int64_t);
    bool Switch(TreeChange change, int64_t key1, int64_t option1, int64_t key2, int64_t option2);
    // The list of option1 of key1, made empty when it has none.
    ItemConstraintList& ListOf(int64_t key1, int64_t option1);

    // A list filled lately; list null for an unused place.
    struct RecentList
    {
        int64_t key1 = -1;
        int64_t option1 = -1;
        ItemConstraintList* list = nullptr;
    };
    static constexpr std::size_t RecentLists = 4;

    std::map<int64_t, KeyConstraintTree> m_trees;
    RecentList m_recent[RecentLists];
    std::size_t m_nextRecent = 0; // the place the next list found in the trees takes
};
