// The settings summary: groups opening and closing in the list, their open state and the group
// column's dragged width in the UI configuration, the group column fitting its lines, one
// update reaching every group of an option, edit arrows only where editing is allowed, and the
// host's one-column summary made, refreshed and freed through the exported summary functions.
#include "EventPump.h"
#include "GuiTest.h"
#include "ModuleUISession.h"
#include "Screenshot.h"
#include "UserInput.h"

#include "CNBitmapButton.h"
#include "CNVerticalHeaderCtrl.h"
#include "HostList.h"
#include "JPCtrlData.h"
#include "JPSummaryListCtrl.h"
#include "JPSummaryUI.h"
#include "JPSummaryUIFactory.h"
#include "JPUIConfig.h"
#include "JPUIConfigFactory.h"
#include "SummaryGeometry.h"
#include "UIFloater.h"
#include "propdeck.h"

#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// The grey that counts as a drawn edit mark. CountOf compares colours exactly, so a mark painted
// in a slightly different shade counts as no mark at all.
const wxColour MarkGrey(170, 170, 170);

// What Make needs for one group: its key and caption, its option rows as key and caption pairs,
// and whether it starts open.
struct GroupRows
{
    KeyValue group;
    std::vector<KeyValue> rows;
    bool open;
};

// Numbers the rows from 0 and puts a star before each key but not before the caption, so
// Rows(L"Media", 10) runs from *Media0 with "Media 0" to *Media9 with "Media 9".
std::vector<KeyValue> Rows(const std::wstring& prefix, int count)
{
    std::vector<KeyValue> rows;
    for (int i = 0; i < count; ++i)
        rows.emplace_back(L"*" + prefix + std::to_wstring(i), prefix + L" " + std::to_wstring(i));
    return rows;
}

// The text of a job's cell.
std::wstring Cell(int column, const std::wstring& key)
{
    // Drops the star, so Cell(1, L"*Colour0") is "Job1 Colour0". The key must hold at least one
    // character, because substr(1) throws on an empty string.
    return L"Job" + std::to_wstring(column) + L" " + key.substr(1);
}

// Media (open, 10 rows), Finishing (closed, 8 rows), Colour (open, 3 rows), in a 500 x 300
// summary.
std::vector<GroupRows> ThreeGroups()
{
    // The list rows that follow from this are used as plain numbers in the tests: Media's header
    // is row 0 and its options 1 to 10, Finishing's header 11, Colour's header 12 and its options
    // 13 to 15, 16 items in all. Changing a count or an open flag here shifts those numbers.
    return {{KeyValue(L"FPMedia", L"Media"), Rows(L"Media", 10), true},
            {KeyValue(L"FPFinishing", L"Finishing"), Rows(L"Finish", 8), false},
            {KeyValue(L"FPColor", L"Colour"), Rows(L"Colour", 3), true}};
}

int CountOf(const wxImage& image, const wxColour& colour)
{
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) == colour)
                ++count;
        }
    }
    return count;
}

