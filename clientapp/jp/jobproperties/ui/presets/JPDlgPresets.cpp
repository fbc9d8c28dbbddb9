/*
 * Builds the manage-presets window and keeps the list of names, the details pane and the model
 * behind the chooser in step. The constructor lays out the controls, fills the list and then binds
 * the events. A selection, made by the user or through ShowEntry, ends in GetPresetStrings, which
 * rebuilds the pane's text. Renaming and deleting ask the model first and change a row only when
 * it agrees, setting m_changed on the way.
 */
#include "JPDlgPresets.h"

#include "JPPresetBase.h"

#include "ArrowShape.h"
#include "CNBitmapButton.h"
#include "CNText.h"
#include "MessageBox.h"
#include "UIBase.h"

#include "JPCtrlData.h"
#include "JPResourceManager.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "UILanguageManager.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/statline.h>

namespace {

constexpr int ArrowBoxPx = 10;
constexpr std::size_t SeparatorLine = 2; // after the name and the time of the last change
constexpr int ArrowLengthPx = 5;
const wxColour ArrowColour(100, 100, 100);

// Ids come from the session's resources while the session exists; otherwise wxWidgets hands out a
// free one, so both buttons can still be told apart in OnButton.
int NewId(long session)
{
    JPUISession* owner = GetControlData(static_cast<int32_t>(session));
    return owner != nullptr ? owner->GetResources().GetNewId() : wxWindow::NewControlId();
}

} // namespace

JPDlgPresets::JPDlgPresets(long session, wxWindow* parent, JPPresetBase* presets,
                           const CStdStr<wchar_t>& title, const wxString& name)
    : JPDlgContainer(session, parent, title, wxDefaultPosition, wxDefaultSize,
                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_deleteId(NewId(session)), m_renameId(NewId(session)), m_presets(presets)
{
    // The order matters: InitPresets needs the controls and, with no presets, shrinks the frame
    // that CreateUI has just fitted. EnableButtons reads the selection that InitPresets made.
    CreateUI(session);
    InitPresets(name);
    EnableButtons();
    Bind(wxEVT_BUTTON, &JPDlgPresets::OnButton, this);
    Bind(wxEVT_LISTBOX, &JPDlgPresets::OnListBox, this);
}

void JPDlgPresets::CreateUI(long)
{
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    main->Add(row);

    auto* left = new wxBoxSizer(wxVERTICAL);
    wxStaticText* names = UIBase::CreateStaticUI(this, Tr("Names") + ":", false);
    left->Add(names);
    m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(260, 160), 0, nullptr,
                           wxLB_SINGLE | wxLB_NEEDED_SB | wxLB_ALWAYS_SB);
    left->Add(m_list, wxSizerFlags(0).Border(wxTOP, 2));
    row->Add(left, wxSizerFlags(0).Border(wxLEFT | wxTOP, 10));

    // Delete level with the list's top, Close ending level with its bottom.
    auto* right = new wxBoxSizer(wxVERTICAL);
    auto* remove = new wxButton(this, m_deleteId, Tr("&Delete"));
    right->Add(remove, wxSizerFlags(0).Border(wxTOP, names->GetSize().GetHeight() + 6));
    right->Add(new wxButton(this, m_renameId, Tr("&Rename") + "..."),
               wxSizerFlags(0).Border(wxTOP, 4));
    // With the id wxID_CANCEL the button also answers Escape, and as the default button it answers
    // Enter.
    auto* close = UIBase::CreateButtonUI(this, wxID_CANCEL, Tr("&Close"));
    close->SetDefault();
    // The button height cancels out. With label height h and three buttons of height H, Close ends
    // at 10 + (h + 6) + H + 4 + H + (152 - 3H) + H = h + 172, and the list ends at 10 + h + 2 +
    // 160 = h + 172. A change to the list's height or to one of these borders must be carried into
    // 152.
    right->Add(close, wxSizerFlags(0).Border(wxTOP, 152 - 3 * close->GetSize().GetHeight()));
    row->Add(right, wxSizerFlags(0).Border(wxALL, 10));

    auto* detailsRow = new wxBoxSizer(wxHORIZONTAL);
    m_detailsButton = new CNBitmapButton(this, wxID_ANY, ArrowDown,
                                         wxSize(ArrowBoxPx, ArrowBoxPx), ArrowLengthPx,
                                         ArrowColour, wxNullColour);
    detailsRow->Add(m_detailsButton, wxSizerFlags(0).Border(wxTOP, 2));
    wxStaticText* details = UIBase::CreateStaticUI(this, Tr("Details"), false);
    detailsRow->Add(details, wxSizerFlags(0).Border(wxLEFT, 4));
    main->Add(detailsRow, wxSizerFlags(0).Border(wxLEFT | wxRIGHT, 10));

    main->Add(0, -2);
    auto* lineColumn = new wxBoxSizer(wxVERTICAL);
    lineColumn->Add(new wxStaticLine(this, wxID_ANY),
                    wxSizerFlags(0).Expand().Border(wxRIGHT, 10));
    // The label ends at 10 (row border) + button width + 4 (gap) + label width, so 16 instead of
    // 14 starts the line two pixels to its right.
    main->Add(lineColumn,
              wxSizerFlags(0).Expand().Border(wxLEFT, m_detailsButton->GetSize().GetWidth() +
                                                          details->GetSize().GetWidth() + 16));

    m_details = new CNText(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 200),
                           wxSUNKEN_BORDER | wxTAB_TRAVERSAL);
    // GTK draws no sunken frame here: the list's colour shows where the pane ends.
    m_details->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX));
    // The pane is the only item of the main sizer with a proportion, so it takes up the changes in
    // height while the rows above keep theirs. Its 200 pixels and one of its two 10 pixel borders
    // make up DetailsHeightPx; the other border remains as a margin when folded.
    main->Add(m_details, wxSizerFlags(1).Expand().Border(wxALL, 10));
    Fit();
    Layout();
    CentreOnParent();
}

