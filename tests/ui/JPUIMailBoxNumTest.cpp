// The mailbox-number list: choices with the mouse reaching the model as range text, texts of
// the model selecting numbers, the unknown entry excluding the numbers, and the list's size.
#include "RangeControls.h"

#include "JPUIMailBoxNum.h"
#include "UserInput.h"

#include <wx/listctrl.h>
#include <wx/settings.h>

namespace {

// Clicks entries in a multiple-selection list and compares the selected positions with the text in
// the model, then goes the other way and sets the text to see what becomes selected. Positions 0
// to 99 are the mailbox numbers themselves; a session of scope 4 has one more entry, at 100, for
// the unknown setting. In the model's text neighbouring numbers are joined into ranges and the
// parts are separated by commas.
const wchar_t* const MailboxKey = L"*QnMailboxNum";

class MailBoxNumControl : public RangeControlTest
{
protected:
    // A click on the entry (scrolled into view first), with the modifiers held.
    static void ClickEntry(JPUIMailBoxNum* control, long position, int modifiers = wxMOD_NONE)
    {
        wxListCtrl* list = control->GetList();
        list->EnsureVisible(position);
        // The scrolling has to take effect before the rectangle is read, or the click would land
        // on another row.
        PumpEvents();
        wxRect item;
        ASSERT_TRUE(list->GetItemRect(position, item));
        // A point inside the row, turned into screen coordinates because the simulated mouse works
        // in those.
        const wxPoint inside(item.x + 10, item.y + item.height / 2);
        ClickAtHolding(list->ClientToScreen(inside), modifiers);
    }
    // A second click on one entry right after the first would be a double click.
    static void PauseForDoubleClick()
    {
        // The extra 100 milliseconds put the next click clearly past the system's limit.
        wxMilliSleep(wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC) + 100);
    }
};

} // namespace

TEST_F(MailBoxNumControl, ChoicesWithTheMouseReachTheModelAsRanges)
{
    Open();
    auto* control = Add<JPUIMailBoxNum>(MailboxKey, 1281);
    ASSERT_EQ(control->GetList()->GetItemCount(), 100);
    EXPECT_EQ(control->GetSelections(), std::vector<long>{0}) << "entry 0 at first";

    control->GetList()->SetFocus();
    PumpEvents();
    // A click without a modifier replaces the selection, so entry 0 drops out. The clicks with
    // Control that follow add to it.
    ClickEntry(control, 1);
    for (long position : {2, 3, 5, 7, 8})
        ClickEntry(control, position, wxMOD_CONTROL);
    EXPECT_EQ(control->GetSelections(), (std::vector<long>{1, 2, 3, 5, 7, 8}));
    // Two neighbours are already written as a range: 7 and 8 become 7-8, while 5 stands alone.
    EXPECT_EQ(Current(MailboxKey), L"1-3,5,7-8");

    ClickEntry(control, 4);
    EXPECT_EQ(Current(MailboxKey), L"4");
    PauseForDoubleClick();
    // Control takes the only selected entry away. The model then holds an empty text and not
    // mailbox 0.
    ClickEntry(control, 4, wxMOD_CONTROL);
    EXPECT_TRUE(control->GetSelections().empty());
    EXPECT_EQ(Current(MailboxKey), L"");
}

TEST_F(MailBoxNumControl, TheModelsTextSelectsItsNumbersOrMailboxZero)
{
    Open(1, 4);
    auto* control = Add<JPUIMailBoxNum>(MailboxKey, 1281);
    struct Case
    {
        CStdStr<wchar_t> text;
        std::vector<long> selected;
        long shown;
    };
    // One bad part spoils the whole text and selects mailbox 0: a reversed or open range, letters,
    // a number above 99 or a leading space. A space after a comma is accepted, so "1, 3-5" gives
    // four numbers.
    const Case cases[] = {
        {L"1-3,5", {1, 2, 3, 5}, 3},
        {L"90-92", {90, 91, 92}, 92},
        {L"5-3", {0}, 0},
        {L"3-", {0}, 0},
        {L"a-c", {0}, 0},
        {L"150", {0}, 0},
        {L"1, 3-5", {1, 3, 4, 5}, 1},
        {L" 7", {0}, 0},
        {GetUnknownSetting(), {100}, 100},
        {L"Preserve Document Setting", {100}, 100},
    };
    wxListCtrl* list = control->GetList();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(static_cast<const std::wstring&>(c.text)));
        Set(MailboxKey, c.text);
        control->UpdateUIFromControl();
        PumpEvents();
        EXPECT_EQ(control->GetSelections(), c.selected);
        const long top = list->GetTopItem();
        // The entry has to be within the visible rows. With 10 rows to a page, entry 92 is in view
        // when the top row is 83 to 92.
        EXPECT_TRUE(c.shown >= top && c.shown < top + list->GetCountPerPage())
            << c.shown << " not within the rows from " << top;
    }

    // Without the unknown entry the unknown setting selects mailbox 0.
    Open(1, 1);
    // The pointer is set anew because the earlier control belongs to the session before.
    control = Add<JPUIMailBoxNum>(MailboxKey, 1281);
    Set(MailboxKey, GetUnknownSetting());
    control->UpdateUIFromControl();
    EXPECT_EQ(control->GetSelections(), std::vector<long>{0});
}

TEST_F(MailBoxNumControl, TheUnknownEntryExcludesTheNumbersBothWays)
{
    Open(1, 4);
    auto* control = Add<JPUIMailBoxNum>(MailboxKey, 1281);
    ASSERT_TRUE(control->HasUnknownEntry());
    EXPECT_EQ(control->GetList()->GetItemText(100), "Preserve Document Setting");

    ClickEntry(control, 5);
    ClickEntry(control, 6, wxMOD_CONTROL);
    // Control would normally add the entry to 5 and 6, but the unknown setting cannot stand beside
    // numbers, so they are dropped.
    ClickEntry(control, 100, wxMOD_CONTROL);
    EXPECT_EQ(control->GetSelections(), std::vector<long>{100});
    EXPECT_TRUE(IsUnknownSetting(Current(MailboxKey)));

    // The other direction: adding a number takes the unknown entry out.
    ClickEntry(control, 3, wxMOD_CONTROL);
    EXPECT_EQ(control->GetSelections(), std::vector<long>{3});
    EXPECT_EQ(Current(MailboxKey), L"3");
}

TEST_F(MailBoxNumControl, SizesTheListByCharactersAndTheUnknownName)
{
    for (JPUIScope scope : {1, 4}) {
        SCOPED_TRACE(scope);
        Open(1, scope);
        auto* control = Add<JPUIMailBoxNum>(MailboxKey, 1281);
        wxListCtrl* list = control->GetList();
        EXPECT_EQ(list->GetItemCount(), scope == 4 ? 101 : 100);
        const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, control);
        int width = 12 * UIBase::GetUICharWidth(control);
        // The name counts with its two spaces on either side, and the wider of it and twelve
        // characters decides.
        if (scope == 4) {
            const wxSize name = UIBase::GetStringSize("  Preserve Document Setting  ", control);
            width = std::max(width, name.x);
        }
        EXPECT_EQ(list->GetSize().x, width + scrollBar);
        // Ten character heights plus 10 pixels, so a height of 16 gives 170.
        EXPECT_EQ(list->GetSize().y, 10 * UIBase::GetUICharHeight(control) + 10);
        EXPECT_EQ(list->GetToolTipText(), "(0-99)");
    }
}
