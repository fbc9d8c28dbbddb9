#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The quick-access tree of one panel: the PPD's groups with the popup, Boolean and job-note
// controls the quick-access pane may show, and the ordered list of shortcuts (at most 99) that
// the pane draws. Built by the panel (UI_Panel::PopulatePPDTreeStructure); its shortcut list is
// rewritten by the customisation window. Main thread only.
class PPDTree
{
public:
    static constexpr std::size_t MaxShortcuts = 99;

    struct Control
    {
        std::string displayName;
        std::string keyword;
    };
    struct Group
    {
        std::string displayName;
        std::string keyword;
        std::vector<Control> controls;
    };
    struct Shortcut
    {
        std::string displayName;
        std::string keyword;
        // (index of the control's group + 1) × 100 + its index in the group; 0 until placed.
        // Unique while a group holds fewer than 100 controls.
        int32_t position = 0;
    };

    void Clear();

    const std::vector<Group>& Groups() const { return m_groups; }
    std::vector<Group>& Groups() { return m_groups; }
    void AddGroup(Group group) { m_groups.push_back(std::move(group)); }
    // Drops the groups that hold no control, keeping the order of the others.
    void RemoveEmptyGroups();

    const std::vector<Shortcut>& Shortcuts() const { return m_shortcuts; }
    // Appends a shortcut; false (nothing added) once the list holds MaxShortcuts.
    bool AddShortcut(const std::string& displayName, const std::string& keyword);
    void ClearShortcuts() { m_shortcuts.clear(); }
    // The shortcut with the keyword; null when there is none.
    Shortcut* GetShortcutFromKeyword(const char* keyword);
    const Shortcut* GetShortcutFromKeyword(const char* keyword) const;

private:
    std::vector<Group> m_groups;
    std::vector<Shortcut> m_shortcuts;
};
