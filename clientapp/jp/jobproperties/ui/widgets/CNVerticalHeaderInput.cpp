// CNVerticalHeaderCtrl: opening and closing groups, the selection, the header focus, the mouse
// and the keys.
#include "CNVerticalHeaderCtrl.h"

#include "CNBitmapButton.h"

#include <algorithm>

namespace {

// Turns mouse clicks, key presses and arrow button events into changes of three flags kept in
// m_headers: whether a group is open, which of its sub-headers are selected, and which header row
// has the focus. Input arrives as a visible row, is resolved to a group and sub-header, and then
// either moves the header focus or changes an item flag. m_anchor carries the last row from one
// step to the next, as the start for shift ranges and arrow keys. Clicks and keys that select
// finish in SelChanged, which repaints and notifies the parent; the plain setters and DeSelectAll
// send nothing.
constexpr int SpaceBar = 32;

// Hands the event to the window's parent at once.
void SendToParent(wxWindow& window, wxEvent& event)
{
    // ProcessEvent returns only after the parent's handlers have run, so code after a send already
    // sees what they changed.
    if (wxWindow* parent = window.GetParent())
        parent->GetEventHandler()->ProcessEvent(event);
}

} // namespace

// --- Groups ---

void CNVerticalHeaderCtrl::ToggleHeader(int group)
{
    CNHeader* header = Group(group);
    if (header == nullptr)
        return;
    header->m_open = !header->m_open;
    // In a selectable list the flags are the selection, and closing a group drops it so that no
    // hidden row stays selected. In other styles the flags survive closing.
    if (HasStyle(StyleSelectable) && !header->m_open)
        std::fill(header->m_itemFlags.begin(), header->m_itemFlags.end(), false);
    header->ShowArrowOfState();
    UpdateScrollBars(m_style);
    Refresh();
}

void CNVerticalHeaderCtrl::OnButton(wxCommandEvent& event)
{
    const auto found = std::find_if(m_headers.begin(), m_headers.end(), [&](const CNHeader& h) {
        return h.m_button != nullptr && h.m_button == event.GetEventObject();
    });
    if (found != m_headers.end()) {
        const int group = static_cast<int>(found - m_headers.begin());
        ToggleHeader(group);
        // The button's own event is reused: the parent gets it after the toggle, with the group
        // index in place of the button's id.
        event.SetId(group);
        event.SetEventObject(this);
        SendToParent(*this, event);
    }
    UpdateScrollBars(m_style);
}

// --- Selection and header focus ---

int CNVerticalHeaderCtrl::GetSelections(wxArrayInt& fullRows) const
{
    if (!HasStyle(StyleSelectable))
        return 0;
    // Full rows do not depend on which groups are open. With two groups of three sub-headers, the
    // second sub-header of the second group is full row 6, though its visible row is 3 while the
    // first group is closed.
    const VerticalHeaderRows rows = Rows();
    for (std::size_t g = 0; g < m_headers.size(); ++g) {
        const std::vector<bool>& flags = m_headers[g].m_itemFlags;
        for (std::size_t s = 0; s < flags.size(); ++s) {
            if (flags[s])
                fullRows.push_back(rows.FullRowOf(static_cast<int>(g), static_cast<int>(s)));
        }
    }
    return static_cast<int>(fullRows.size());
}

bool CNVerticalHeaderCtrl::IsSelected(int row) const
{
    int group = -1;
    int subHeader = -1;
    GetGroupHeaderIndices(row, group, subHeader);
    const CNHeader* header = Group(group);
    // The flags may be fewer than the sub-headers; a row without a flag counts as not selected, as
    // does a header row.
    return header != nullptr && subHeader >= 0 &&
           subHeader < static_cast<int>(header->m_itemFlags.size()) &&
           header->m_itemFlags[static_cast<std::size_t>(subHeader)];
}

void CNVerticalHeaderCtrl::SetSelection(int row, bool selected)
{
    int group = -1;
    int subHeader = -1;
    GetGroupHeaderIndices(row, group, subHeader);
    CNHeader* header = Group(group);
    if (header == nullptr)
        return;
    if (subHeader < 0) {
        // Deselecting a header row clears the focus of whichever group holds it, not just this
        // one.
        SetHeaderFocus(selected ? group : -1);
        return;
    }
    if (subHeader < static_cast<int>(header->m_itemFlags.size()))
        header->m_itemFlags[static_cast<std::size_t>(subHeader)] = selected;
}

