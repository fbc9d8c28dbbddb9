/*
 * Runs one editing pass over the basic key list. The constructor builds the widgets, fills a
 * BasicViewLists from the session's model and shows the current basic keys. From then on each list
 * button takes the selected rows from the widgets, lets m_lists change, copies the outcome back
 * and recomputes which buttons are enabled. Widgets and m_lists share row numbers, so both must
 * change together. The session's UI state is written only in Confirm.
 */
#include "JPDlgBasicView.h"

#include "BasicViewLists.h"
#include "JPBasicControls.h"
#include "JPFrameServices.h"
#include "JPUIConfig.h"

#include "CNVerticalHeaderCtrl.h"
#include "JPCtrlData.h"
#include "JPResourceManager.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "UILanguageManager.h"
#include "UIResourceManager.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

constexpr long DialogStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
const wxSize ListSize(160, 280);
constexpr int AvailableListStyle = 99; // border, selectable, scrolls both ways
constexpr int ScrollBothWays = 96;
constexpr int AvailableFontPt = 12;
constexpr int OuterBorderPx = 10;
constexpr int ColumnGapPx = 6;
constexpr int TitleGapPx = 4;
constexpr int ButtonGapPx = 10;
constexpr int OKCancelBorderPx = 6;

JPUISession& SessionOf(long session)
{
    return *GetControlData(static_cast<int32_t>(session));
}

std::wstring DisplayName(long session, const std::wstring& key)
{
    CStdStr<wchar_t> name;
    if (SessionOf(session).KeyToDisplayString(key, name) < 0 || name.empty())
        return key; // a stored key the model does not know still shows as something
    return name;
}

// The window's feature panels between the basic panel and the details panel.
std::vector<KeyValue> CustomisableGroups(long session)
{
    std::vector<KeyValue> groups;
    if (JPFrameServices* frame = GetFrameServices(session))
        frame->GetUIGroups(groups);
    // The first group and the last are cut off, so 5 groups give those at index 1 to 3, and 2
    // groups give none. With 0 or 1 the range below would start behind its end, hence the early
    // return.
    if (groups.size() < 2)
        return {};
    return std::vector<KeyValue>(groups.begin() + 1, groups.end() - 1);
}

int SelectionCount(const wxListBox& list)
{
    wxArrayInt rows;
    return list.GetSelections(rows);
}

} // namespace

JPDlgBasicView::JPDlgBasicView(long session, wxWindow* parent)
    : JPDlgContainer(session, parent, Tr("Customize Basic").ToStdWstring(), wxDefaultPosition,
                     wxDefaultSize, DialogStyle),
      m_addId(SessionOf(session).GetResources().GetNewId()),
      m_removeId(SessionOf(session).GetResources().GetNewId()),
      m_moveUpId(SessionOf(session).GetResources().GetNewId()),
      m_moveDownId(SessionOf(session).GetResources().GetNewId())
{
    CreateUI();
    InitKeys();
    InitUI(JPBasicControls::GetCurrentBasicKeys(m_nSession));
    // Comes after InitUI because the available list is widened to its rows there, and the dialog's
    // size must take in that width.
    GetSizer()->SetSizeHints(this);
    CentreOnParent(); // the base centred the dialog before it had its size
    Bind(wxEVT_LISTBOX, &JPDlgBasicView::OnListBox, this);
}

// Defined here, where BasicViewLists is a complete type; the header only declares it, and the
// unique_ptr must see its destructor to delete it.
JPDlgBasicView::~JPDlgBasicView() = default;