class SummaryUI : public GuiTest
{
protected:
    // Every row has arrow type 3 and may be edited; a column per title.
    JPSummaryUI* Make(const std::vector<GroupRows>& groups, const std::vector<wxString>& titles,
                      long session = -1, int groupWidth = 0)
    {
        // The frame is the parent and deletes the summary with its other children, which is why
        // the tests hold it by plain pointer or reference.
        auto* summary = new JPSummaryUI(session, &Frame(), /*showColumnHeader=*/true, -1);
        summary->SetSize(wxSize(500, 300));
        // The two vectors run parallel to the group's rows and must have one entry for each of
        // them.
        for (const GroupRows& group : groups)
            summary->AddGroup(group.group, group.rows, std::vector<bool>(group.rows.size(), false),
                              std::vector<int>(group.rows.size(), 3), group.open);
        // Has to come before the column width is set below, since that is worked out from the
        // resulting group width. A width of 0 asks for a fit to the widest line.
        summary->SetGroupWidth(groupWidth);
        for (std::size_t c = 0; c < titles.size(); ++c) {
            summary->AddSettingHeader(titles[c].ToStdWstring());
            for (std::size_t g = 0; g < groups.size(); ++g) {
                // Built in row order, because the summary matches texts to the group's rows by
                // position and not by key.
                std::vector<CStdStr<wchar_t>> texts;
                for (const KeyValue& row : groups[g].rows)
                    texts.push_back(Cell(static_cast<int>(c), row.key));
                const int group = static_cast<int>(g);
                const int column = static_cast<int>(c);
                summary->AddGroupSettings(group, column, texts,
                                          std::vector<bool>(texts.size(), false));
                summary->SetGroupAllowEdit(group, column, std::vector<bool>(texts.size(), true));
            }
        }
        // Gives the setting column what the 500 pixels leave beside the group column, less 20. A
        // group width of 120 leaves 500 - 120 - 20 = 360.
        summary->SetColumnWidth(500 - summary->GetGroupWidth() - 20);
        summary->InitUIs();
        summary->Resize();
        // Lets layout and painting finish, so that tests can measure rows, click and capture the
        // screen straight after Make.
        PumpEvents();
        return summary;
    }

    static wxString Text(JPSummaryUI& summary, long row, int column)
    {
        return summary.GetListCtrl()->GetColumnItemText(row, column);
    }

    // Header rows are white and option rows are not, which lets a test tell from the list alone
    // what kind of row stands at an index.
    static bool IsWhite(JPSummaryUI& summary, long row)
    {
        return summary.GetListCtrl()->GetItemBackgroundColour(row) == *wxWHITE;
    }

    static void ClickArrowOf(JPSummaryUI& summary, int group)
    {
        // The index into m_headers is the group's index, not a list row. The click lands on the
        // screen position of the button, so the group's header must be scrolled into view first.
        ClickOn(*summary.GetHeaderCtrl()->m_headers[static_cast<std::size_t>(group)].m_button);
        PumpEvents();
    }

    // Where the edit mark of a cell lies on the screen.
    static wxRect MarkArea(JPSummaryUI& summary, long row, int column)
    {
        // Adds the column widths up to and including the wanted one to find the cell's right edge,
        // then takes a 6 by 5 pixel area ending 4 pixels before it and starting 6 pixels below the
        // row's top. With two columns of 100, column 1 ends at 200 and the area covers x 190 to
        // 195. The sum starts at x 0, so the list must not be scrolled sideways.
        JPSummaryListCtrl& list = *summary.GetListCtrl();
        wxRect rect;
        list.GetItemRect(row, rect);
        int right = 0;
        for (int c = 0; c <= column; ++c)
            right += list.GetColumnWidth(c);
        const int edge = right - 4;
        return wxRect(list.ClientToScreen(wxPoint(edge - 6, rect.GetTop() + 6)), wxSize(6, 5));
    }

    JPUIConfigFactory m_stateFactory;
};

} // namespace