void CNVerticalHeaderCtrl::SetSelection(int row)
{
    int group = -1;
    int subHeader = -1;
    GetGroupHeaderIndices(row, group, subHeader);
    if (Group(group) == nullptr)
        return;
    if (subHeader < 0)
        SetHeaderFocus(group);
    else
        SetSelection(row, !IsSelected(row));
}

void CNVerticalHeaderCtrl::DeSelectAll()
{
    for (CNHeader& header : m_headers)
        std::fill(header.m_itemFlags.begin(), header.m_itemFlags.end(), false);
}

void CNVerticalHeaderCtrl::SelectItem(int row)
{
    // Must come first: SetSelection(row) toggles, so a row still selected would be switched off.
    DeSelectAll();
    SetSelection(row);
    SelChanged();
}

void CNVerticalHeaderCtrl::OnControlClick(int row)
{
    SetSelection(row);
    SelChanged();
}

void CNVerticalHeaderCtrl::OnShiftClick(int row)
{
    wxArrayInt selected;
    // Read before DeSelectAll empties the selection. With anchor 5 and a click on row 2, rows 2 to
    // 5 are selected; without a selection or an anchor, only the clicked row.
    const bool rangeFromAnchor = GetSelections(selected) > 0 && m_anchor != -1;
    const int first = rangeFromAnchor ? std::min(m_anchor, row) : row;
    const int last = rangeFromAnchor ? std::max(m_anchor, row) : row;
    DeSelectAll();
    for (int r = first; r <= last; ++r)
        SetSelection(r);
    SelChanged();
    // Set after the notification, so a parent handler reading m_anchor still finds the previous
    // row.
    m_anchor = row;
}

void CNVerticalHeaderCtrl::SelChanged()
{
    Refresh();
    wxCommandEvent changed(wxEVT_LISTBOX, 0);
    changed.SetEventObject(this);
    SendToParent(*this, changed);
}

int CNVerticalHeaderCtrl::GetHeaderFocus() const
{
    const auto found = std::find_if(m_headers.begin(), m_headers.end(),
                                    [](const CNHeader& h) { return h.m_focus; });
    return found == m_headers.end() ? -1 : static_cast<int>(found - m_headers.begin());
}

void CNVerticalHeaderCtrl::SetHeaderFocus(int group)
{
    if (!HasStyle(StyleSelectable))
        return;
    // One pass sets and clears, so at most one group has the focus; -1 matches none and clears it.
    for (std::size_t g = 0; g < m_headers.size(); ++g)
        m_headers[g].m_focus = static_cast<int>(g) == group;
    Refresh();
}

bool CNVerticalHeaderCtrl::IsFocus(int row) const
{
    int group = -1;
    int subHeader = -1;
    GetGroupHeaderIndices(row, group, subHeader);
    const CNHeader* header = Group(group);
    return header != nullptr && header->m_focus;
}

// --- Mouse ---

void CNVerticalHeaderCtrl::OnLButtonDown(wxMouseEvent& event)
{
    if (!HasStyle(StyleSelectable)) {
        // The event is passed on unchanged, so its coordinates are still relative to this control.
        SendToParent(*this, event);
        return;
    }
    SetFocus();
    int row = GetSelIndex(event.GetY());
    int group = -1;
    int subHeader = -1;
    GetGroupHeaderIndices(row, group, subHeader);
    if (subHeader < 0) {
        SetHeaderFocus(group);
        return;
    }
    if (event.ShiftDown()) {
        OnShiftClick(row);
    } else if (event.ControlDown()) {
        OnControlClick(row);
    } else {
        // A click on a selected row clears the selection; any other selects that row alone.
        if (IsSelected(row))
            row = -1;
        DeSelectAll();
        if (row != -1)
            SetSelection(row);
        SelChanged();
    }
    // After a click that cleared the selection this is -1, and the next arrow key starts from the
    // focused header.
    m_anchor = row;
}

// --- Keys ---

