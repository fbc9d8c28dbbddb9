/*
 * Presents settings that conflict, with a table of proposed changes, and can write those changes
 * to the session's model. The constructor takes or fetches the proposal and builds the controls,
 * and building also decides whether OK is enabled or the dialog is needed at all. If every change
 * counts as automatically solved, the constructor finishes the work and `ShowModal` only reports
 * the result. Otherwise OK leads through `OnCommandEvent` to `ApplyResolutions`. The resolution
 * list alternates between a current setting and its replacement, and the first conflict is the
 * change that was refused.
 */
#include "JPDlgConstraint.h"

#include "CNListCtrl.h"
#include "ClassicScrollBars.h"
#include "EnforcementOff.h"
#include "MessageBox.h"
#include "UIBase.h"

#include "JPCtrlData.h"
#include "JPUISession.h"
#include "UILanguageManager.h"

#include "QnControlInfo.h"

#include <wx/button.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <array>

namespace {

constexpr long DialogStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
// Proposals up to this many get the table's default height; from eleven on the table scrolls.
constexpr std::size_t DefaultHeightChanges = 3;
constexpr std::size_t ScrollingChanges = 10;
constexpr int ColumnPadding = 16;
// Between an option's name and its value in the conflict rows.
constexpr int ValueGap = 12;
constexpr int BoxMargin = 6;

JPConstraintProposal ModelProposal(long session)
{
    JPConstraintProposal proposal;
    // Without a session the proposal keeps its default contents.
    if (JPUISession* owner = GetControlData(static_cast<int32_t>(session)))
        proposal.solved =
            owner->GetControlInfo()->GetConstraintInfo(proposal.conflicts, proposal.resolutions);
    return proposal;
}

wxArrayString ColumnTitles()
{
    wxArrayString titles;
    titles.Add(Tr("Item"));
    titles.Add(Tr("Current selection"));
    titles.Add(Tr("New selection"));
    return titles;
}

} // namespace

JPDlgConstraint::JPDlgConstraint(long session, wxWindow* parent, const CStdStr<wchar_t>& title,
                                 bool applyOnOK)
    : JPDlgConstraint(session, parent, title, applyOnOK, ModelProposal(session))
{}

// Takes the proposal as given, while the other constructor asks the model for it. With `applyOnOK`
// set, this constructor may already change settings through `CreateUI`, before the dialog is
// shown.
JPDlgConstraint::JPDlgConstraint(long session, wxWindow* parent, const CStdStr<wchar_t>& title,
                                 bool applyOnOK, JPConstraintProposal proposal)
    : JPDlgContainer(session, parent, title, wxDefaultPosition, wxDefaultSize, DialogStyle),
      m_conflicts(std::move(proposal.conflicts)),
      m_resolutions(std::move(proposal.resolutions)),
      m_solved(proposal.solved),
      m_applyOnOK(applyOnOK)
{
    CreateUI(session);
}

int JPDlgConstraint::ShowModal()
{
    // In the automatic case the controls were left without a sizer, so no window may be shown; the
    // stored outcome stands in for the user's answer.
    if (m_automatic)
        return m_appliedAtOnce ? wxID_OK : wxID_CANCEL;
    return JPDlgContainer::ShowModal();
}

void JPDlgConstraint::GetKeySettings(std::vector<KeyValue>& pairs) const
{
    // Odd entries are the replacements. Four entries yield entries 1 and 3, followed by the
    // refused change, which comes last. A current setting without a partner adds nothing.
    for (std::size_t i = 1; i < m_resolutions.size(); i += 2)
        pairs.push_back(m_resolutions[i]);
    if (!m_conflicts.empty())
        pairs.push_back(m_conflicts.front());
}

