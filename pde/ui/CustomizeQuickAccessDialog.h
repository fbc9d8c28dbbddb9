#pragma once

#include "quickaccess/CustomizeQuickAccessDialogController.h"
#include "quickaccess/TableViewControllerDB.h"

#include <wx/dialog.h>

#include <vector>

class CalderFeaturesPDE;
class PPDTree;
class wxButton;
class wxListBox;
class wxTreeCtrl;

// The quick-access customisation window: the available controls by group on the left (every
// group expandable), the chosen controls in pane order on the right, and Add, Remove, Move Up,
// Move Down, Defaults, OK and Cancel. The rules are TableViewControllerDB's and
// CustomizeQuickAccessDialogController's; this window shows them. Main thread only.
class CustomizeQuickAccessDialog : public wxDialog
{
public:
    CustomizeQuickAccessDialog(wxWindow* parent, CalderFeaturesPDE& pane);

    // Opens the window modally with the panel's shortcut list.
    void onCustomizeButtonClick();
    // What opening does before the modal loop: the panel's list into the table, the outline.
    void PrepareToOpen();
    bool validWindowSessionRunning() const { return IsShown(); }

    // The actions of the buttons, also for tests.
    void dobuttonAddClicked();
    void dobuttonRemoveClicked();
    void dobuttonMoveUpClicked();
    void dobuttonMoveDownClicked();
    void dobuttonDefaultsClicked();
    void doButtonOKClicked();
    void doButtonCancelClicked();

    wxTreeCtrl* Outline() const { return m_outline; }
    wxListBox* Table() const { return m_table; }
    wxButton* AddButton() const { return m_add; }
    wxButton* RemoveButton() const { return m_remove; }
    wxButton* MoveUpButton() const { return m_moveUp; }
    wxButton* MoveDownButton() const { return m_moveDown; }
    const TableViewControllerDB& Chosen() const { return m_chosen; }

private:
    void BuildOutline();
    void ReloadTable(const std::vector<std::size_t>& selection = {});
    std::vector<std::size_t> TableSelection() const;
    void resetButtonState();
    void Finish(int code);

    const PPDTree& m_tree; // the panel's, which outlives the pane's views
    TableViewControllerDB m_chosen;
    CustomizeQuickAccessDialogController m_available;
    wxTreeCtrl* m_outline = nullptr;
    wxListBox* m_table = nullptr;
    wxButton* m_add = nullptr;
    wxButton* m_remove = nullptr;
    wxButton* m_moveUp = nullptr;
    wxButton* m_moveDown = nullptr;
    wxButton* m_defaults = nullptr;
};