void CNVerticalHeaderCtrl::EnsureVisible(int row)
{
    const int top = GetTopIndex();
    const int page = GetCountPerPage() - 1;
    if (row >= top && row < top + page)
        return;
    // With top row 10 and six rows per page, row 16 gives top 11, which makes it the last row of
    // the page.
    const int newTop = row < top ? row : row - page;
    wxScrollWinEvent scroll(wxEVT_SCROLLWIN_THUMBTRACK, std::max(newTop, 0), wxVERTICAL);
    scroll.SetEventObject(this);
    GetEventHandler()->ProcessEvent(scroll);
}

void CNVerticalHeaderCtrl::OnKeyUpDown(int step, bool shift)
{
    int anchor = m_anchor;
    // Without an anchor the step starts at the header row of the focused group.
    if (anchor < 0) {
        const int group = GetHeaderFocus();
        if (group < 0)
            return;
        anchor = FindGroupEntry(group);
    }
    const int target = anchor + step;
    if (target < 0 || target >= GetCount())
        return;
    if (!shift) {
        DeSelectAll();
        SetSelection(target);
    } else if (IsSelected(target)) {
        // With rows 4 and 5 selected and the anchor on 5, shift and Up deselects 5 and moves the
        // anchor to 4.
        SetSelection(anchor, false); // stepping back over the range shrinks it
    } else {
        SetSelection(target);
    }
    m_anchor = target;
    EnsureVisible(target);
    SelChanged();
}

void CNVerticalHeaderCtrl::JumpTo(int row, bool shift)
{
    if (shift)
        OnShiftClick(row);
    else
        SelectItem(row);
    EnsureVisible(row);
    // Set last, because OnShiftClick needs the old anchor for its range.
    m_anchor = row;
}

int CNVerticalHeaderCtrl::PageUpTarget() const
{
    const int top = GetTopIndex();
    // The first press goes to the top row shown; once that is selected or focused, the next goes a
    // page further, from top 12 with five rows per page to row 7.
    if (!IsSelected(top) && !IsFocus(top))
        return top;
    const int target = std::max(top - GetCountPerPage(), 0);
    return target == m_anchor ? -1 : target;
}

int CNVerticalHeaderCtrl::PageDownTarget() const
{
    const int last = GetCount() - 1;
    const int page = GetCountPerPage();
    const int target = std::min(GetTopIndex() + page - 1, last);
    if (!IsSelected(target) && !IsFocus(target))
        return target;
    // From target 14 with five rows per page this gives 18, so one row overlaps; -1 means the
    // anchor is already there.
    const int further = std::min(target + page - 1, last);
    return further == m_anchor ? -1 : further;
}

void CNVerticalHeaderCtrl::OnChar(wxKeyEvent& event)
{
    if (!HasStyle(StyleSelectable)) {
        event.Skip();
        return;
    }
    const bool shift = event.ShiftDown();
    // Without rows, End would jump to row -1. OnKeyUpDown checks its own range.
    const bool hasRows = GetCount() > 0;
    switch (event.GetKeyCode()) {
    case WXK_UP:
        OnKeyUpDown(-1, shift);
        return;
    case WXK_DOWN:
        OnKeyUpDown(+1, shift);
        return;
    case WXK_HOME:
        if (hasRows)
            JumpTo(0, shift);
        return;
    case WXK_END:
        if (hasRows)
            JumpTo(GetCount() - 1, shift);
        return;
    case WXK_PAGEUP:
    case WXK_PAGEDOWN: {
        const int target = event.GetKeyCode() == WXK_PAGEUP ? PageUpTarget() : PageDownTarget();
        if (hasRows && target >= 0)
            JumpTo(target, shift);
        return;
    }
    case SpaceBar:
        if (GetHeaderFocus() >= 0)
            ToggleHeader(GetHeaderFocus());
        return;
    default:
        // Only unhandled keys are skipped, so the scrolled window does not also scroll on the
        // handled ones.
        event.Skip();
    }
}

// --- Focus ---

void CNVerticalHeaderCtrl::OnSetFocus(wxFocusEvent& event)
{
    event.Skip();
    if (!HasStyle(StyleSelectable))
        return;
    const int group = GetHeaderFocus();
    // Keeps a group that is already focused, else takes the first; without groups nothing matches.
    SetHeaderFocus(group >= 0 ? group : 0);
}

void CNVerticalHeaderCtrl::OnKillFocus(wxFocusEvent& event)
{
    event.Skip();
    if (HasStyle(StyleSelectable))
        SetHeaderFocus(-1);
}
