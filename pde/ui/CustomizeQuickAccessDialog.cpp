/*
 * Lets the user choose and order the quick-access shortcuts in a window with an outline of the
 * available options and a table of the chosen ones. Button handlers read the selection, change the
 * list held by m_chosen and reload the table from it, so the widgets hold no state of their own
 * beyond the selection. Opening must call m_chosen.Open before the lists are filled. OK, Cancel
 * and the close box each tell m_chosen the outcome and then leave through Finish, which also works
 * without a modal loop. The dialog object stays and is reused at the next opening.
 */
#include "CustomizeQuickAccessDialog.h"

#include "PaneText.h"
#include "pane/CalderFeaturesPDE.h"
#include "panel/PPDTree.h"
#include "panel/UI_Panel.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

namespace {

// The group and control an outline item stands for.
class OutlineItemData : public wxTreeItemData
{
public:
    // Holds indexes into the tree's groups, not pointers, so they fit only the groups as they were
    // when the outline was built. The tree control owns this object and deletes it with its item.
    explicit OutlineItemData(CustomizeQuickAccessDialogController::Item item) : m_item(item) {}
    CustomizeQuickAccessDialogController::Item Item() const { return m_item; }

private:
    CustomizeQuickAccessDialogController::Item m_item;
};

wxString FromUtf8(const std::string& text)
{
    return wxString::FromUTF8(text.c_str());
}

} // namespace

CustomizeQuickAccessDialog::CustomizeQuickAccessDialog(wxWindow* parent, CalderFeaturesPDE& pane)
    : wxDialog(parent, wxID_ANY, PaneText(nullptr, "Customize Quick Access"), wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_tree(pane.GetUI_PanelPtr().Tree()), m_chosen(pane.GetUI_PanelPtr()),
      m_available(m_tree)
{
    m_outline = new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(240, 360)),
                               wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT | wxTR_MULTIPLE);
    m_table = new wxListBox(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(240, 360)), 0,
                            nullptr, wxLB_EXTENDED);
    m_add = new wxButton(this, wxID_ANY, PaneText(nullptr, "Add >>"));
    m_remove = new wxButton(this, wxID_ANY, PaneText(nullptr, "<< Remove"));
    m_moveUp = new wxButton(this, wxID_ANY, PaneText(nullptr, "Move Up"));
    m_moveDown = new wxButton(this, wxID_ANY, PaneText(nullptr, "Move Down"));
    m_defaults = new wxButton(this, wxID_ANY, PaneText(nullptr, "Defaults"));

    auto* middle = new wxBoxSizer(wxVERTICAL);
    middle->AddStretchSpacer();
    for (wxButton* button : {m_add, m_remove, m_moveUp, m_moveDown, m_defaults})
        middle->Add(button, wxSizerFlags().Expand().Border(wxBOTTOM));
    middle->AddStretchSpacer();
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, PaneText(nullptr, "Available options:")),
              wxSizerFlags().Border(wxBOTTOM));
    left->Add(m_outline, wxSizerFlags(1).Expand());
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxStaticText(this, wxID_ANY, PaneText(nullptr, "Quick access options:")),
               wxSizerFlags().Border(wxBOTTOM));
    right->Add(m_table, wxSizerFlags(1).Expand());
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    lists->Add(left, wxSizerFlags(1).Expand());
    lists->Add(middle, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT));
    lists->Add(right, wxSizerFlags(1).Expand());
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(lists, wxSizerFlags(1).Expand().Border());
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), wxSizerFlags().Expand().Border());
    SetStandardButtonTexts(*this);
    SetSizerAndFit(column);

    m_add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { dobuttonAddClicked(); });
    m_remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { dobuttonRemoveClicked(); });
    m_moveUp->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { dobuttonMoveUpClicked(); });
    m_moveDown->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { dobuttonMoveDownClicked(); });
    m_defaults->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { dobuttonDefaultsClicked(); });
    // These handlers do not skip their events, so wxDialog's own handling does not close the
    // window and each way out passes through Finish.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { doButtonOKClicked(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { doButtonCancelClicked(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { doButtonCancelClicked(); });
    m_outline->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent&) {
        wxArrayTreeItemIds selected;
        // Only one of the two lists keeps a selection. The test for a non-empty selection is
        // needed because clearing the outline can itself raise this event, which would otherwise
        // wipe the table row the user has just picked.
        if (m_outline->GetSelections(selected) > 0)
            m_table->DeselectAll();
        resetButtonState();
    });
    m_table->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
        if (!TableSelection().empty())
            m_outline->UnselectAll();
        resetButtonState();
    });
}

// Rebuilds the outline from the groups. The root exists only because a tree needs one and is
// hidden by style. A group carries GroupItem in place of a control index, so group 1 is {1,
// GroupItem} and its third control {1, 2}.
void CustomizeQuickAccessDialog::BuildOutline()
{
    m_outline->DeleteAllItems();
    const wxTreeItemId root = m_outline->AddRoot(wxString());
    const auto& groups = m_tree.Groups();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const wxTreeItemId group = m_outline->AppendItem(
            root, FromUtf8(groups[g].displayName), -1, -1,
            new OutlineItemData({g, CustomizeQuickAccessDialogController::Item::GroupItem}));
        for (std::size_t c = 0; c < groups[g].controls.size(); ++c)
            m_outline->AppendItem(group, FromUtf8(groups[g].controls[c].displayName), -1, -1,
                                  new OutlineItemData({g, c}));
    }
}

