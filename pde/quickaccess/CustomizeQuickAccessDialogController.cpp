/*
 * Turns a selection in the outline into PPD keywords by looking up each item's indices in the
 * tree's present groups, and counts the controls on offer.
 */
#include "quickaccess/CustomizeQuickAccessDialogController.h"

#include "panel/PPDTree.h"

#include <algorithm>

std::vector<std::string> CustomizeQuickAccessDialogController::SelectedKeywords(
    const std::vector<Item>& selection) const
{
    std::vector<std::string> keywords;
    const auto add = [&keywords](const std::string& keyword) {
        // A control selected both by itself and through its group keeps the place where it first
        // came up.
        if (std::find(keywords.begin(), keywords.end(), keyword) == keywords.end())
            keywords.push_back(keyword);
    };
    const auto& groups = m_tree.Groups();
    for (const Item& item : selection) {
        // Indices beyond the tree are passed over.
        if (item.group >= groups.size())
            continue;
        const auto& controls = groups[item.group].controls;
        // Tested before the range check, which the marker, being the largest index, would fail.
        if (item.control == Item::GroupItem) {
            for (const PPDTree::Control& control : controls)
                add(control.keyword);
        } else if (item.control < controls.size()) {
            add(controls[item.control].keyword);
        }
    }
    return keywords;
}

std::size_t CustomizeQuickAccessDialogController::numberOfAvailableShortcuts() const
{
    std::size_t count = 0;
    for (const PPDTree::Group& group : m_tree.Groups())
        count += group.controls.size();
    return count;
}