TEST_F(SummaryUI, OpeningAClosedGroupInsertsItsRowsInEveryColumnAndShowsThem)
{
    JPSummaryUI& summary = *Make(ThreeGroups(), {"Job A", "Job B"});
    JPSummaryListCtrl& list = *summary.GetListCtrl();
    EXPECT_TRUE(SaveScreenshot(summary, "summary-open-and-closed-groups"));

    // Media's header and rows, Finishing's header alone, Colour's header and rows.
    ASSERT_EQ(list.GetItemCount(), 1 + 10 + 1 + 1 + 3);
    EXPECT_TRUE(IsWhite(summary, 11));
    EXPECT_TRUE(IsWhite(summary, 12)) << "Colour's header follows Finishing's at once";
    EXPECT_EQ(Text(summary, 13, 1), Cell(1, L"*Colour0"));
    // Finishing's options will take rows 12 to 19 once it opens, right after its header at 11.
    const int lastFinishing = 11 + 8;
    // Top item plus items per page is the first row past the view. If row 19 were already in view,
    // the later check for scrolling would prove nothing, so the test stops here.
    ASSERT_GE(lastFinishing, list.GetTopItem() + list.GetCountPerPage()) << "not shown yet";

    ClickArrowOf(summary, 1);
    ASSERT_TRUE(summary.IsGroupOpen(1));
    // The eight new rows push Colour's header from 12 to 20 and its options to 21 to 23.
    ASSERT_EQ(list.GetItemCount(), 16 + 8);
    for (int i = 0; i < 8; ++i) {
        const long row = 12 + i;
        SCOPED_TRACE(row);
        EXPECT_FALSE(IsWhite(summary, row));
        for (int column = 0; column < 2; ++column)
            EXPECT_EQ(Text(summary, row, column), Cell(column, L"*Finish" + std::to_wstring(i)));
    }
    EXPECT_TRUE(IsWhite(summary, 20)) << "Colour's header below Finishing's rows";
    EXPECT_EQ(Text(summary, 21, 0), Cell(0, L"*Colour0"));
    // Being in view takes both bounds: row 19 must be neither above the top row nor past the last
    // one shown.
    EXPECT_GE(lastFinishing, list.GetTopItem());
    EXPECT_LT(lastFinishing, list.GetTopItem() + list.GetCountPerPage()) << "scrolled into view";
    EXPECT_TRUE(SaveScreenshot(summary, "summary-group-opened"));

    // Closing has to undo the insertion exactly, so Colour's header and texts are expected back at
    // rows 12 and 13.
    ClickArrowOf(summary, 1);
    EXPECT_FALSE(summary.IsGroupOpen(1));
    ASSERT_EQ(list.GetItemCount(), 16);
    EXPECT_TRUE(IsWhite(summary, 12));
    EXPECT_EQ(Text(summary, 13, 1), Cell(1, L"*Colour0"));
}

TEST_F(SummaryUI, ADoubleClickOnAHeaderRowTogglesItsGroup)
{
    JPSummaryUI& summary = *Make(ThreeGroups(), {"Job A"});
    JPSummaryListCtrl& list = *summary.GetListCtrl();
    wxRect header;
    ASSERT_TRUE(list.GetItemRect(11, header));
    wxUIActionSimulator input;
    // Aims at Finishing's header row, 40 pixels in from its left edge and halfway down.
    input.MouseMove(
        list.ClientToScreen(header.GetPosition() + wxPoint(40, header.GetHeight() / 2)));
    // The pointer move is handled first, so that the double click arrives at the new position.
    PumpEvents();
    input.MouseDblClick();
    ASSERT_TRUE(PumpUntil([&] { return summary.IsGroupOpen(1); }));
    EXPECT_EQ(list.GetItemCount(), 16 + 8);
    EXPECT_EQ(Text(summary, 12, 0), Cell(0, L"*Finish0"));
}

TEST_F(SummaryUI, KeepsTheOpenStateUnderTheGroupKeyButNotForAnEmptyKey)
{
    // The summary and the configuration share this session's id. That is how a click on an arrow
    // can be read back from the configuration below.
    ModuleUISession session({UIFixture("job-window.ppd")});
    JPUIConfig& config = *GetJPUIConfig(session.Id());
    // As the details panel does, the groups' states are read before the summary is built.
    ASSERT_TRUE(config.GetSummaryHeaderStatus(L"FPMedia"));
    // Both keys start out as open. A later false for Media can therefore come only from the click,
    // and a later true for the empty key shows that its closing was not stored.
    ASSERT_TRUE(config.GetSummaryHeaderStatus(L""));
    std::vector<GroupRows> groups = ThreeGroups();
    groups[2].group.key.clear();
    JPSummaryUI& summary = *Make(groups, {"Job A"}, session.Id());

    // Both groups close on the screen whatever their key is; the difference lies only in what the
    // configuration keeps.
    ClickArrowOf(summary, 0);
    ClickArrowOf(summary, 2);
    ASSERT_FALSE(summary.IsGroupOpen(0));
    ASSERT_FALSE(summary.IsGroupOpen(2));
    EXPECT_FALSE(config.GetSummaryHeaderStatus(L"FPMedia"));
    EXPECT_TRUE(config.GetSummaryHeaderStatus(L"")) << "an empty key is not remembered";

    // Opening again must overwrite the stored closed state, so the state is written in both
    // directions.
    ClickArrowOf(summary, 0);
    EXPECT_TRUE(config.GetSummaryHeaderStatus(L"FPMedia"));
}

