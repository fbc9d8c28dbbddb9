/*
 * Holds the groups and shortcuts of the quick-access tree in two vectors and finds shortcuts by a
 * linear scan over their keywords.
 */
#include "panel/PPDTree.h"

#include <algorithm>
#include <utility>

void PPDTree::Clear()
{
    m_groups.clear();
    m_shortcuts.clear();
}

void PPDTree::RemoveEmptyGroups()
{
    m_groups.erase(std::remove_if(m_groups.begin(), m_groups.end(),
                                  [](const Group& group) { return group.controls.empty(); }),
                   m_groups.end());
}

bool PPDTree::AddShortcut(const std::string& displayName, const std::string& keyword)
{
    if (m_shortcuts.size() >= MaxShortcuts)
        return false;
    // A repeated keyword is not refused; a lookup then finds the first entry.
    m_shortcuts.push_back({displayName, keyword, 0});
    return true;
}

PPDTree::Shortcut* PPDTree::GetShortcutFromKeyword(const char* keyword)
{
    // The cast takes off only the const that as_const added.
    return const_cast<Shortcut*>(std::as_const(*this).GetShortcutFromKeyword(keyword));
}

const PPDTree::Shortcut* PPDTree::GetShortcutFromKeyword(const char* keyword) const
{
    if (keyword == nullptr)
        return nullptr;
    // The result points into the vector, so adding or clearing shortcuts can invalidate it.
    for (const Shortcut& shortcut : m_shortcuts)
        if (shortcut.keyword == keyword)
            return &shortcut;
    return nullptr;
}