void JPDlgBasicView::CreateUI()
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* lists = new wxFlexGridSizer(3, 0, ColumnGapPx);

    // Created before m_available, which takes its header and sub-header fonts from this list.
    m_current = new wxListBox(this, wxID_ANY, wxDefaultPosition, ListSize, 0, nullptr,
                              wxLB_MULTIPLE | wxLB_HSCROLL);
    // Its height is kept; its width follows its rows (RefreshAvailable).
    m_available = new CNVerticalHeaderCtrl(this, wxID_ANY, wxDefaultPosition,
                                           wxSize(wxDefaultCoord, ListSize.y), AvailableListStyle);
    m_available->SetMinSize(ListSize);
    m_available->SetBackgroundColour(*wxWHITE);
    m_available->SetFont(wxFont(AvailableFontPt, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
                                wxFONTWEIGHT_NORMAL, /*underlined=*/false,
                                UIResourceManager::GetUIFontName(),
                                UIResourceManager::GetUIFontEncoding()));
    m_available->m_subHeaderColour = *wxBLACK;
    m_available->SetSubHeaderFont(m_current->GetFont());
    m_available->m_headerFont = m_current->GetFont().Bold();

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, Tr("Available Properties")), 0, wxBOTTOM,
              TitleGapPx);
    left->Add(m_available, 0, 0, 0);
    lists->Add(left, 0, wxLEFT | wxRIGHT, OuterBorderPx);

    auto* middle = new wxBoxSizer(wxVERTICAL);
    middle->Add(new wxButton(this, m_addId, Tr("&Add") + " >"), 0, 0, 0);
    middle->Add(new wxButton(this, m_removeId, Tr("Remove")), 0, wxTOP, ButtonGapPx);
    lists->Add(middle, 0, wxALIGN_CENTER, 0);

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxStaticText(this, wxID_ANY, Tr("Current Properties")), 0, wxBOTTOM,
               TitleGapPx);
    right->Add(m_current, 0, 0, 0);
    auto* moves = new wxBoxSizer(wxHORIZONTAL);
    moves->Add(new wxButton(this, m_moveUpId, Tr("Move Up")), 0, 0, 0);
    moves->Add(new wxButton(this, m_moveDownId, Tr("Move Down")), 0, wxLEFT, TitleGapPx);
    right->Add(moves, 0, wxTOP, ButtonGapPx);
    lists->Add(right, 0, wxLEFT | wxRIGHT, OuterBorderPx);
    column->Add(lists, 0, wxALL, OuterBorderPx);

    // One row of three columns: the first takes the spare width, which keeps Defaults at the left
    // edge and pushes the buttons from CreateOKCancelUIs to the right.
    auto* bottom = new wxFlexGridSizer(1, 3, 0, 0);
    bottom->AddGrowableCol(0);
    bottom->Add(new wxButton(this, IdDefaults, Tr("&Defaults")), 0, wxLEFT, OuterBorderPx);
    CreateOKCancelUIs(bottom, wxALIGN_RIGHT | wxRIGHT, OKCancelBorderPx);
    column->Add(bottom, 1, wxEXPAND | wxTOP | wxBOTTOM, OuterBorderPx);
    SetSizer(column);
    if (wxWindow* ok = FindWindow(wxID_OK))
        SetDefaultItem(ok);
}

// Collects what may be offered and hands it to a new BasicViewLists. panelKeys and titles grow in
// the same loop, so index i means the same group in both.
void JPDlgBasicView::InitKeys()
{
    const JPUISession& session = SessionOf(m_nSession);
    const QnControlInfo& model = *session.GetControlInfo();
    const std::vector<KeyValue> groups = CustomisableGroups(m_nSession);
    std::vector<std::vector<CStdStr<wchar_t>>> panelKeys;
    std::vector<std::wstring> titles;
    for (const KeyValue& group : groups) {
        panelKeys.emplace_back();
        session.GetUIGroupControlKeys(group.key, panelKeys.back(), /*addMixedMedia=*/false);
        titles.push_back(group.value);
    }
    std::vector<CStdStr<wchar_t>> splitKeys;
    model.GetSplitToRecKeys(splitKeys);
    const long id = m_nSession;
    // Copies the session number instead of capturing this or a local by reference, so the function
    // stays valid if BasicViewLists keeps it after InitKeys returns. groupTitle does the same.
    const auto displayName = [id](const std::wstring& key) { return DisplayName(id, key); };
    std::vector<KeyValue> customisable = BasicViewLists::CollectCustomisable(
        panelKeys,
        [&model](const std::wstring& key) { return BasicViewLists::IsCustomizedAllowed(model, key); },
        splitKeys, displayName);
    // Titled as the panels title their groups, so that each row finds its panel's header.
    const auto groupTitle = [id](const std::wstring& key) {
        KeyValue group;
        (void)SessionOf(id).GetControlInfo()->GetControlGroup(key, group);
        return UILanguageManager::Localize1(wxString(group.value)).ToStdWstring();
    };
    m_lists = std::make_unique<BasicViewLists>(std::move(titles), std::move(customisable),
                                               groupTitle, displayName);
}

void JPDlgBasicView::InitUI(const std::vector<CStdStr<wchar_t>>& keys)
{
    m_lists->Fill(keys);
    ShowCurrent({});
    m_available->Clear();
    for (const CNHeader& group : m_lists->Available()) {
        // A header goes in before its rows because AddString names the group by the header's text.
        m_available->AddHeader(group.m_header, /*open=*/true);
        for (const KeyValue& row : group.m_subHeaders)
            m_available->AddString(group.m_header.value, row.value, row.key);
    }
    RefreshAvailable();
    UpdateButtons();
}

// Rewrites the whole widget from m_lists. Set drops the old rows with their selection, so the
// wanted rows are selected afterwards, and their numbers must count in the new order.
void JPDlgBasicView::ShowCurrent(const std::vector<int>& selected)
{
    wxArrayString names;
    for (const KeyValue& row : m_lists->Current())
        names.Add(wxString(row.value));
    m_current->Set(names);
    for (int row : selected)
        m_current->SetSelection(row);
}