// Writes the replacements and the refused change to the model. False means that the session is
// gone or the user declined the warning; in both cases no setting has been written.
bool JPDlgConstraint::ApplyResolutions()
{
    JPUISession* session = GetControlData(static_cast<int32_t>(m_nSession));
    if (session == nullptr)
        return false;
    QnControlInfo& model = *session->GetControlInfo();
    std::vector<KeyValue> pairs;
    GetKeySettings(pairs);
    std::vector<CStdStr<wchar_t>> keys;
    for (const KeyValue& pair : pairs)
        keys.push_back(pair.key);

    const CStdStr<wchar_t> mixedMediaKey = model.GetMixedMediaKey();
    auto resetsMixedMedia = [&](const KeyValue& pair) {
        return !mixedMediaKey.empty() && pair.key == mixedMediaKey && pair.value == L"False";
    };
    // Asked before the first write, so that Cancel leaves every setting as it was.
    if (std::any_of(pairs.begin(), pairs.end(), resetsMixedMedia)) {
        if (ShowMessageBox(Tr("All mixed media settings will be deleted!"), Tr("Warning"),
                           wxOK | wxCANCEL | wxICON_QUESTION, this) != wxOK)
            return false;
    }

    // The object must live until the loop has ended, because it covers all the keys written there;
    // as a temporary it would be gone before the first write.
    const EnforcementOff off(model, keys);
    for (const KeyValue& pair : pairs) {
        if (resetsMixedMedia(pair)) {
            // Turning mixed media off goes through the model's reset instead of a plain write, so
            // this pair gets neither a backup nor an update key here.
            model.ResetMixedMedia(-1);
            continue;
        }
        // The backup has to come before the write that replaces the value.
        BackupSetting(pair.key);
        model.SetControlSetting(pair.key, pair.value);
        session->UpdateControlUpdateKeys(pair.key);
    }
    return true;
}

void JPDlgConstraint::OnCommandEvent(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (UIDlgContainer::OnEscapeKey(id))
        return;
    // A cancelled mixed-media warning keeps the dialog open.
    if (id == wxID_OK && m_applyOnOK && !ApplyResolutions())
        return;
    // Skipping passes the click on to the default handling, which closes the dialog; the returns
    // above withhold it.
    event.Skip();
}

// --- Building ---

void JPDlgConstraint::CreateUI(long session)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);
    auto addText = [&](const wxString& text, int flags, int border) {
        column->Add(UIBase::CreateStaticUI(this, text, /*useUIFace=*/false), 0, flags,
                    border);
    };
    addText(Tr("Your current selections have caused following items to conflict with each other."),
            wxALL, 10);

    auto* headers = new wxFlexGridSizer(2, 0, ValueGap);
    wxStaticText* itemTitle = UIBase::CreateStaticUI(this, Tr("Item"), false);
    headers->Add(itemTitle, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
    headers->Add(UIBase::CreateStaticUI(this, Tr("Current selection"), false), 0,
                 wxALIGN_CENTER_VERTICAL);
    column->Add(headers, 0, wxEXPAND | wxTOP, 16);

    auto* box = new wxStaticBoxSizer(wxVERTICAL, this);
    auto* conflicts = new wxFlexGridSizer(2, 0, ValueGap);
    AddConflictItems(session, conflicts);
    // GTK's box has no inner margin: without one the names touch its frame.
    box->Add(conflicts, 0, wxEXPAND | wxLEFT | wxRIGHT, BoxMargin);
    column->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);

    int extraWidth = 0;
    // Needed before the table is created. It may add the scroll bar's width to `extraWidth`, to
    // which the column widths are added later.
    const int height = ResolutionTableHeight(extraWidth);
    m_table = new CNListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(-1, height),
                             wxLC_REPORT | wxLC_NO_SORT_HEADER);
    m_table->CreateListCtrlHeaders(ColumnTitles(), wxArrayInt(), -1);
    if (ProposedChanges() > ScrollingChanges)
        ShowClassicScrollBars(*m_table); // the table's width has room for the bar
    bool allAutomatic = false;
    const bool settable = AddResolutionItems(m_table, allAutomatic, extraWidth);
    // OK needs both a solved proposal and rows that can all be set; otherwise the text offering it
    // is left out and the button is disabled.
    const bool canApply = settable && m_solved;
    if (canApply)
        addText(Tr("To automatically resolve the conflicts as shown in the table below, click OK."),
                wxTOP | wxLEFT | wxRIGHT, 10);
    addText(Tr("To return to the previous selection, click Cancel."), wxTOP | wxLEFT | wxRIGHT, 10);

    // Nothing is left to ask, so the half-built layout is dropped. Deleting the sizer does not
    // delete the child windows, which is why the table is destroyed separately.
    if (allAutomatic) {
        m_automatic = true;
        // Without apply-on-OK the opener applies the proposal itself.
        m_appliedAtOnce = m_applyOnOK ? ApplyResolutions() : true;
        m_table->Destroy();
        m_table = nullptr;
        SetSizer(nullptr, /*deleteOld=*/true);
        return;
    }

    column->Add(m_table, 1, wxEXPAND | wxALL, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    CreateOKCancelUIs(buttons, wxLEFT, 10);
    if (auto* ok = dynamic_cast<wxButton*>(FindWindow(wxID_OK))) {
        ok->Enable(canApply);
        SetDefaultItem(ok);
    }
    column->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    // An empty spacer that forces the dialog's width: columns of 120, 150 and 150 pixels give 428
    // with the table's extra 8, and so a spacer of 448.
    column->Add(extraWidth + 20, 0);
    Fit();
    // Runs after Fit because it compares the positions of controls that have been laid out.
    AlignConflictColumns(headers, conflicts, itemTitle);
}

