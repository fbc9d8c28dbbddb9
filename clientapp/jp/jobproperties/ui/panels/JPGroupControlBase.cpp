/*
 * Turns the option keys of one model group into rows of controls and nested sub-groups. Building
 * runs from AddGroupControls through AddControls for the group's own keys, then through
 * AddSubGroups, where a sub-group with keys becomes a nested container that runs AddControls
 * itself. SetSubGroup enters it in m_subGroups, the list that lookups, refreshes and validation
 * walk afterwards. A sub-group's open state is read from the session's UI state while building and
 * written back in OnLButtonUp.
 */
#include "JPGroupControlBase.h"

#include "JPPanelHeader.h"
#include "JPUIBase.h"
#include "JPUIConfig.h"
#include "JPUIControlRecipes.h"

#include "JPCtrlData.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "UILanguageManager.h"

#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

constexpr int ScrollUnitPx = 10;
constexpr int ControlBorderPx = 10;
constexpr int SubGroupGapPx = 18;
constexpr int SubHeaderGapPx = 14;
constexpr int FirstColumnMinPx = 312;
constexpr int RowIndentPx = 16;
const wxColour SubHeaderArrowGrey(100, 100, 100);

QnControlInfo& ModelOf(long session)
{
    return *GetControlData(static_cast<int32_t>(session))->GetControlInfo();
}

} // namespace

JPGroupControlBase::JPGroupControlBase(long session, wxWindow* parent, const KeyValue& group,
                                       int style)
    : JPUIContainer(session, parent, group.value, wxDefaultPosition, wxDefaultSize,
                    style | wxTAB_TRAVERSAL),
      m_groupKey(group.key), m_groupName(group.value)
{
    SetSizer(new wxBoxSizer(wxVERTICAL));
    SetScrollRate(ScrollUnitPx, ScrollUnitPx);
}

// Takes the widest of the visible rows and the closed sub-groups, then adds room for the vertical
// scroll bar. Rows of 300 pixels, a closed sub-group of 380 and a bar of 16 give 396. The height
// stays as the base class reports it.
wxSize JPGroupControlBase::DoGetBestSize() const
{
    wxSize best = JPUIContainer::DoGetBestSize();
    wxSizer* sizer = GetSizer();
    if (sizer == nullptr)
        return best;
    // A sub-group stands at the left edge of the rows, expanded (AddSubGroup and the sub-group
    // builders place it so); a closed one is hidden, and the sizer leaves it out.
    int rows = sizer->GetMinSize().x;
    for (const JPUIContainer* subGroup : m_subGroups) {
        if (!subGroup->IsShown())
            rows = std::max(rows, subGroup->GetBestSize().x);
    }
    best.x = rows + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    return best;
}

void JPGroupControlBase::ScrollWindow(int, int, const wxRect*)
{
    Layout();
    Refresh();
}

// --- Building ---

void JPGroupControlBase::AddGroupControls()
{
    // Keys that belong to a sub-group are left out here; AddSubGroups makes their controls, and
    // they would appear twice otherwise.
    std::vector<CStdStr<wchar_t>> keys;
    (void)ModelOf(m_nSession).GetGroupControls(m_groupKey, keys, /*withoutSubGrouped=*/true);
    AddControls(keys);
    wxSizer* layout = GetLayoutSizer();
    // Remembers where the first sub-group will start, since it is known only afterwards whether
    // one was made. With 4 own items the gap goes in at index 4 and moves the first sub-group's
    // items down.
    const std::size_t ownItems = layout->GetItemCount();
    const std::size_t subGroupsBefore = m_subGroups.size();
    AddSubGroups();
    if (m_subGroups.size() > subGroupsBefore)
        layout->Insert(ownItems, 0, SubGroupGapPx);
    FitInside();
}

void JPGroupControlBase::AddControls(const std::vector<CStdStr<wchar_t>>& keys)
{
    // The count before the loop marks the first new control, so rows laid out earlier are not
    // added to the sizer again. With 3 controls present and 5 keys of which one makes none,
    // LayoutUIs places indexes 3 to 6.
    const int first = GetUICount();
    for (const CStdStr<wchar_t>& key : keys)
        AddUI(key);
    LayoutUIs(first);
}