TEST_F(SummaryUI, DraggingTheGroupColumnToTwoHundredKeepsItsWidthAndMovesTheList)
{
    ModuleUISession session({UIFixture("job-window.ppd")});
    JPUIConfig& config = *GetJPUIConfig(session.Id());
    JPSummaryUI& summary = *Make(ThreeGroups(), {"Job A"}, session.Id(), 120);
    JPSummaryListCtrl& list = *summary.GetListCtrl();
    // The group column starts at x 2, so a width of 120 puts the list at 122.
    ASSERT_EQ(list.GetPosition().x, 122);

    const int y = list.GetSize().GetHeight() / 2;
    wxUIActionSimulator input;
    // The drag starts on the list's own left edge, which is the border to the group column.
    input.MouseMove(list.ClientToScreen(wxPoint(0, y)));
    PumpEvents();
    input.MouseDown();
    PumpEvents();
    // The target is given in the summary's coordinates: the list's left edge should end at x 200,
    // which leaves 200 - 2 = 198 for the group column.
    input.MouseMove(summary.ClientToScreen(wxPoint(200, y)));
    PumpEvents();
    input.MouseUp();
    // Waits for any change and not for 198, so that a wrong width is reported by the checks below
    // with its value.
    ASSERT_TRUE(PumpUntil([&] { return summary.GetGroupWidth() != 120; }));

    EXPECT_EQ(summary.GetGroupWidth(), 198);
    EXPECT_EQ(config.m_nSummaryHeaderWidth, 198);
    EXPECT_EQ(list.GetPosition().x, 200);
    EXPECT_EQ(summary.GetHeaderCtrl()->GetRect(), wxRect(2, 0, 198, summary.GetSize().y));
    // One more round of events lets a pending removal of the drag line finish before the children
    // are searched for it.
    PumpEvents();
    for (wxWindow* child : summary.GetChildren())
        EXPECT_EQ(dynamic_cast<UIFloater*>(child), nullptr) << "the drag line is gone";
}

TEST_F(SummaryUI, AGroupWidthOfZeroFitsTheWidestLine)
{
    JPSummaryUI& summary = *Make(ThreeGroups(), {"Job A"}, -1, 0);
    const int widest = summary.GetHeaderCtrl()->GetTotalWidth();
    // A widest line of 0 would let the sums below hold without any text having been measured.
    ASSERT_GT(widest, 0);
    EXPECT_EQ(summary.GetGroupWidth(), widest + SummaryGeometry::TextGapPx);
    EXPECT_EQ(summary.GetHeaderCtrl()->GetSize().GetWidth(), widest + SummaryGeometry::TextGapPx);
    EXPECT_EQ(summary.GetListCtrl()->GetPosition().x,
              widest + SummaryGeometry::TextGapPx + SummaryGeometry::HeaderXPx);
}