// Appends without clearing, so it is meant to run once per dialog. An unknown or empty name leaves
// the first entry selected; among names that differ only in case the last one wins.
void JPDlgPresets::InitPresets(const wxString& name)
{
    wxArrayString names;
    m_presets->GetPresets(names, TemplatePreset);
    int selection = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        m_list->Append(names[i]);
        if (names[i].CmpNoCase(name) == 0)
            selection = static_cast<int>(i);
    }
    // There is no row 0 to show, so ShowEntry must not run. The pane starts unfolded, which makes
    // this toggle fold it.
    if (names.empty()) {
        ToggleDetails();
        return;
    }
    ShowEntry(selection);
}

// Selecting a row from code sends no list box event, so the details are filled here directly. The
// index must be that of an existing row.
void JPDlgPresets::ShowEntry(int index)
{
    m_list->SetSelection(index);
    GetPresetStrings(m_list->GetString(static_cast<unsigned>(index)));
}

void JPDlgPresets::EnableButtons()
{
    const bool selected = m_list->GetSelection() != wxNOT_FOUND;
    for (int id : {m_deleteId, m_renameId}) {
        if (wxWindow* button = FindWindow(id))
            button->Enable(selected);
    }
}

void JPDlgPresets::GetPresetStrings(const wxString& name)
{
    wxArrayString lines;
    std::map<int, wxFont> fonts;
    GetPresetTitle(name, lines);
    m_presets->GetPresetSettings(name, lines, fonts, TemplatePreset);
    m_details->m_lines = lines;
    m_details->m_lineFonts = fonts;
    m_details->UpdateUI();
    // The width is noted before the pane may grow, because the separator already in the lines was
    // measured against it.
    const int width = m_details->GetSize().GetWidth();
    WidenPaneTo(*m_details, m_details->GetStillWidth());
    // The separator spans the pane as widened.
    if (m_details->GetSize().GetWidth() != width && m_details->m_lines.size() > SeparatorLine) {
        m_details->m_lines[SeparatorLine] = Separator();
        m_details->UpdateUI();
    }
}

// Adds exactly three lines, in this order; SeparatorLine relies on the dashes being at index 2.
// Without a model the time stamp stays empty but its line is still added.
void JPDlgPresets::GetPresetTitle(const wxString& name, wxArrayString& lines)
{
    lines.Add(Tr("Preset Name") + ": " + name);
    CStdStr<wchar_t> timeStamp;
    if (const QnControlInfo* model = Model())
        (void)model->GetJobTemplateTimeStamp(name.ToStdWstring(), timeStamp);
    lines.Add(Tr("Last Modified") + ": " +
              UIBase::ConvertDateTimeToLocalFormat(wxString(timeStamp)));
    lines.Add(Separator());
}

wxString JPDlgPresets::Separator()
{
    const int room = m_details->GetSize().GetWidth() -
                     wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) - 10;
    const int dashesPx = UIBase::GetStringSize("--", this).GetWidth();
    wxString separator = "----------";
    // Grows by two dashes while the next pair still fits. If a pair is 8 pixels wide and the room
    // is 100, the line goes from 40 to 96 pixels and stops, as 104 would be too wide. A very
    // narrow pane still gets the initial ten dashes.
    while (UIBase::GetStringSize(separator, this).GetWidth() + dashesPx < room)
        separator += "--";
    return separator;
}