std::vector<int> JPDlgBasicView::CurrentSelections() const
{
    wxArrayInt rows;
    m_current->GetSelections(rows);
    return std::vector<int>(rows.begin(), rows.end());
}

void JPDlgBasicView::RefreshAvailable()
{
    m_available->UpdateScrollBars(ScrollBothWays);
    WidenPaneTo(*m_available, m_available->GetTotalWidth());
    m_available->Refresh();
}

// Escape is tested first, so a press that OnEscapeKey takes does not reach the ids below. The list
// buttons' ids are drawn at run time, which rules out a switch. An unknown id changes nothing and
// still returns true.
bool JPDlgBasicView::OnUIEvents(int id)
{
    if (UIDlgContainer::OnEscapeKey(id))
        return false;
    if (id == wxID_OK) {
        EndModal(Confirm());
        return false;
    }
    if (id == wxID_CANCEL) {
        EndModal(IdUnchanged);
        return false;
    }
    if (id == IdDefaults)
        Defaults();
    else if (id == m_addId)
        AddTo();
    else if (id == m_removeId)
        RemoveFrom();
    else if (id == m_moveUpId)
        MoveUp();
    else if (id == m_moveDownId)
        MoveDown();
    return true;
}

// Save gets the keys in force now to compare with, and answers nothing when there is no change. A
// missing UI state also ends in IdUnchanged, so IdStored means that m_vecBasicKeys was written.
int JPDlgBasicView::Confirm()
{
    const std::optional<std::vector<CStdStr<wchar_t>>> changed =
        m_lists->Save(JPBasicControls::GetCurrentBasicKeys(m_nSession));
    JPUIConfig* config = GetJPUIConfig(m_nSession);
    if (!changed || config == nullptr)
        return IdUnchanged;
    config->m_vecBasicKeys = *changed;
    return IdStored;
}

// Joins the old selection with the rows Add reports: with rows 0 and 2 selected and Add answering
// 5, ShowCurrent selects 0, 2 and 5. This needs Add to leave the earlier rows at their numbers.
// Delete takes the row numbers read at the start, so the available widget must not change in
// between.
void JPDlgBasicView::AddTo()
{
    wxArrayInt availableRows;
    m_available->GetSelections(availableRows);
    std::vector<int> selected = CurrentSelections();
    const std::vector<int> added =
        m_lists->Add(std::vector<int>(availableRows.begin(), availableRows.end()));
    selected.insert(selected.end(), added.begin(), added.end());
    ShowCurrent(selected);
    m_available->Delete(availableRows);
    UpdateButtons();
}

// Each removed row comes back with the title of its group, which tells AddString the header it
// belongs under. The selection ends empty since its rows have left the list.
void JPDlgBasicView::RemoveFrom()
{
    for (const BasicViewLists::PlacedRow& placed : m_lists->Remove(CurrentSelections()))
        m_available->AddString(placed.groupTitle, placed.row.value, placed.row.key);
    RefreshAvailable();
    ShowCurrent({});
    UpdateButtons();
}

// Rewriting the list drops the selection; selecting the rows MoveUp answers lets the next press go
// on from there.
void JPDlgBasicView::MoveUp()
{
    ShowCurrent(m_lists->MoveUp(CurrentSelections()));
    UpdateButtons();
}

void JPDlgBasicView::MoveDown()
{
    ShowCurrent(m_lists->MoveDown(CurrentSelections()));
    UpdateButtons();
}

// Changes only the dialog's own lists; the session keeps its keys until OK, and Cancel drops the
// defaults again.
void JPDlgBasicView::Defaults()
{
    std::vector<CStdStr<wchar_t>> keys;
    JPBasicControls::GetDefaultBasicKeys(m_nSession, keys);
    InitUI(keys);
}

// Works from the two selection counts alone, wherever the selected rows stand; both move buttons
// share one state.
void JPDlgBasicView::UpdateButtons()
{
    wxArrayInt availableRows;
    const BasicViewLists::ButtonStates states = m_lists->GetButtonStates(
        m_available->GetSelections(availableRows), SelectionCount(*m_current));
    EnableButton(m_addId, states.add);
    EnableButton(m_removeId, states.remove);
    EnableButton(m_moveUpId, states.move);
    EnableButton(m_moveDownId, states.move);
}

void JPDlgBasicView::EnableButton(int id, bool enable)
{
    wxWindow* button = FindWindow(id);
    if (button == nullptr)
        return;
    // A disabled window cannot keep the keyboard focus, so it passes to the current list before
    // the button is switched off.
    if (!enable && FindFocus() == button)
        m_current->SetFocus();
    button->Enable(enable);
}

// Selection events of both child lists travel up to the dialog as command events; Skip lets
// further handlers see them too.
void JPDlgBasicView::OnListBox(wxCommandEvent& event)
{
    event.Skip();
    if (event.GetEventObject() == m_available || event.GetEventObject() == m_current)
        UpdateButtons();
}