TEST_F(SummaryUI, OneUpdateReachesTheOptionInEveryGroupThatHasIt)
{
    std::vector<GroupRows> groups = ThreeGroups();
    // Places one key at a different position in each group: list row 3 in Media, row 11 + 6 = 17
    // in the opened Finishing, and index 1 in the closed Colour, which has no list row yet.
    groups[0].rows[2] = KeyValue(L"*Duplex", L"Duplex");
    groups[1].rows[5] = KeyValue(L"*Duplex", L"Duplex");
    groups[1].open = true;
    groups[2].rows[1] = KeyValue(L"*Duplex", L"Duplex");
    groups[2].open = false;
    JPSummaryUI& summary = *Make(groups, {"Job A", "Job B"});

    EXPECT_TRUE(summary.UpdateSetting(KeyValue(L"*Duplex", L"Long Edge"), 1, false));
    EXPECT_EQ(Text(summary, 3, 1), "Long Edge");
    EXPECT_EQ(Text(summary, 11 + 6, 1), "Long Edge");
    EXPECT_EQ(Text(summary, 3, 0), Cell(0, L"*Duplex")) << "the other column is left";
    CStdStr<wchar_t> closed;
    // Starts as true so that the false checked below must have been written by the call.
    bool locked = true;
    summary.GetItemSetting(2, 1, 1, closed, locked);
    EXPECT_EQ(closed, L"Long Edge") << "kept for the closed group";
    EXPECT_FALSE(locked);
    // With Finishing open, Colour's header is row 20. It has to be in view, or its arrow could not
    // be clicked.
    summary.GetListCtrl()->EnsureVisible(20);
    PumpEvents();
    ClickArrowOf(summary, 2);
    ASSERT_TRUE(summary.IsGroupOpen(2));
    EXPECT_EQ(Text(summary, 20 + 2, 1), "Long Edge") << "shown once the group opens";

    // No group holds this key, and the result says so. The true above came from an update that
    // found its option.
    EXPECT_FALSE(summary.UpdateSetting(KeyValue(L"*Staple", L"On"), 1, false));
}

TEST_F(SummaryUI, ACellThatMayNotBeEditedShowsNoArrow)
{
    JPSummaryUI& summary = *Make(ThreeGroups(), {"Job A", "Job B"});
    // The flags follow the group's rows, so the third one belongs to *Media2, which is list row 3
    // because the header takes row 0.
    summary.SetGroupAllowEdit(0, 0, {true, true, false, true, true, true, true, true, true, true});
    summary.DrawItemArrows();
    PumpEvents();
    // The arrow type stays 3 although editing is refused. Type and permission are kept apart, and
    // the mark needs both.
    ASSERT_EQ(summary.GetItemArrowType(3), 3);
    EXPECT_FALSE(summary.IsAllowedToEdit(3, 0));
    EXPECT_TRUE(summary.IsAllowedToEdit(3, 1));
    EXPECT_FALSE(summary.IsAllowedToEdit(0, 1)) << "a header row";
    EXPECT_EQ(summary.GetItemArrowType(0), 0);

    // The neighbouring cells serve as a control: finding grey in them shows that MarkArea looks at
    // the right place, so that a count of 0 here means a missing mark.
    EXPECT_EQ(CountOf(CaptureScreen(MarkArea(summary, 3, 0)), MarkGrey), 0);
    EXPECT_GT(CountOf(CaptureScreen(MarkArea(summary, 3, 1)), MarkGrey), 0);
    EXPECT_GT(CountOf(CaptureScreen(MarkArea(summary, 2, 0)), MarkGrey), 0);

    // Reaches the cell by its option key instead of by group and row, and must lead to the same
    // state as the flags set above.
    EXPECT_TRUE(summary.UpdateControlAllowed(L"*Media2", 0, true));
    summary.DrawItemArrows();
    PumpEvents();
    EXPECT_GT(CountOf(CaptureScreen(MarkArea(summary, 3, 0)), MarkGrey), 0);
}

