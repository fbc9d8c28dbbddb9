/*
 * Keeps the working list of shortcuts while the user customises them. Open must come first: it
 * gathers the keywords the tree offers and copies the tree's shortcuts into m_chosen, with a
 * second copy in m_onCancel. Adding, removing, moving and restoring defaults change only m_chosen;
 * OK carries it over to the tree and the panel data, while Cancel goes back to the copy.
 */
#include "quickaccess/TableViewControllerDB.h"

#include "PPDXControl.h"
#include "PPDXControls.h"
#include "PPDXShortcuts.h"
#include "QuarnPPD.h"
#include "panel/PDEData.h"
#include "panel/PPDTree.h"
#include "panel/UI_Panel.h"
#include "support/PanelControlRules.h"

#include <algorithm>

namespace {

constexpr const char* FallbackKeywords[] = {"*QnDuplex", "*QnSort"};

std::string DisplayName(const PPDXControl& control)
{
    const char* name = control.UserName();
    return name != nullptr ? name : "";
}

} // namespace

TableViewControllerDB::TableViewControllerDB(UI_Panel& panel) : m_panel(panel) {}

void TableViewControllerDB::ListQuarnKeywordsInPPD()
{
    // Cleared first so that keywords of an earlier tree do not stay selectable.
    m_quarnKeywordsInPPD.clear();
    for (const PPDTree::Group& group : m_panel.Tree().Groups())
        for (const PPDTree::Control& control : group.controls)
            m_quarnKeywordsInPPD[control.keyword] = control.displayName;
}

void TableViewControllerDB::Open()
{
    ListQuarnKeywordsInPPD();
    m_chosen.clear();
    for (const PPDTree::Shortcut& shortcut : m_panel.Tree().Shortcuts())
        m_chosen.push_back({shortcut.displayName, shortcut.keyword});
    m_onCancel = m_chosen;
}

bool TableViewControllerDB::CanAdd() const
{
    return m_chosen.size() < PPDTree::MaxShortcuts;
}

void TableViewControllerDB::Add(const std::vector<std::string>& keywords)
{
    for (const std::string& keyword : keywords) {
        // Checked for each keyword, so a long selection fills the free places in order and the
        // rest is dropped.
        if (!CanAdd())
            return;
        const bool chosen = std::any_of(m_chosen.begin(), m_chosen.end(),
                                        [&keyword](const Chosen& c) { return c.keyword == keyword; });
        // The map supplies the display name and also keeps out keywords the tree does not list.
        const auto known = m_quarnKeywordsInPPD.find(keyword);
        if (!chosen && known != m_quarnKeywordsInPPD.end())
            m_chosen.push_back({known->second, keyword});
    }
}

void TableViewControllerDB::Remove(std::vector<std::size_t> rows)
{
    // Sorting through reverse iterators puts the highest row first, so an erase does not shift the
    // rows still to come. Repeated rows must go as well, or the second erase would hit the
    // neighbour that moved up: 1, 3, 1 becomes 3, 1.
    std::sort(rows.rbegin(), rows.rend());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const std::size_t row : rows)
        if (row < m_chosen.size())
            m_chosen.erase(m_chosen.begin() + static_cast<std::ptrdiff_t>(row));
}

bool TableViewControllerDB::MoveUp(std::size_t row)
{
    if (row == 0 || row >= m_chosen.size())
        return false;
    std::swap(m_chosen[row - 1], m_chosen[row]);
    return true;
}

bool TableViewControllerDB::MoveDown(std::size_t row)
{
    // Adding to row avoids size() - 1, which would wrap around on an empty list.
    if (row + 1 >= m_chosen.size())
        return false;
    std::swap(m_chosen[row], m_chosen[row + 1]);
    return true;
}

bool TableViewControllerDB::CanMoveUp(const std::vector<std::size_t>& selection) const
{
    // Moving works on one row, so a multiple or empty selection allows none.
    return selection.size() == 1 && selection[0] > 0 && selection[0] < m_chosen.size();
}

bool TableViewControllerDB::CanMoveDown(const std::vector<std::size_t>& selection) const
{
    return selection.size() == 1 && selection[0] + 1 < m_chosen.size();
}

void TableViewControllerDB::Defaults()
{
    // Without a shortcut list in the PPD the working list stays empty, and OK then brings in the
    // fallback keywords.
    m_chosen.clear();
    PPDXShortcuts* shortcuts = m_panel.Data().PPD().GetShortcuts();
    if (shortcuts == nullptr)
        return;
    for (PPDXControl* control = shortcuts->First(); control != nullptr; control = shortcuts->Next())
        if (IsValidBasicPanelControl(control) && m_chosen.size() < PPDTree::MaxShortcuts)
            m_chosen.push_back({DisplayName(*control), control->Keyword()});
}

void TableViewControllerDB::OK()
{
    PPDTree& tree = m_panel.Tree();
    tree.ClearShortcuts();
    // Defaults takes its entries from the PPD without asking the keyword map, so those the tree
    // does not list are held back here.
    for (const Chosen& chosen : m_chosen)
        if (m_quarnKeywordsInPPD.count(chosen.keyword) != 0)
            tree.AddShortcut(chosen.displayName, chosen.keyword);
    // The tree is not left empty if the PPD has at least one of the fallback popups; m_chosen is
    // rebuilt alongside so that both show the same shortcuts.
    if (tree.Shortcuts().empty()) {
        m_chosen.clear();
        PPDXControls* controls = m_panel.Data().PPD().GetControls();
        for (const char* keyword : FallbackKeywords) {
            const PPDXControl* popup =
                controls != nullptr ? controls->FindPopup(keyword, /*exact=*/true) : nullptr;
            if (popup == nullptr)
                continue;
            tree.AddShortcut(DisplayName(*popup), keyword);
            m_chosen.push_back({DisplayName(*popup), keyword});
        }
    }
    // Comes after the tree is complete, since the panel data takes the shortcuts from it; the pane
    // is drawn last.
    m_panel.Data().SetPPDShortcuts(tree);
    m_panel.DrawUserPane();
    // The accepted list becomes the state that a later Cancel returns to.
    m_onCancel = m_chosen;
}

void TableViewControllerDB::Cancel()
{
    // The tree needs no undoing, because only OK writes to it.
    m_chosen = m_onCancel;
}
