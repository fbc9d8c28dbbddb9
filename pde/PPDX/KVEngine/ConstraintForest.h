#pragma once

#include "ItemConstraintList.h"
#include "KeyConstraintTree.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// The constraint entries of a store: (key1, option1) -> (key2, option2) means that choosing
// option1 of key1 conflicts with option2 of key2 being chosen. Entries of one direction only;
// duplicates are kept. The lists are also found by key and option through an open-addressed
// index, so that filling one costs no walk down the trees; the index points into the trees'
// nodes, which never move, and so the forest is not copied.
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

    // An index slot; list null for a free slot.
    struct ListSlot
    {
        int64_t key1 = 0;
        int64_t option1 = 0;
        ItemConstraintList* list = nullptr;
    };
    // The slot of the list of option1 of key1, or the free slot where it would go.
    ListSlot& SlotOf(int64_t key1, int64_t option1);
    void GrowIndex();

    std::map<int64_t, KeyConstraintTree> m_trees;
    std::vector<ListSlot> m_index; // empty, or a power of two long and at most half full
    std::size_t m_indexed = 0;     // the lists in m_index
};