void JPGroupControlBase::InitUISize() {}

int JPGroupControlBase::LayoutUIs(int first)
{
    wxSizer* layout = GetLayoutSizer();
    for (int i = first; i < GetUICount(); ++i)
        layout->Add(GetUI(i, /*enabledOnly=*/false), 0, wxLEFT | wxRIGHT | wxBOTTOM,
                    ControlBorderPx);
    return GetUICount();
}

void JPGroupControlBase::JobsLoaded() {}

void JPGroupControlBase::UpdateUISettings()
{
    SetUISettings();
}

bool JPGroupControlBase::CreateSubGroupUI(const CStdStr<wchar_t>& groupKey,
                                          const KeyValue& subGroup)
{
    std::vector<CStdStr<wchar_t>> keys;
    (void)ModelOf(m_nSession).GetSubGroupControls(groupKey, subGroup.key, keys);
    // A sub-group without keys makes neither header nor container, and false tells AddSubGroups
    // that no gap is due.
    if (keys.empty())
        return false;
    const wxString title = UILanguageManager::Localize1(wxString(subGroup.value));
    JPPanelHeader* header = AddSubHeader(title.ToStdWstring(), /*open=*/true, wxBitmapBundle());
    CreateSubGroupControlUI(header, subGroup, keys);
    return true;
}

void JPGroupControlBase::AddBoxGroupsToUI() {}

JPGroupControlBase* JPGroupControlBase::GetSubGroupControls(const KeyValue& subGroup)
{
    return new JPGroupControlBase(m_nSession, this, subGroup, 0);
}

JPUIBase* JPGroupControlBase::CreateUIBase(wxWindow* parent, const CStdStr<wchar_t>& key,
                                           int32_t type)
{
    return CreateOptionControl(m_nSession, parent, key, type, JPUIFactoryLevel::Base);
}

JPUIBase* JPGroupControlBase::GetControlUI(wxWindow* parent, const CStdStr<wchar_t>& key)
{
    const int32_t type = GetControlData(static_cast<int32_t>(m_nSession))->GetControlUIType(key);
    return CreateUIBase(parent, key, type);
}

JPUIBase* JPGroupControlBase::AddUI(const CStdStr<wchar_t>& key)
{
    JPUIBase* control = GetControlUI(this, key);
    if (control != nullptr)
        AddUIBase(control, /*inDialog=*/false);
    return control;
}

// The counter indexes containers, not model entries: when the first of three sub-groups makes
// nothing, the second is m_subGroups[0] and gets the gap. The gap goes inside the container, so it
// disappears when the sub-group is closed. The size check covers an override of CreateSubGroupUI
// that returns true without listing a container.
void JPGroupControlBase::AddSubGroups()
{
    std::vector<KeyValue> subGroups;
    ModelOf(m_nSession).GetSubGroups(m_groupKey, subGroups);
    std::size_t spaced = 0; // sub-group containers that got their trailing gap
    for (std::size_t i = 0; i < subGroups.size(); ++i) {
        const bool created = CreateSubGroupUI(m_groupKey, subGroups[i]);
        if (!created || i + 1 == subGroups.size() || spaced >= m_subGroups.size())
            continue;
        JPUIContainer* container = m_subGroups[spaced];
        if (container->SubGroupHasBorder())
            continue;
        ++spaced;
        container->GetLayoutSizer()->Add(0, SubGroupGapPx);
    }
    AddBoxGroupsToUI();
}

JPGroupControlBase* JPGroupControlBase::AddSubGroup(const KeyValue& subGroup)
{
    JPGroupControlBase* container = GetSubGroupControls(subGroup);
    GetLayoutSizer()->Add(container, 0, wxEXPAND, 0);
    return container;
}