// Filling the list box drops its selection, so the caller passes the rows to select afterwards;
// rows past the end are ignored.
void CustomizeQuickAccessDialog::ReloadTable(const std::vector<std::size_t>& selection)
{
    wxArrayString names;
    for (const TableViewControllerDB::Chosen& chosen : m_chosen.ChosenControls())
        names.Add(FromUtf8(chosen.displayName));
    m_table->Set(names);
    for (const std::size_t row : selection)
        if (row < names.size())
            m_table->SetSelection(static_cast<int>(row));
    // Selecting rows from code sends no list box event, so the buttons have to be brought up to
    // date here.
    resetButtonState();
}

std::vector<std::size_t> CustomizeQuickAccessDialog::TableSelection() const
{
    wxArrayInt selected;
    m_table->GetSelections(selected);
    std::vector<std::size_t> rows;
    for (const int row : selected)
        rows.push_back(static_cast<std::size_t>(row));
    return rows;
}

void CustomizeQuickAccessDialog::resetButtonState()
{
    const std::vector<std::size_t> selection = TableSelection();
    wxArrayTreeItemIds outlineSelection;
    // Add needs both a selection in the outline and the consent of m_chosen; the move buttons
    // leave the whole decision to it, given the selected rows.
    m_add->Enable(m_outline->GetSelections(outlineSelection) > 0 && m_chosen.CanAdd());
    m_remove->Enable(!selection.empty());
    m_moveUp->Enable(m_chosen.CanMoveUp(selection));
    m_moveDown->Enable(m_chosen.CanMoveDown(selection));
}

void CustomizeQuickAccessDialog::onCustomizeButtonClick()
{
    PrepareToOpen();
    ShowModal();
}

// Separate from the modal loop so that the window can be filled without being run. Open comes
// first because ReloadTable shows the list m_chosen then holds.
void CustomizeQuickAccessDialog::PrepareToOpen()
{
    m_chosen.Open();
    BuildOutline();
    ReloadTable();
    CentreOnParent();
}

void CustomizeQuickAccessDialog::dobuttonAddClicked()
{
    wxArrayTreeItemIds selected;
    m_outline->GetSelections(selected);
    std::vector<CustomizeQuickAccessDialogController::Item> items;
    for (const wxTreeItemId id : selected)
        if (const auto* data = static_cast<const OutlineItemData*>(m_outline->GetItemData(id)))
            items.push_back(data->Item());
    m_chosen.Add(m_available.SelectedKeywords(items));
    m_outline->UnselectAll();
    ReloadTable();
    // The outline selection has been used up, so Add is turned off whatever the reload decided,
    // until a new selection enables it.
    m_add->Disable();
}

void CustomizeQuickAccessDialog::dobuttonRemoveClicked()
{
    // The rows are positions in the list as displayed, so they are read before the removal and the
    // table is then reloaded without a selection.
    m_chosen.Remove(TableSelection());
    m_outline->UnselectAll();
    ReloadTable();
}

void CustomizeQuickAccessDialog::dobuttonMoveUpClicked()
{
    const std::vector<std::size_t> selection = TableSelection();
    // Moves one row at a time and keeps it selected, so that repeated clicks carry it on: row 3 is
    // selected as row 2 afterwards. If m_chosen refuses the move, the table is left alone.
    if (selection.size() == 1 && m_chosen.MoveUp(selection[0]))
        ReloadTable({selection[0] - 1});
}

void CustomizeQuickAccessDialog::dobuttonMoveDownClicked()
{
    const std::vector<std::size_t> selection = TableSelection();
    // The selection follows the row downwards: row 2 becomes row 3.
    if (selection.size() == 1 && m_chosen.MoveDown(selection[0]))
        ReloadTable({selection[0] + 1});
}

void CustomizeQuickAccessDialog::dobuttonDefaultsClicked()
{
    // Only the chosen list changes, so the outline is cleared of its selection but not built
    // again.
    m_chosen.Defaults();
    m_outline->UnselectAll();
    ReloadTable();
}

void CustomizeQuickAccessDialog::doButtonOKClicked()
{
    m_chosen.OK();
    ReloadTable();
    Finish(wxID_OK);
}

void CustomizeQuickAccessDialog::doButtonCancelClicked()
{
    // Cancel acts on m_chosen before the reload, so the table shows the list as it is after
    // cancelling. The pane's view also calls this when it has to end an open session from outside.
    m_chosen.Cancel();
    ReloadTable();
    Finish(wxID_CANCEL);
}

void CustomizeQuickAccessDialog::Finish(int code)
{
    m_outline->UnselectAll();
    m_outline->CollapseAll();
    // EndModal is valid only while a modal loop runs; a window filled by PrepareToOpen alone is
    // just hidden. In both cases the dialog is not destroyed, since its parent view keeps it for
    // the next opening.
    if (IsModal())
        EndModal(code);
    else
        Hide();
}