TEST_F(SummaryUI, ReplacedRowsComeBackWhenTheirCellsAreSetAgain)
{
    JPSummaryUI& summary = *Make(ThreeGroups(), {"Job A", "Job B"});
    JPSummaryListCtrl& list = *summary.GetListCtrl();
    const std::vector<KeyValue> rows = {KeyValue(L"*Staple", L"Staple"),
                                        KeyValue(L"*Punch", L"Punch")};
    // Drops Media's ten rows and inserts none until texts arrive. Six items remain: Media's
    // header, Finishing's at 1, Colour's at 2 and its options at 3 to 5.
    summary.UpdateGroup(0, rows, {false, false}, {1, 2});
    EXPECT_EQ(list.GetItemCount(), 16 - 10) << "the old rows are gone";
    EXPECT_TRUE(IsWhite(summary, 1)) << "Finishing's header below Media's";
    EXPECT_FALSE(summary.IsAllowedToEdit(1, 0));

    // Column 0 goes first, because setting its texts brings the rows back into the list; column 1
    // then fills rows that exist.
    for (int column = 0; column < 2; ++column) {
        summary.SetGroupSettings(0, column, {Cell(column, L"*Staple"), Cell(column, L"*Punch")},
                                 {false, false});
        summary.SetGroupAllowEdit(0, column, {true, false});
    }
    // Two rows are back, so Finishing's header stands at 3, Colour's at 4 and Colour's first
    // option at 5.
    ASSERT_EQ(list.GetItemCount(), 16 - 10 + 2);
    for (int column = 0; column < 2; ++column) {
        EXPECT_EQ(Text(summary, 1, column), Cell(column, L"*Staple"));
        EXPECT_EQ(Text(summary, 2, column), Cell(column, L"*Punch"));
    }
    EXPECT_TRUE(IsWhite(summary, 3));
    EXPECT_EQ(Text(summary, 5, 1), Cell(1, L"*Colour0")) << "later groups stay in line";
    EXPECT_EQ(summary.GetItemArrowType(2), 2);
    EXPECT_FALSE(summary.IsAllowedToEdit(2, 1));
    EXPECT_EQ(summary.GetSubHeaderKey(0, 1), L"*Punch");
}

TEST_F(SummaryUI, FewerTextsForTheFirstColumnStillMakeARowPerGroupRow)
{
    JPSummaryUI& summary = *Make(ThreeGroups(), {"Job A", "Job B"});
    JPSummaryListCtrl& list = *summary.GetListCtrl();
    summary.UpdateGroup(0, {KeyValue(L"*Staple", L"Staple"), KeyValue(L"*Punch", L"Punch")},
                        {false, false}, {1, 2});
    // Gives one text for two rows. The list must still get both rows, since a missing one would
    // leave every later group one row higher in the list than in the group column.
    summary.SetGroupSettings(0, 0, {Cell(0, L"*Staple")}, {false});
    ASSERT_EQ(list.GetItemCount(), 16 - 10 + 2) << "a row for Punch, too";
    EXPECT_EQ(Text(summary, 1, 0), Cell(0, L"*Staple"));
    EXPECT_EQ(Text(summary, 2, 0), L"");
    EXPECT_TRUE(IsWhite(summary, 3)) << "Finishing's header stays in line with the group column";
}

TEST_F(SummaryUI, ALockedCellShowsTheImage)
{
    // Built by hand because Make passes -1 for the image, which leaves the summary without one.
    auto* summary = new JPSummaryUI(-1, &Frame(), /*showColumnHeader=*/true, /*image=*/43);
    const std::vector<KeyValue> rows = Rows(L"Media", 3);
    summary->AddGroup(KeyValue(L"FPMedia", L"Media"), rows, {false, true, false}, {3, 3, 3}, true);
    summary->AddSettingHeader(L"Job A");
    summary->AddGroupSettings(0, 0, {L"Plain", L"Gloss", L"Matte"}, {false, true, false});
    summary->InitUIs();
    JPSummaryListCtrl& list = *summary->GetListCtrl();
    ASSERT_NE(list.GetImageList(wxIMAGE_LIST_SMALL), nullptr);
    // The image list holds one entry, so a locked cell reports index 0 and an unlocked one -1.
    EXPECT_EQ(list.GetImageList(wxIMAGE_LIST_SMALL)->GetImageCount(), 1);
    auto image = [&](long row) {
        wxListItem item;
        item.SetId(row);
        // GetItem fills in only the fields named by the mask; without it the image index would not
        // be fetched.
        item.SetMask(wxLIST_MASK_IMAGE);
        list.GetItem(item);
        return item.GetImage();
    };
    EXPECT_EQ(image(1), -1);
    EXPECT_EQ(image(2), 0);
    EXPECT_EQ(image(3), -1);
    // The last argument locks the cell, so a single call changes both the text and the image of
    // list row 1.
    summary->UpdateSetting(KeyValue(L"*Media0", L"Heavy"), 0, true);
    EXPECT_EQ(image(1), 0);
    EXPECT_EQ(Text(*summary, 1, 0), "Heavy");
}