// The order matters: the gap goes in before the controls to stand above them, and SetSubGroup
// needs the header already set because it turns the arrow when the sub-group starts closed.
void JPGroupControlBase::CreateSubGroupControlUI(JPPanelHeader* header, const KeyValue& subGroup,
                                                 const std::vector<CStdStr<wchar_t>>& keys)
{
    JPGroupControlBase* container = AddSubGroup(subGroup);
    container->SetScrollRate(0, 0); // the panel's container scrolls, never a sub-group
    container->GetLayoutSizer()->Add(0, SubHeaderGapPx);
    container->SetSubHeader(header);
    container->AddControls(keys);
    SetSubGroup(container);
    container->InitUISize();
}

// The container must come in open, because ToggleUI only flips its state. Without a UI state the
// sub-group starts closed. Open flag, visibility and arrow change together, since OnLButtonUp
// later derives the other two from the flag.
void JPGroupControlBase::SetSubGroup(JPUIContainer* container)
{
    m_subGroups.push_back(container);
    JPUIConfig* config = GetJPUIConfig(m_nSession);
    if (config != nullptr && config->GetSubHeaderStatus(container->GetGroup().key))
        return;
    container->ToggleUI();
    container->Hide();
    if (JPPanelHeader* header = container->GetSubHeader())
        header->SetArrowButton(/*open=*/false, SubHeaderArrowGrey);
}

// Containers without a header are skipped explicitly, or a null header would match the first of
// them.
JPUIContainer* JPGroupControlBase::GetSubUI(wxObject* header) const
{
    for (JPUIContainer* container : m_subGroups) {
        if (container->GetSubHeader() != nullptr && container->GetSubHeader() == header)
            return container;
    }
    return nullptr;
}

// The spacer of 312 pixels keeps the second column in line when the first one's controls are
// narrow: with the indent of 16 it starts at least 328 pixels from the left edge. The layout sizer
// owns the row and, through it, the columns handed back.
void JPGroupControlBase::CreateSizers(std::vector<wxBoxSizer*>& columns, int count)
{
    columns.clear();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (int i = 0; i < count; ++i) {
        auto* column = new wxBoxSizer(wxVERTICAL);
        if (i == 0)
            column->Add(FirstColumnMinPx, 0);
        row->Add(column, 0, 0, 0);
        columns.push_back(column);
    }
    GetLayoutSizer()->Add(row, 0, wxLEFT, RowIndentPx);
}

// --- Opening and closing sub-groups ---

void JPGroupControlBase::OnLButtonUp(wxMouseEvent& event)
{
    event.Skip();
    JPUIContainer* subGroup = GetSubUI(event.GetEventObject());
    if (subGroup == nullptr)
        return;
    const bool open = subGroup->ToggleUI();
    if (JPPanelHeader* header = subGroup->GetSubHeader())
        header->SetArrowButton(open, SubHeaderArrowGrey);
    subGroup->Show(open);
    // Opening or closing changes the height, so the rows are placed and the scroll area measured
    // before SetUIVisible brings the opened sub-group into view; earlier it would work with old
    // positions.
    Layout();
    FitInside();
    if (open)
        subGroup->SetUIVisible(this);
    Refresh(/*eraseBackground=*/true);
    if (JPUIConfig* config = GetJPUIConfig(m_nSession))
        config->UpdateSubHeaderStatus(subGroup->GetGroup().key, open);
}

// --- Lookups ---

UIBase* JPGroupControlBase::GetLastUI(bool enabledOnly)
{
    // Own controls count only when there are no sub-groups, since those stand below them. For the
    // last sub-group, a closed state or no fitting control leads to its header.
    if (m_subGroups.empty())
        return UIContainer::GetLastUI(enabledOnly);
    JPUIContainer* last = m_subGroups.back();
    if (last->IsOpen()) {
        if (UIBase* control = last->GetLastUI(enabledOnly))
            return control;
    }
    return last->GetSubHeader();
}

bool JPGroupControlBase::ValidateSettings()
{
    for (JPUIContainer* subGroup : m_subGroups) {
        if (!subGroup->ValidateSettings())
            return false;
    }
    return JPUIContainer::ValidateSettings();
}

