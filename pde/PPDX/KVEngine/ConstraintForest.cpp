#include "ConstraintForest.h"

void ConstraintForest::insert(int64_t key1, int64_t option1, int64_t key2, int64_t option2,
                              int32_t /*type*/)
{
    ListOf(key1, option1).insert({key2, option2});
}

void ConstraintForest::clear()
{
    m_trees.clear();
    for (RecentList& recent : m_recent)
        recent = RecentList();
    m_nextRecent = 0;
}

ItemConstraintList& ConstraintForest::ListOf(int64_t key1, int64_t option1)
{
    for (const RecentList& recent : m_recent) {
        if (recent.list != nullptr && recent.key1 == key1 && recent.option1 == option1)
            return *recent.list;
    }
    ItemConstraintList& list = m_trees.try_emplace(key1, key1).first->second.ListOf(option1);
    m_recent[m_nextRecent] = {key1, option1, &list};
    m_nextRecent = (m_nextRecent + 1) % RecentLists;
    return list;
}

std::unique_ptr<ItemConstraintList> ConstraintForest::GetConstraintList(int64_t key1,
                                                                        int64_t option1) const
{
    const auto tree = m_trees.find(key1);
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
    for (const Reverse& entry : reverse)
        Switch(change, entry.pair.key, entry.pair.option, entry.key, entry.option);
    return true;
}
