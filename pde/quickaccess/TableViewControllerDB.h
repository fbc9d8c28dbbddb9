#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class UI_Panel;

// The chosen controls of the customisation window, in pane order, and what its buttons do to
// them: add (no duplicates, at most PPDTree::MaxShortcuts), remove, move, defaults (the PPD's
// own shortcuts), OK (rewrites the panel's shortcut list, stores it for the printer and redraws
// the pane) and Cancel (back to the list of the last Open). Main thread only.
class TableViewControllerDB
{
public:
    struct Chosen
    {
        std::string displayName;
        std::string keyword;
    };

    // The panel is not owned and outlives the controller.
    explicit TableViewControllerDB(UI_Panel& panel);

    // Takes the panel's shortcut list as the chosen list and keeps a copy for Cancel.
    void Open();
    const std::vector<Chosen>& ChosenControls() const { return m_chosen; }

    // Appends the keywords not yet chosen, in order, while the list has room.
    void Add(const std::vector<std::string>& keywords);
    bool CanAdd() const;
    // Removes the rows (indexes into the chosen list; any order).
    void Remove(std::vector<std::size_t> rows);
    // Moves the single row one place; false when it cannot move.
    bool MoveUp(std::size_t row);
    bool MoveDown(std::size_t row);
    // The move buttons for the selection: only one row, not the first (up) or last (down).
    bool CanMoveUp(const std::vector<std::size_t>& selection) const;
    bool CanMoveDown(const std::vector<std::size_t>& selection) const;
    // The PPD's shortcuts the pane may show, in the PPD's order; nothing is stored.
    void Defaults();
    // Rewrites the panel's shortcut list from the chosen list (rows whose control is no longer
    // in the tree are dropped); an empty choice falls back to the "*QnDuplex" and "*QnSort"
    // popups. Stores the list for the printer and redraws the pane.
    void OK();
    // The chosen list as Open found it.
    void Cancel();

private:
    void ListQuarnKeywordsInPPD();

    UI_Panel& m_panel;
    std::vector<Chosen> m_chosen;
    std::vector<Chosen> m_onCancel;
    std::map<std::string, std::string> m_quarnKeywordsInPPD; // keyword to display name
};