JPUIBase* JPGroupControlBase::GetUIBaseFromKeyword(const CStdStr<wchar_t>& key)
{
    if (JPUIBase* control = JPUIContainer::GetUIBaseFromKeyword(key))
        return control;
    return GetUIBaseFromSubGroupKeyword(key);
}

JPUIBase* JPGroupControlBase::GetUIBaseFromSubGroupKeyword(const CStdStr<wchar_t>& key)
{
    for (JPUIContainer* subGroup : m_subGroups) {
        if (JPUIBase* control = subGroup->GetUIBaseFromKeyword(key))
            return control;
    }
    return nullptr;
}

bool JPGroupControlBase::HasUI(wxWindow* window)
{
    if (JPUIContainer::HasUI(window))
        return true;
    for (JPUIContainer* subGroup : m_subGroups) {
        if (subGroup->HasUI(window))
            return true;
    }
    return false;
}

// The inherited call must append, as keys collects the whole group: own keys A and B and a
// sub-group Trim with C give A, B, " Trim", C. Passing false down keeps the names of deeper levels
// out.
void JPGroupControlBase::GetUIControlKeys(std::vector<CStdStr<wchar_t>>& keys, bool withSubHeaders)
{
    JPUIContainer::GetUIControlKeys(keys, false);
    for (JPUIContainer* subGroup : m_subGroups) {
        if (withSubHeaders)
            keys.push_back(L" " + subGroup->GetGroupName());
        subGroup->GetUIControlKeys(keys, false);
    }
}

KeyValue JPGroupControlBase::GetGroup()
{
    return KeyValue(m_groupKey, m_groupName);
}

// --- Forwards: own controls first, then every sub-group ---

void JPGroupControlBase::UpdateUIFromControl(const CStdStr<wchar_t>& key, wxWindow* source)
{
    // The inherited part looks the key up through this class, which also finds sub-group
    // controls: it runs only for an own control, so that none is refreshed twice.
    if (JPUIContainer::GetUIBaseFromKeyword(key) != nullptr)
        JPUIContainer::UpdateUIFromControl(key, source);
    for (JPUIContainer* subGroup : m_subGroups)
        subGroup->UpdateUIFromControl(key, source);
}

bool JPGroupControlBase::EnableControlUI(const CStdStr<wchar_t>& key)
{
    if (JPUIContainer::EnableControlUI(key))
        return true;
    for (JPUIContainer* subGroup : m_subGroups) {
        if (subGroup->EnableControlUI(key))
            return true;
    }
    return false;
}

void JPGroupControlBase::SetUISettings()
{
    // Neither this nor the forwards below ask whether a sub-group is open, so a closed one is kept
    // up to date for the moment it opens.
    JPUIContainer::SetUISettings();
    for (JPUIContainer* subGroup : m_subGroups)
        subGroup->SetUISettings();
}

void JPGroupControlBase::UpdateUIs()
{
    JPUIContainer::UpdateUIs();
    for (JPUIContainer* subGroup : m_subGroups)
        subGroup->UpdateUIs();
}

void JPGroupControlBase::EnableUIs(bool enable)
{
    JPUIContainer::EnableUIs(enable);
    for (JPUIContainer* subGroup : m_subGroups)
        subGroup->EnableUIs(enable);
}

void JPGroupControlBase::ResetUIUnit()
{
    JPUIContainer::ResetUIUnit();
    for (JPUIContainer* subGroup : m_subGroups)
        subGroup->ResetUIUnit();
}

void JPGroupControlBase::ResetUIOptions(const CStdStr<wchar_t>& key)
{
    // The qualified call looks among the own controls only; the virtual one would also find a
    // sub-group's control, which the loop would then reset a second time.
    if (JPUIContainer::GetUIBaseFromKeyword(key) != nullptr)
        JPUIContainer::ResetUIOptions(key);
    for (JPUIContainer* subGroup : m_subGroups)
        subGroup->ResetUIOptions(key);
}