TEST_F(SummaryUI, APressOnACellReachesTheParentWithTheList)
{
    JPSummaryUI& summary = *Make(ThreeGroups(), {"Job A", "Job B"});
    JPSummaryListCtrl& list = *summary.GetListCtrl();
    std::vector<wxPoint> presses;
    // wxWidgets does not pass mouse events up to parents by itself. The press arrives here only
    // because it is handed on, with the list still as its event object and the position in the
    // list's coordinates.
    Frame().Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& event) {
        if (event.GetEventObject() == &list)
            presses.push_back(event.GetPosition());
    });
    wxPoint cell;
    summary.GetCellPos(4, 1, cell);
    // GetCellPos gives the cell's corner; the offset moves the press inside it, so that rounding
    // at the border cannot pick a neighbour.
    ClickAtHolding(list.ClientToScreen(cell + wxPoint(10, 5)));
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(summary.SettingHeaderHitTest(presses[0], 0), 4);
    EXPECT_EQ(summary.GetColumnFromXPos(presses[0].x), 1);
    EXPECT_EQ(summary.SettingHeaderClientToScreen(presses[0]), list.ClientToScreen(presses[0]));
}

TEST_F(SummaryUI, WithoutJobsTheGroupColumnStartsAtTheTop)
{
    auto* summary = new JPSummaryUI(-1, &Frame(), /*showColumnHeader=*/false, -1);
    // No setting header is added, so there are no columns and the list stays empty, while the
    // groups and their rows still exist in the group column.
    for (const GroupRows& group : ThreeGroups())
        summary->AddGroup(group.group, group.rows, std::vector<bool>(group.rows.size(), false),
                          std::vector<int>(group.rows.size(), 3), group.open);
    summary->SetGroupWidth(0);
    summary->InitUIs();
    summary->Resize();
    PumpEvents();
    EXPECT_EQ(summary->GetListCtrl()->GetItemCount(), 0);
    EXPECT_EQ(summary->GetYTop(), 0);
    EXPECT_EQ(summary->GetHeaderCtrl()->m_firstRowY, 0);
    const int arrowY = summary->GetHeaderCtrl()->m_headers[0].m_button->GetPosition().y;
    EXPECT_GE(arrowY, 0);
    EXPECT_LT(arrowY, summary->GetYSpace()) << "the first group's arrow beside its line";
    // Rows are counted from the group's data, so the closed Finishing reports all eight.
    EXPECT_EQ(summary->GetNumberSubHeaders(1), 8);
    EXPECT_FALSE(summary->IsAllowedToEdit(1, 0));
}

namespace {

// Adds a module session begun on a fake host, so that summaries can be made through the exported
// functions as a host would make them.
class HostSummary : public SummaryUI
{
protected:
    void SetUp() override
    {
        SummaryUI::SetUp();
        // The base may skip the test. Returning here leaves m_begun false, and TearDown then ends
        // no session.
        if (IsSkipped())
            return;
        m_host = std::make_unique<FakeHost>(
            ServingDocument(ServerDocument({UIFixture("job-window.ppd")})));
        ASSERT_EQ(JP1_1BeginSession(m_host->Table(), &m_handle), 0u);
        m_begun = true;
        // The server becomes ready some time after the session has begun, so the tests wait for it
        // here.
        while (JP1_1IsServerReady(m_handle) == 0)
            std::this_thread::yield();
    }
    // The session was given the host's table, so it has to end before the host is destroyed. The
    // base's cleanup comes last.
    void TearDown() override
    {
        if (m_begun)
            JP1_1EndSession(m_handle);
        m_host.reset();
        SummaryUI::TearDown();
    }

