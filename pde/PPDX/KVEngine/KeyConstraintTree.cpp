/*
 * Keeps one conflict list per option of a keyword and lets lists be switched off and on again.
 * Disable copies each selected list into m_saved before changing it, and Enable works from those
 * copies, so a list that was never disabled is left as it is. Both reach their lists through
 * ForSelected, where option -1 selects every list.
 */
#include "KeyConstraintTree.h"

namespace {

// Most lists of real files hold a few pairs to a few dozen: room for the first few at once
// saves the smallest steps of growth.
constexpr std::size_t InitialPairs = 8;

} // namespace

void KeyConstraintTree::insert(int64_t option, const KVPair& constrained)
{
    ListOf(option).insert(constrained);
}

ItemConstraintList& KeyConstraintTree::ListOf(int64_t option)
{
    // The list is built only when the option is new. Map nodes stay put, so the returned reference
    // survives later insertions.
    const auto [at, isNew] = m_lists.try_emplace(option, option);
    if (isNew)
        at->second.reserve(InitialPairs);
    return at->second;
}

const ItemConstraintList* KeyConstraintTree::Find(int64_t option) const
{
    const auto at = m_lists.find(option);
    return at == m_lists.end() ? nullptr : &at->second;
}

void KeyConstraintTree::Collect(int64_t option, ItemConstraintList& list) const
{
    if (option != -1) {
        if (const ItemConstraintList* own = Find(option))
            list += *own;
        return;
    }
    for (const auto& entry : m_lists)
        list += entry.second;
}

// Visits existing lists only: an unknown option is skipped, not given an empty list as ListOf
// would do.
template <typename Visit> void KeyConstraintTree::ForSelected(int64_t option, Visit&& visit)
{
    if (option != -1) {
        const auto at = m_lists.find(option);
        if (at != m_lists.end())
            visit(at->first, at->second);
        return;
    }
    for (auto& [listOption, list] : m_lists)
        visit(listOption, list);
}

KeyConstraintTree::OptionPairs KeyConstraintTree::Disable(int64_t option, int64_t key2,
                                                          int64_t option2)
{
    OptionPairs removed;
    ForSelected(option, [&](int64_t listOption, ItemConstraintList& list) {
        m_saved.insert_or_assign(listOption, list);
        if (key2 >= 0) {
            list.Remove(key2, option2);
            return;
        }
        // The pairs must be noted before the clear, each with its list's option: list 3 holding
        // (7, 1) and (9, 4) reports (3, (7, 1)) and (3, (9, 4)).
        for (const KVPair& pair : list.Pairs())
            removed.emplace_back(listOption, pair);
        list.clear();
    });
    return removed;
}

KeyConstraintTree::OptionPairs KeyConstraintTree::Enable(int64_t option, int64_t key2,
                                                         int64_t option2)
{
    OptionPairs restored;
    ForSelected(option, [&](int64_t listOption, ItemConstraintList& list) {
        const auto saved = m_saved.find(listOption);
        if (saved == m_saved.end())
            return;
        if (key2 >= 0) {
            list.AddMissing(saved->second, key2, option2);
            return;
        }
        // The saved copy is not erased, so a later Enable can use it again.
        list = saved->second;
        for (const KVPair& pair : list.Pairs())
            restored.emplace_back(listOption, pair);
    });
    return restored;
}
