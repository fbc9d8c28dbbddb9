/*
 * Keeps conflict entries in one tree per first key. Insertion reaches the right list through the
 * hash index, while reading and switching go through the trees. The index owns nothing and only
 * points at lists inside the trees, so the two must be cleared together.
 */
#include "ConstraintForest.h"

#include <algorithm>

namespace {

// The index's first size: room for the lists of most files.
constexpr std::size_t InitialSlots = 64;

} // namespace

void ConstraintForest::insert(int64_t key1, int64_t option1, int64_t key2, int64_t option2,
                              int32_t /*type*/)
{
    ListOf(key1, option1).insert({key2, option2});
}

void ConstraintForest::clear()
{
    m_trees.clear();
    m_index.clear();
    m_indexed = 0;
}

ItemConstraintList& ConstraintForest::ListOf(int64_t key1, int64_t option1)
{
    // Also makes the first 64 slots, since 2 > 0 holds for an empty index and SlotOf needs at
    // least one free slot. With 32 lists, 66 > 64 doubles it. This must come before SlotOf, whose
    // reference would not survive the growth.
    if ((m_indexed + 1) * 2 > m_index.size())
        GrowIndex();
    ListSlot& slot = SlotOf(key1, option1);
    if (slot.list == nullptr) {
        // try_emplace keeps a tree that key1 already has, so a new option joins its existing
        // siblings.
        slot = {key1, option1, &m_trees.try_emplace(key1, key1).first->second.ListOf(option1)};
        ++m_indexed;
    }
    return *slot.list;
}

ConstraintForest::ListSlot& ConstraintForest::SlotOf(int64_t key1, int64_t option1)
{
    uint64_t hash =
        static_cast<uint64_t>(key1) * 0x9E3779B97F4A7C15 ^ static_cast<uint64_t>(option1);
    hash *= 0xD6E8FEB86659FD93;
    const std::size_t mask = m_index.size() - 1;
    // Starts from the upper half of the product, which the multiplication mixes best. Both ids are
    // compared in full, since different pairs may share a position.
    for (std::size_t at = (hash >> 32) & mask;; at = (at + 1) & mask) {
        ListSlot& slot = m_index[at];
        if (slot.list == nullptr || (slot.key1 == key1 && slot.option1 == option1))
            return slot;
    }
}

void ConstraintForest::GrowIndex()
{
    std::vector<ListSlot> old(std::max<std::size_t>(InitialSlots, m_index.size() * 2));
    // After the swap m_index is the larger, empty table, so SlotOf finds a free slot for each old
    // entry. The list count does not change.
    old.swap(m_index);
    for (const ListSlot& slot : old) {
        if (slot.list != nullptr)
            SlotOf(slot.key1, slot.option1) = slot;
    }
}

std::unique_ptr<ItemConstraintList> ConstraintForest::GetConstraintList(int64_t key1,
                                                                        int64_t option1) const
{
    const auto tree = m_trees.find(key1);
    // Null means only that the key has no tree; an existing tree gives a list object, which the
    // caller owns, whatever the option.
    if (tree == m_trees.end())
        return nullptr;
    auto list = std::make_unique<ItemConstraintList>(option1);
    tree->second.Collect(option1, *list);
    return list;
}

bool ConstraintForest::DisableConstraints(int64_t key1, int64_t option1, int64_t key2,
                                          int64_t option2)
{
    return Switch(&KeyConstraintTree::Disable, key1, option1, key2, option2);
}

bool ConstraintForest::EnableConstraints(int64_t key1, int64_t option1, int64_t key2,
                                         int64_t option2)
{
    return Switch(&KeyConstraintTree::Enable, key1, option1, key2, option2);
}

// Applies the change to the selected trees; what the change took out of or put back into a
// list (only when key2 is not given) is then changed the same way in the reverse direction.
bool ConstraintForest::Switch(TreeChange change, int64_t key1, int64_t option1, int64_t key2,
                              int64_t option2)
{
    struct Reverse
    {
        int64_t key;
        int64_t option;
        KVPair pair;
    };
    std::vector<Reverse> reverse;
    auto changeTree = [&](KeyConstraintTree& tree) {
        for (const auto& [option, pair] : (tree.*change)(option1, key2, option2))
            reverse.push_back({tree.Key(), option, pair});
    };
    if (key1 != -1) {
        const auto tree = m_trees.find(key1);
        if (tree == m_trees.end())
            return false;
        changeTree(tree->second);
    } else {
        for (auto& entry : m_trees)
            changeTree(entry.second);
    }
    // Disabling option 2 of key 5, whose list held (7, 1), takes (5, 2) out of the list of option
    // 1 of key 7. This call names both sides, so it hands back no pairs and goes no deeper. Its
    // result is ignored because the other key may have no entries.
    for (const Reverse& entry : reverse)
        Switch(change, entry.pair.key, entry.pair.option, entry.key, entry.option);
    return true;
}