    JPSummaryUIFactory m_panels;
    std::unique_ptr<FakeHost> m_host;
    void* m_handle = nullptr;
    bool m_begun = false;
};

} // namespace

TEST_F(HostSummary, IsOneColumnWithoutHeaderOrImageRefreshedAndFreedThroughTheExports)
{
    // A key without a star opens a group, starred pairs are its options with their values, and an
    // empty pair closes it. The list gets Paper at 0, A4 at 1, Plain at 2, Finishing at 3 and None
    // at 4.
    const HostList groups{{L"Paper", L"Paper"},
                          {L"*PageSize", L"A4"},
                          {L"*MediaType", L"Plain"},
                          {L"", L""},
                          {L"Finishing", L"Finishing"},
                          {L"*Duplex", L"None"},
                          {L"", L""}};
    void* window = nullptr;
    ASSERT_EQ(JP1_1CreateSummaryUI(m_handle, &Frame(), nullptr, 1, &groups, &window), 0u);
    // The untyped pointer is turned back into a wxWindow first, because dynamic_cast needs a class
    // type to start from.
    auto* summary = dynamic_cast<JPSummaryUI*>(static_cast<wxWindow*>(window));
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->GetParent(), &Frame());
    PumpEvents();

    JPSummaryListCtrl& list = *summary->GetListCtrl();
    EXPECT_TRUE(list.HasFlag(wxLC_NO_HEADER));
    EXPECT_EQ(list.GetImageList(wxIMAGE_LIST_SMALL), nullptr);
    ASSERT_EQ(list.GetColumnCount(), 1);
    ASSERT_EQ(list.GetItemCount(), 1 + 2 + 1 + 1);
    EXPECT_EQ(Text(*summary, 1, 0), "A4");
    EXPECT_EQ(Text(*summary, 4, 0), "None");
    EXPECT_EQ(summary->GetGroupWidth(),
              summary->GetHeaderCtrl()->GetTotalWidth() + SummaryGeometry::TextGapPx);
    // The single column fills what the group column and a vertical scroll bar leave of the client
    // width, less 6 pixels.
    EXPECT_EQ(list.GetColumnWidth(0), summary->GetClientSize().GetWidth() -
                                          summary->GetGroupWidth() -
                                          wxSystemSettings::GetMetric(wxSYS_VSCROLL_X) - 6);
    EXPECT_TRUE(SaveScreenshot(*summary, "host-summary"));

    // Rows keyed by option keys: the host's keys are matched with a star in front.
    const HostList update{{L"PageSize", L"Letter"}, {L"*Duplex", L"Long Edge"}};
    EXPECT_EQ(JP1_1UpdateSummaryUI(m_handle, window, &update), 0u);
    EXPECT_EQ(Text(*summary, 1, 0), "Letter");
    EXPECT_EQ(Text(*summary, 4, 0), "Long Edge");

    bool destroyed = false;
    // Destroy events of child windows also travel up to this handler, so only the one sent by the
    // summary itself may set the flag.
    summary->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
        destroyed = destroyed || event.GetEventObject() == summary;
        event.Skip();
    });
    EXPECT_EQ(JP1_1DeleteSummaryUI(window), 0u);
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(Frame().GetChildren().empty());
    // The pointer now serves only as a value to look up; a result other than 0 shows that it is no
    // longer known.
    EXPECT_NE(JP1_1UpdateSummaryUI(m_handle, window, &update), 0u) << "forgotten";
}

TEST_F(HostSummary, APanelTheHostsWindowDestroyedIsForgotten)
{
    const HostList groups{{L"Paper", L"Paper"}, {L"*PageSize", L"A4"}, {L"", L""}};
    void* window = nullptr;
    ASSERT_EQ(JP1_1CreateSummaryUI(m_handle, &Frame(), nullptr, 1, &groups, &window), 0u);
    // Destroys the window directly, not through the delete export, so the factory has to notice it
    // on its own. FindPanel gets the old address merely to search for it.
    static_cast<wxWindow*>(window)->Destroy();
    EXPECT_EQ(m_panels.FindPanel(window), nullptr);
}