void JPDlgConstraint::AlignConflictColumns(wxFlexGridSizer* headers, wxFlexGridSizer* conflicts,
                                           wxWindow* itemTitle)
{
    // The titles stand over the conflict rows' columns, which sit inside the box.
    int nameWidth = itemTitle->GetBestSize().x;
    std::vector<wxWindow*> names;
    // Names are the even items of the two-column grid and values the odd ones.
    for (std::size_t i = 0; i < conflicts->GetItemCount(); i += 2) {
        if (wxWindow* name = conflicts->GetItem(i)->GetWindow()) {
            names.push_back(name);
            nameWidth = std::max(nameWidth, name->GetBestSize().x);
        }
    }
    if (names.empty())
        return;
    for (wxWindow* name : names)
        name->SetMinSize(wxSize(nameWidth, -1));
    itemTitle->SetMinSize(wxSize(nameWidth, -1));
    Layout();
    // With equal widths set, the first layout shows how far the box pushes the names to the right.
    // Names at 17 and a title at 10 give an inset of 7, so the title's left border grows from 10
    // to 17 and the second layout applies it.
    const int inset = names.front()->GetPosition().x - itemTitle->GetPosition().x;
    if (wxSizerItem* title = headers->GetItem(std::size_t{0}))
        title->SetBorder(title->GetBorder() + inset);
    Layout();
}

void JPDlgConstraint::AddConflictItems(long session, wxFlexGridSizer* grid)
{
    JPUISession* owner = GetControlData(static_cast<int32_t>(session));
    for (const KeyValue& pair : m_conflicts) {
        grid->Add(UIBase::CreateStaticUI(this, KeyDisplayName(pair.key), false), 0,
                  wxALIGN_CENTER_VERTICAL | wxBOTTOM, 4);
        grid->Add(UIBase::CreateStaticUI(this, DisplayName(pair), false), 0,
                  wxALIGN_CENTER_VERTICAL | wxBOTTOM, 4);
    }
    // A single conflict has no visible counterpart, so a further row with one cell names the page
    // size.
    if (m_conflicts.size() != 1 || owner == nullptr)
        return;
    // Only the refused change: it conflicts with the custom page size.
    CStdStr<wchar_t> pageSize;
    owner->KeyToDisplayString(L"*PageSize", pageSize);
    grid->Add(UIBase::CreateStaticUI(this, Tr("Custom") + " " + wxString(pageSize), false), 0,
              wxALIGN_CENTER_VERTICAL | wxBOTTOM, 4);
}

