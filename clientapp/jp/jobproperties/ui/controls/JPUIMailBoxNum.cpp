/*
 * Shows mailbox numbers as rows of a report list and converts between the selected rows and the
 * option's text through MailboxNumbers. A number's row position is the number itself, so the two
 * are used interchangeably. CreateUI builds the rows once, SetUISelection replaces the whole
 * selection, and OnSelectItem keeps the unknown entry and the numbers from staying selected
 * together.
 */
#include "JPUIMailBoxNum.h"

#include "MailboxNumbers.h"

#include "JPUIControlType.h"

#include "QnUnknownSetting.h"

#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>

namespace {

constexpr int ListWidthChars = 12;
constexpr int ListHeightChars = 10;

} // namespace

JPUIMailBoxNum::JPUIMailBoxNum(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                               int style)
    : JPUIBaseControl(session, parent, key, style)
{
    CreateUI();
    // Bound after CreateUI, so OnSelectItem does not run for the entry 0 selected there.
    Bind(wxEVT_LIST_ITEM_SELECTED, &JPUIMailBoxNum::OnSelectItem, this);
}

wxSize JPUIMailBoxNum::ListSize() const
{
    auto* self = const_cast<JPUIMailBoxNum*>(this);
    int width = ListWidthChars * GetUICharWidth(self);
    if (IsUnknownSettingAllowed()) {
        const wxString padded = "  " + wxString(GetUnknownSettingName()) + "  ";
        // The wider need wins: at 7 pixels a character the numbers ask for 12 * 7 = 84, so an
        // unknown name 150 pixels wide makes it 150. The scroll bar's width is added to either.
        width = std::max(width, GetStringSize(padded, self).x);
    }
    width += wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, self);
    return {width, ListHeightChars * GetUICharHeight(self) + 10};
}

void JPUIMailBoxNum::CreateUI()
{
    auto* list =
        new wxListCtrl(this, m_nUIId, wxDefaultPosition, ListSize(), wxLC_REPORT | wxLC_NO_HEADER);
    list->InsertColumn(0, wxEmptyString, wxLIST_FORMAT_LEFT);
    for (long number = 0; number < MailboxNumbers::NumberCount; ++number)
        list->InsertItem(number, wxString::Format("%ld", number));
    if (IsUnknownSettingAllowed())
        list->InsertItem(MailboxNumbers::UnknownPosition, wxString(GetUnknownSettingName()));
    list->SetToolTip(wxString(GetRangeTip(0, MailboxNumbers::NumberCount - 1)));
    AddControl(list, 2);
    const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    list->SetColumnWidth(0, list->GetClientSize().x - scrollBar);
    GetSizer()->Fit(this);
    Select(0, true);
}

wxListCtrl* JPUIMailBoxNum::GetList() const
{
    return static_cast<wxListCtrl*>(GetUIHandle());
}

bool JPUIMailBoxNum::HasUnknownEntry() const
{
    // Counts the rows instead of asking IsUnknownSettingAllowed, so the answer matches what
    // CreateUI built.
    return GetList()->GetItemCount() > MailboxNumbers::NumberCount;
}

void JPUIMailBoxNum::Select(long position, bool select)
{
    // The mask confines the change to the selected state, so the row's focus is left alone.
    GetList()->SetItemState(position, select ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
}

std::vector<long> JPUIMailBoxNum::GetSelections() const
{
    std::vector<long> positions;
    const wxListCtrl* list = GetList();
    for (long item = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
         item = list->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        positions.push_back(item);
    return positions;
}

void JPUIMailBoxNum::UnselectAll()
{
    // GetSelections returns a finished copy, so clearing rows inside the loop does not disturb the
    // search.
    for (long position : GetSelections())
        Select(position, false);
}

void JPUIMailBoxNum::SetUISelection(const wxString& text)
{
    UnselectAll();
    long shown = -1;
    const CStdStr<wchar_t> wide = text.ToStdWstring();
    if (IsUnknownSetting(wide) || wide == GetUnknownSettingName()) {
        if (HasUnknownEntry()) {
            shown = MailboxNumbers::UnknownPosition;
            Select(shown, true);
        }
    } else {
        // A text naming 3 and the range 5 to 7 selects positions 3, 5, 6 and 7.
        const MailboxNumbers::Selection selection = MailboxNumbers::FromText(wide);
        for (long position : selection.positions)
            Select(position, true);
        shown = selection.shown;
    }
    // Still -1 when the text named no entry, or named the unknown setting in a list without that
    // row.
    if (shown == -1) {
        shown = 0;
        Select(shown, true);
    }
    GetList()->EnsureVisible(shown);
}

void JPUIMailBoxNum::GetUISelection(wxString& text) const
{
    text = wxString(MailboxNumbers::ToText(GetSelections()));
}

int JPUIMailBoxNum::GetUIType() const
{
    return JPUIControlType::MailBoxNum;
}

bool JPUIMailBoxNum::DisplayStringToOptionKey(const CStdStr<wchar_t>& text,
                                              CStdStr<wchar_t>& key) const
{
    // Only this direction swaps the name for the marker. The opposite one can pass the marker on,
    // because SetUISelection accepts both forms.
    key = text == GetUnknownSettingName() ? GetUnknownSetting() : text;
    return true;
}

bool JPUIMailBoxNum::OptionKeyToDisplayString(const CStdStr<wchar_t>& key,
                                              CStdStr<wchar_t>& text) const
{
    text = key;
    return true;
}

void JPUIMailBoxNum::OnSelectItem(wxListEvent& event)
{
    event.Skip();
    const long selected = event.GetIndex();
    // The selections made here are no choice of the user's: the event that caused them carries
    // the final selection to the container.
    const bool wasUpdating = m_bUpdating;
    m_bUpdating = true;
    if (selected != MailboxNumbers::UnknownPosition && HasUnknownEntry()) {
        Select(MailboxNumbers::UnknownPosition, false);
    } else if (selected == MailboxNumbers::UnknownPosition && GetSelections().size() > 1) {
        // With 4 and 9 selected, choosing the unknown entry makes three selections, so all are
        // cleared and that entry is selected again. An event raised by this finds a single
        // selection and changes nothing.
        UnselectAll();
        Select(MailboxNumbers::UnknownPosition, true);
    }
    // The earlier value is restored instead of false, because the Select above can bring this
    // handler up again, and the inner run must not end the outer one's guard.
    m_bUpdating = wasUpdating;
}
