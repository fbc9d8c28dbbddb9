// The list box's own list beside the toolkit's, its drop-down size and the mouse test.
#include "EventPump.h"
#include "GuiTest.h"
#include "UserInput.h"

#include "CNListBox.h"
#include "UIBase.h"

#include <wx/frame.h>
#include <wx/settings.h>

namespace {

class ListBoxes : public GuiTest
{
protected:
    // Only the box's own list is filled here. A test that needs rows in the toolkit's list has to
    // call SetStrings itself.
    CNListBox* MakeList(std::initializer_list<const char*> texts = {})
    {
        auto* list = new CNListBox(&Frame(), wxID_ANY, wxPoint(10, 10), wxSize(150, 120));
        for (const char* text : texts)
            list->AppendItem(text);
        return list;
    }
};

} // namespace

TEST_F(ListBoxes, SetStringsCopiesTheOwnListIntoTheToolkitsAndSelectsOneItem)
{
    CNListBox* list = MakeList({"Letter", "A4", "Legal"});
    EXPECT_EQ(list->GetCount(), 0u) << "appending fills only the own list";
    list->SetStrings(1);
    ASSERT_EQ(list->GetCount(), 3u);
    // The qualified call reads the toolkit's list; plain GetString answers from the box's own list
    // and would prove nothing about the copy.
    EXPECT_EQ(list->wxListBox::GetString(2), "Legal");
    EXPECT_EQ(list->GetSelection(), 1);

    // The three texts are added a second time behind the first three, so index 3 is Letter again.
    list->SetStrings(-1);
    EXPECT_EQ(list->GetCount(), 6u) << "the toolkit's list is not emptied first";
    EXPECT_EQ(list->wxListBox::GetString(3), "Letter");
}

TEST_F(ListBoxes, InitReplacesTheOwnListAndSelectsNothingForMinusOne)
{
    CNListBox* list = MakeList({"old"});
    // Each entry gives the enabled state, the text and the colour. Nothing of the earlier list may
    // remain, which the search for its old text checks.
    list->Init({{true, "One", wxNullColour}, {false, "Two", *wxRED}}, -1);
    EXPECT_EQ(list->GetString(0), "One");
    EXPECT_EQ(list->GetString(1), "Two");
    EXPECT_EQ(list->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(list->FindString("old"), wxNOT_FOUND);
}

TEST_F(ListBoxes, ReadsItsOwnListWithEmptyAnswersOutsideIt)
{
    CNListBox* list = MakeList({"Letter", "A4", "A4"});
    struct Case
    {
        int index;
        const char* text;
    };
    for (const Case& c : {Case{-1, ""}, Case{0, "Letter"}, Case{2, "A4"}, Case{3, ""}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(list->GetString(c.index), c.text);
    }
    EXPECT_EQ(list->FindString("A4"), 1) << "the first of equals";
    EXPECT_EQ(list->FindString("a4"), wxNOT_FOUND) << "case-sensitive";
    EXPECT_EQ(list->FindString("Tabloid"), wxNOT_FOUND);
}

TEST_F(ListBoxes, EnableItemChangesNothingOutsideTheList)
{
    CNListBox* list = MakeList({"Letter", "A4"});
    list->EnableItem(1, false);
    // -1 and 2 lie just outside the two ends of a two-item list; the size check below shows that
    // no entry was added for them.
    list->EnableItem(-1, false);
    list->EnableItem(2, false);
    ASSERT_EQ(list->m_items.size(), 2u);
    EXPECT_TRUE(list->m_items[0].m_bEnabled);
    EXPECT_FALSE(list->m_items[1].m_bEnabled);
}

TEST_F(ListBoxes, ADroppedDownListIsAsWideAsItsWidestTextAndAsTallAsItsLines)
{
    // The width of a scroll bar depends on the theme, so it is asked for and not written as a
    // number.
    const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, &Frame());
    {
        SCOPED_TRACE("empty, no least width: 60 + 10 and the scroll bar");
        CNListBox* list = MakeList();
        wxPoint position(100, 100);
        // The size goes in as the least size and comes back as the result: without items the
        // height of 4 stands and 6 is added. The position is moved in the same call.
        wxSize size(0, 4);
        list->GetBestSize(position, size, 20);
        EXPECT_EQ(size, wxSize(70 + scrollBar, 4 + 6));
        EXPECT_EQ(position, wxPoint(100, 120)) << "below a field 20 high";
    }
    {
        SCOPED_TRACE("three lines");
        CNListBox* list = MakeList({"Letter", "Tabloid and Ledger", "A4"});
        list->SetStrings(-1);
        const int widest = UIBase::GetStringSize("Tabloid and Ledger", list).GetWidth();
        const int line = list->GetItemHeight();
        wxPoint position(100, 100);
        wxSize size(20, 0);
        list->GetBestSize(position, size, 20);
        EXPECT_EQ(size, wxSize(widest + 10 + 10 + scrollBar, 3 * line + 6));
    }
}

TEST_F(ListBoxes, RowHeightIsTheToolkitsSoADroppedDownListShowsEveryRowWhole)
{
    CNListBox* list = MakeList({"Letter", "A4", "Tabloid & Ledger", "Legal"});
    list->SetStrings(-1);
    PumpEvents();
    // Walks down pixel by pixel until the hit test reports item 1. As the rows start at 0, that y
    // is the height of one row. The limit of 100 ends the search when no second row turns up.
    int secondRowTop = 0;
    while (secondRowTop < 100 && list->HitTest(wxPoint(5, secondRowTop)) != 1)
        ++secondRowTop;
    ASSERT_LT(secondRowTop, 100) << "no second row";
    EXPECT_EQ(list->GetItemHeight(), secondRowTop) << "the height of a toolkit row";

    wxPoint position(100, 100);
    wxSize size(0, 0);
    list->GetBestSize(position, size, 20);
    list->SetSize(size);
    PumpEvents();
    // In the size just computed all four rows must fit without scrolling, so the first one stays
    // on top.
    EXPECT_EQ(list->GetTopItem(), 0);
    EXPECT_GE(list->GetCountPerPage(), 4);
}

TEST_F(ListBoxes, TellsWhetherTheMouseIsInsideAWindow)
{
    CNListBox* list = MakeList({"Letter"});
    PumpEvents();
    // The points are screen coordinates, first 5 pixels inside the top left corner, then 20 beyond
    // the bottom right one.
    MoveMouseTo(list->GetScreenRect().GetPosition() + wxPoint(5, 5));
    EXPECT_TRUE(CNListBox::IsMouseInside(list));
    MoveMouseTo(list->GetScreenRect().GetBottomRight() + wxPoint(20, 20));
    EXPECT_FALSE(CNListBox::IsMouseInside(list));
}