int JPDlgConstraint::ResolutionTableHeight(int& extraWidth)
{
    const std::size_t changes = ProposedChanges();
    // Up to three changes, -1 leaves the height to the control.
    if (changes <= DefaultHeightChanges)
        return -1;
    // A temporary table with one empty row supplies the row's height and its offset from the top,
    // which depend on theme and font.
    auto* probe = new CNListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_NO_SORT_HEADER);
    probe->CreateListCtrlHeaders(ColumnTitles(), wxArrayInt(), -1);
    probe->InsertItem(0, wxString());
    wxRect row;
    probe->GetItemRect(0, row);
    probe->Destroy();
    if (changes <= ScrollingChanges)
        return row.y + static_cast<int>(changes + 1) * row.height;
    // The bar takes its room from the table's width, so the dialog must grow by as much.
    extraWidth += wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    return row.y + static_cast<int>(ScrollingChanges + 1) * row.height;
}

// Fills one row per pair and sizes the columns to their widest text. The result tells whether
// every replacement can be set; `allAutomatic` is set anew, while `width` is added to and keeps
// what the caller put in.
bool JPDlgConstraint::AddResolutionItems(CNListCtrl* table, bool& allAutomatic, int& width)
{
    const wxArrayString titles = ColumnTitles();
    std::array<int, 3> widths{};
    for (std::size_t c = 0; c < widths.size(); ++c)
        widths[c] = UIBase::GetStringSize(titles[c], table).x + ColumnPadding;
    const QnControlInfo* model = Model();
    const KeyValue refused = m_conflicts.empty() ? KeyValue() : m_conflicts.front();
    allAutomatic = true;
    bool settable = true;
    // Row r uses entries 2r and 2r + 1. With an odd count the last row has an empty replacement,
    // which makes the whole proposal not settable.
    for (std::size_t r = 0; 2 * r < m_resolutions.size(); ++r) {
        const KeyValue& current = m_resolutions[2 * r];
        const KeyValue proposed =
            2 * r + 1 < m_resolutions.size() ? m_resolutions[2 * r + 1] : KeyValue();
        // One pair that is not solved automatically decides it, and later rows skip the query. The
        // model is asked about the refused change together with the current setting, not the
        // replacement.
        if (allAutomatic && (model == nullptr || !model->IsAutoSolvedConstraint(refused, current)))
            allAutomatic = false;
        const std::array<wxString, 3> cells{KeyDisplayName(current.key), DisplayName(current),
                                            DisplayName(proposed)};
        const long row = table->InsertItem(static_cast<long>(r), cells[0]);
        table->SetItem(row, 1, cells[1]);
        table->SetItem(row, 2, cells[2]);
        for (std::size_t c = 0; c < widths.size(); ++c)
            widths[c] = std::max(widths[c], UIBase::GetStringSize(cells[c], table).x + ColumnPadding);
        if (proposed.key.empty() || model == nullptr || !model->JobsControlValueCanBeSet(proposed))
            settable = false;
    }
    width += 8;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        table->SetColumnWidth(static_cast<int>(c), widths[c]);
        width += widths[c];
    }
    // With no rows the loop leaves both flags true, so they are overruled here; otherwise an empty
    // proposal would count as solved and the dialog would not appear.
    if (m_resolutions.empty()) {
        allAutomatic = false;
        return false;
    }
    return settable;
}

// Without a model the name stays empty, so the cell is blank.
wxString JPDlgConstraint::DisplayName(const KeyValue& pair) const
{
    CStdStr<wchar_t> name;
    if (const QnControlInfo* model = Model())
        model->GetControlOptionNameFromKey(pair.key, pair.value, name, -1);
    return wxString(name);
}

wxString JPDlgConstraint::KeyDisplayName(const CStdStr<wchar_t>& key) const
{
    CStdStr<wchar_t> name;
    if (JPUISession* owner = GetControlData(static_cast<int32_t>(m_nSession)))
        owner->KeyToDisplayString(key, name);
    return wxString(name);
}
