#pragma once

#include <cstddef>
#include <string>
#include <vector>

class PPDTree;

// The outline of the customisation window: the quick-access tree's groups, each an expandable
// item (also a group of one control), with the controls the tree lists for it. A selection of
// outline items maps to keywords by each item's own group and control index, never by counting
// rows. Main thread only.
class CustomizeQuickAccessDialogController
{
public:
    // An outline item: a group (control = npos) or one of its controls.
    struct Item
    {
        static constexpr std::size_t GroupItem = static_cast<std::size_t>(-1);
        std::size_t group = 0;
        std::size_t control = GroupItem;
    };

    // The tree is not owned and outlives the controller.
    explicit CustomizeQuickAccessDialogController(const PPDTree& tree) : m_tree(tree) {}

    // The keywords the selected items stand for, in item order: a group gives all its controls
    // in tree order, a control its own keyword; each keyword once.
    std::vector<std::string> SelectedKeywords(const std::vector<Item>& selection) const;
    std::size_t numberOfAvailableShortcuts() const;

private:
    const PPDTree& m_tree;
};