// Leaving out `except` lets a rename that changes only the case of a name pass without finding the
// preset itself.
int JPDlgPresets::FindOtherEntry(const wxString& name, int except) const
{
    for (unsigned i = 0; i < m_list->GetCount(); ++i) {
        if (static_cast<int>(i) != except && m_list->GetString(i).CmpNoCase(name) == 0)
            return static_cast<int>(i);
    }
    return wxNOT_FOUND;
}

void JPDlgPresets::RenamePreset()
{
    int renamed = m_list->GetSelection();
    if (renamed == wxNOT_FOUND)
        return;
    // The old name is kept apart because GetPresetName overwrites its argument, even when the user
    // cancels.
    const wxString oldName = m_list->GetString(static_cast<unsigned>(renamed));
    wxString newName = oldName;
    if (!m_presets->GetPresetName(this, Tr("Rename Preset"), newName))
        return;
    // A preset the model no longer knows cannot be renamed: the list stays as it is.
    if (!m_presets->IsPreset(oldName))
        return;
    // The namesake goes first, to free the name. This comes after the IsPreset check, as otherwise
    // a preset could be deleted for a rename that cannot happen. If the model refuses the
    // deletion, the row stays and the rename is still tried.
    const int other = FindOtherEntry(newName, renamed);
    if (other != wxNOT_FOUND &&
        m_presets->DeletePreset(m_list->GetString(static_cast<unsigned>(other)), TemplatePreset)) {
        m_list->Delete(static_cast<unsigned>(other));
        // Rows below the deleted one move up: with the renamed preset at 3 and the namesake at 1,
        // the preset is now at 2.
        if (other < renamed)
            --renamed;
        // Set here as well, since the model has lost a preset even if the rename below is refused.
        m_changed = true;
    }
    if (m_presets->RenamePreset(newName, oldName, TemplatePreset)) {
        m_list->SetString(static_cast<unsigned>(renamed), newName);
        m_changed = true;
    }
    // Runs after a refused rename too, so the selection and the details match the row again.
    ShowEntry(renamed);
}

void JPDlgPresets::DeletePreset()
{
    const int selection = m_list->GetSelection();
    if (selection == wxNOT_FOUND)
        return;
    if (ShowMessageBox(Tr("Are you sure that you want to delete the preset?"), GetTitle(),
                       wxYES_NO | wxICON_EXCLAMATION, this) != wxYES)
        return;
    if (!m_presets->DeletePreset(m_list->GetString(static_cast<unsigned>(selection)),
                                 TemplatePreset))
        return;
    m_list->Delete(static_cast<unsigned>(selection));
    m_changed = true;
    const int count = static_cast<int>(m_list->GetCount());
    // Nothing is left to select, so the pane is emptied by hand and the buttons are disabled. In
    // the other case a row is selected again and they stay enabled.
    if (count == 0) {
        m_details->m_lines.Clear();
        m_details->m_lineFonts.clear();
        m_details->UpdateUI();
        EnableButtons();
        return;
    }
    // The row that moved up into the gap is shown, or the new last one. Deleting row 4 of five
    // leaves a count of 4, so row 3 is shown; deleting row 1 shows the new row 1.
    ShowEntry(selection < count ? selection : selection - 1);
}

// The pane is not hidden; the frame just becomes 210 pixels shorter or taller, with its top left
// corner staying put. The flag flips first because both the arrow and the height are chosen from
// it.
void JPDlgPresets::ToggleDetails()
{
    m_detailsShown = !m_detailsShown;
    m_detailsButton->SetArrowBitmaps(m_detailsShown ? ArrowDown : ArrowRight,
                                     wxSize(ArrowBoxPx, ArrowBoxPx), ArrowLengthPx, ArrowColour);
    const wxRect frame = GetRect();
    const int height = frame.height + (m_detailsShown ? DetailsHeightPx : -DetailsHeightPx);
    SetSize(frame.x, frame.y, frame.width, height);
    m_detailsButton->Refresh();
}

void JPDlgPresets::OnListBox(wxCommandEvent& event)
{
    GetPresetStrings(event.GetString());
    event.Skip();
}

void JPDlgPresets::OnButton(wxCommandEvent& event)
{
    // An id that OnEscapeKey takes ends here without Skip; other clicks are passed on after being
    // handled.
    const int id = event.GetId();
    if (UIDlgContainer::OnEscapeKey(id))
        return;
    if (id == m_deleteId)
        DeletePreset();
    else if (id == m_renameId)
        RenamePreset();
    else if (event.GetEventObject() == m_detailsButton)
        ToggleDetails();
    event.Skip();
}
