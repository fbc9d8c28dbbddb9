// The catalog table: sorting by heading clicks, the heading arrows, the column menu's
// bookkeeping of sort column and directions, character-code order and the sort map.
#include "PaperCatalogs.h"

#include "Screenshot.h"

#include <wx/menu.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

using paper_catalogs::ChooseMenu;
using paper_catalogs::ClickHeading;

// A shown table of the given columns (headings) and rows (cells); row r has item data 2r + 1.
class PCListCtrl : public GuiTest
{
protected:
    // Builds the table in the order that the control needs: columns first, then the row count,
    // then cells and item data. The frame is the parent and destroys the list with itself, so
    // callers hold a plain pointer.
    JPPCListCtrl* Make(const std::vector<wxString>& headings,
                       const std::vector<std::vector<wxString>>& rows,
                       long style = wxLC_SINGLE_SEL | wxLC_REPORT)
    {
        auto* list = new JPPCListCtrl(&Frame(), wxID_ANY, wxDefaultPosition, wxSize(560, 300),
                                      style);
        for (size_t c = 0; c < headings.size(); ++c) {
            list->InsertColumn(static_cast<long>(c), headings[c]);
            // Adds one direction entry for each column. The entries have to stay level with the
            // columns, since a column's number is also its place in that list.
            list->InitSortDir(0);
        }
        list->SetRowCount(static_cast<long>(rows.size()));
        for (size_t r = 0; r < rows.size(); ++r) {
            const long row = static_cast<long>(r);
            for (size_t c = 0; c < rows[r].size(); ++c)
                list->SetCellText(row, static_cast<int>(c), rows[r][c]);
            // The value differs from the row number in every row (1, 3, 5 for rows 0, 1, 2), so
            // code that confuses the two shows up.
            list->SetRowData(row, 2 * row + 1);
        }
        return list;
    }
    static std::vector<wxString> Column(const wxListCtrl& list, int column)
    {
        std::vector<wxString> texts;
        for (long row = 0; row < list.GetItemCount(); ++row)
            texts.push_back(list.GetItemText(row, column));
        return texts;
    }
    // The image of a heading is its sort arrow: 0 for ascending, 1 for descending, -1 for none.
    // The mask has to name the image, or GetColumn need not fill it in.
    static int Image(const wxListCtrl& list, int column)
    {
        wxListItem item;
        item.SetMask(wxLIST_MASK_IMAGE);
        list.GetColumn(column, item);
        return item.GetImage();
    }
    // Wraps the output parameter, so that the map can be compared in one expression.
    static std::vector<int> SortMap(const JPPCListCtrl& list)
    {
        std::vector<int> map;
        list.GetSortMap(map);
        return map;
    }

    const std::vector<wxString> m_headings{"Name", "Weight", "Tray", "Size"};
    // Sorting by name, weight and tray gives three different row orders, so a sort by the wrong
    // one of these columns cannot pass unnoticed.
    const std::vector<std::vector<wxString>> m_rows{
        {"b", "10", "2", "A4"}, {"c", "9", "1", "A3"}, {"a", "80", "3", "A5"}};
};

} // namespace

// The first click on a heading sorts ascending, and each further click on the same one turns the
// direction round. A click on another heading starts again with ascending and clears the old
// column's arrow and direction.
TEST_F(PCListCtrl, HeadingClicksSortUpDownUpAndMoveTheArrow)
{
    JPPCListCtrl* list = Make(m_headings, m_rows);
    ClickHeading(*list, 0);
    EXPECT_EQ(Column(*list, 0), (std::vector<wxString>{"a", "b", "c"}));
    EXPECT_EQ(Image(*list, 0), 0);

    ClickHeading(*list, 0);
    EXPECT_EQ(Column(*list, 0), (std::vector<wxString>{"c", "b", "a"}));
    EXPECT_EQ(Image(*list, 0), 1);
    EXPECT_EQ(list->GetSortOrder(), -1);

    ClickHeading(*list, 0);
    EXPECT_EQ(Column(*list, 0), (std::vector<wxString>{"a", "b", "c"}));
    EXPECT_EQ(Image(*list, 0), 0);

    // The name column was sorted by three clicks; none of that carries over to this one.
    ClickHeading(*list, 2);
    EXPECT_EQ(Column(*list, 2), (std::vector<wxString>{"1", "2", "3"}));
    EXPECT_EQ(Image(*list, 2), 0) << "another column sorts ascending";
    EXPECT_EQ(Image(*list, 0), -1) << "the previous column's arrow is gone";
    EXPECT_EQ(list->GetColumnText(2), "Tray") << "the heading keeps its text";
    // Only the sorted column has a direction: 1 for ascending at index 2, and column 0 is back at
    // 0.
    EXPECT_EQ(list->m_sortDirs, (std::vector<int>{0, 0, 1, 0}));
}

TEST_F(PCListCtrl, AClickRightOfTheLastHeadingChangesOnlyTheRememberedColumn)
{
    JPPCListCtrl* list = Make(m_headings, m_rows);
    ClickHeading(*list, 1);
    // Sorted by weight, the names read b, a, c, which is not the order in which the rows were
    // filled in. An unwanted return to the first order would therefore be seen.
    const std::vector<wxString> sorted = Column(*list, 0);
    // -1 is the column number of a click that hits no heading.
    ClickHeading(*list, -1);
    EXPECT_EQ(list->m_sortColumn, -1);
    EXPECT_EQ(list->GetSortOrder(), 0);
    EXPECT_EQ(Column(*list, 0), sorted);
    EXPECT_EQ(Image(*list, 1), 0) << "the arrow stays until the next sort";
    list->SetSort();
    EXPECT_EQ(Column(*list, 0), sorted) << "no sort column, no sort";
}

// The remembered sort column is a position, so it must move when a column comes or goes to its
// left. With column 2 sorted, a column shown at 1 makes it 3 and hiding column 1 makes it 1.
// Changes to its right leave it alone, and hiding the sorted column itself ends the sorting.
TEST_F(PCListCtrl, ShowingAndHidingColumnsMovesTheSortColumn)
{
    struct Case
    {
        const char* name;
        bool show;
        // The place of the click. 4 equals the number of headings and means the empty area to
        // their right, where a shown column is added at the end.
        int column;
        int sortColumn;
        int sortOrder;
        std::vector<wxString> headings;
    };
    const Case cases[] = {
        {"show a hidden column at 1", true, 1, 3, 1, {"Name", "Grain", "Weight", "Tray", "Size"}},
        {"hide column 1", false, 1, 1, 1, {"Name", "Tray", "Size"}},
        {"hide the sort column", false, 2, -1, 0, {"Name", "Weight", "Size"}},
        {"show right of the last heading", true, 4, 2, 1,
         {"Name", "Weight", "Tray", "Size", "Grain"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JPPCListCtrl* list = Make(m_headings, m_rows);
        list->m_hiddenColumns.Add("Grain");
        // Sorts by column 2 before the menu is used, so that each case starts with a sort column
        // that can move.
        ClickHeading(*list, 2);
        ChooseMenu(*list, c.column, c.show ? JPPCListCtrl::MenuShowFirst : JPPCListCtrl::MenuDelete);
        EXPECT_EQ(list->m_sortColumn, c.sortColumn);
        EXPECT_EQ(list->GetSortOrder(), c.sortOrder);
        wxArrayString headers;
        list->GetHeaders(headers);
        EXPECT_EQ(std::vector<wxString>(headers.begin(), headers.end()), c.headings);
        // The directions must grow and shrink with the columns, or a later click would read the
        // entry of a neighbour.
        EXPECT_EQ(list->m_sortDirs.size(), c.headings.size());
        // One column is hidden at the start. Showing it empties the list, and hiding another makes
        // two.
        EXPECT_EQ(list->m_hiddenColumns.size(), c.show ? 0u : 2u);
        if (!c.show) {
            // A newly hidden column goes to the end of the list. The menu ids of hidden columns
            // start with the first entry, so the order matters.
            EXPECT_EQ(list->m_hiddenColumns.Last(), m_headings[c.column]);
        }
        // Removes this case's list, so that the tables do not pile up in the shared frame.
        list->Destroy();
    }
}

TEST_F(PCListCtrl, TheColumnMenuOffersWhatTheClickedPlaceAllows)
{
    struct Case
    {
        const char* name;
        int column;
        bool hidden;
        std::vector<int> ids; // wxID_SEPARATOR for a separator
    };
    // Hiding needs a heading under the pointer and adding needs a hidden column. The separator
    // appears only when both entries do.
    const Case cases[] = {
        {"right of the last heading, nothing hidden", 4, false, {}},
        {"right of the last heading, a column hidden", 4, true, {JPPCListCtrl::MenuAdd}},
        {"on a heading, nothing hidden", 1, false, {JPPCListCtrl::MenuDelete}},
        {"on a heading, a column hidden", 1, true,
         {JPPCListCtrl::MenuAdd, wxID_SEPARATOR, JPPCListCtrl::MenuDelete}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JPPCListCtrl* list = Make(m_headings, m_rows);
        if (c.hidden)
            list->m_hiddenColumns.Add("Grain");
        // The menu is built from this remembered column, so it has to be set before
        // CreateColumnMenu is called.
        list->m_menuColumn = c.column;
        // The caller owns the menu it gets, so the smart pointer deletes it.
        std::unique_ptr<wxMenu> menu(list->CreateColumnMenu());
        std::vector<int> ids;
        for (wxMenuItem* item : menu->GetMenuItems())
            ids.push_back(item->IsSeparator() ? wxID_SEPARATOR : item->GetId());
        EXPECT_EQ(ids, c.ids);
        if (c.hidden) {
            wxMenu* add = menu->FindItem(JPPCListCtrl::MenuAdd)->GetSubMenu();
            ASSERT_NE(add, nullptr);
            ASSERT_EQ(add->GetMenuItemCount(), 1u);
            EXPECT_EQ(add->FindItemByPosition(0)->GetId(), JPPCListCtrl::MenuShowFirst);
            EXPECT_EQ(add->FindItemByPosition(0)->GetItemLabelText(), "Grain");
        }
        list->Destroy();
    }
    // Ids for hidden columns count up from MenuShowFirst. The two fixed ids lie below it and so
    // cannot meet one of them, however many columns are hidden.
    EXPECT_LT(JPPCListCtrl::MenuAdd, JPPCListCtrl::MenuShowFirst);
    EXPECT_LT(JPPCListCtrl::MenuDelete, JPPCListCtrl::MenuShowFirst);
    EXPECT_NE(JPPCListCtrl::MenuAdd, JPPCListCtrl::MenuDelete);
}

// A new table has its column menu switched off. The right click on heading 1 must then not even be
// remembered, so the menu column keeps its first value of -1.
TEST_F(PCListCtrl, TheMenuOnlyOpensWhenEnabled)
{
    JPPCListCtrl* list = Make(m_headings, m_rows);
    wxListEvent event(wxEVT_LIST_COL_RIGHT_CLICK, list->GetId());
    event.m_col = 1;
    list->GetEventHandler()->ProcessEvent(event);
    EXPECT_EQ(list->m_menuColumn, -1);
}

// The style takes away the arrows and their image list but not the sorting. Code that sets a
// heading's image has to cope with the missing list.
TEST_F(PCListCtrl, TheNoSortHeaderStyleSortsWithoutArrows)
{
    JPPCListCtrl* list = Make(m_headings, m_rows, wxLC_SINGLE_SEL | wxLC_REPORT | wxLC_NO_SORT_HEADER);
    EXPECT_EQ(list->m_sortImages, nullptr);
    EXPECT_EQ(list->GetImageList(wxIMAGE_LIST_SMALL), nullptr);
    ClickHeading(*list, 0);
    EXPECT_EQ(Column(*list, 0), (std::vector<wxString>{"a", "b", "c"}));
    EXPECT_EQ(Image(*list, 0), -1);
    ClickHeading(*list, 0);
    EXPECT_EQ(Column(*list, 0), (std::vector<wxString>{"c", "b", "a"}));
    EXPECT_EQ(Image(*list, 0), -1);
}

TEST_F(PCListCtrl, SortsByCharacterCodes)
{
    JPPCListCtrl* list = Make({"Weight", "Name"}, {{"10", "a"}, {"9", "B"}, {"80", "b"}});
    ClickHeading(*list, 0);
    // Texts are compared, not numbers: "1" comes before "8" and "8" before "9", so "10" and "80"
    // stand ahead of "9".
    EXPECT_EQ(Column(*list, 0), (std::vector<wxString>{"10", "80", "9"}));
    ClickHeading(*list, 1);
    // Capital letters have lower codes than small ones: B is 66, a is 97 and b is 98.
    EXPECT_EQ(Column(*list, 1), (std::vector<wxString>{"B", "a", "b"}));
}

TEST_F(PCListCtrl, MapsRowsBackToUIIndexes)
{
    JPPCListCtrl* list = Make({"Name"}, {{"b"}, {"c"}, {"a"}});
    // The item data are the UI indexes, with gaps as when some entries are not shown. The map
    // holds ranks without gaps, so 0, 3 and 4 become 0, 1 and 2.
    list->SetRowData(0, 0);
    list->SetRowData(1, 3);
    list->SetRowData(2, 4);
    ClickHeading(*list, 0);
    // Read by shown row: "a" comes first and has rank 2, then "b" with 0 and "c" with 1.
    EXPECT_EQ(SortMap(*list), (std::vector<int>{2, 0, 1}));
    // The map read backwards: rank 1 belongs to "c", now in row 2. A rank that does not exist
    // gives -1.
    EXPECT_EQ(list->GetSortedIndex(1), 2);
    EXPECT_EQ(list->GetSortedIndex(2), 0);
    EXPECT_EQ(list->GetSortedIndex(3), -1);
    // This lookup takes the item data itself, not the rank. 3 belongs to "c" in row 2, and no row
    // has 2.
    EXPECT_EQ(list->GetItemIndex(3), 2);
    EXPECT_EQ(list->GetItemIndex(2), -1);
    // The map follows a later sort.
    ClickHeading(*list, 0);
    // Descending order is c, b, a, so the ranks read 1, 0, 2 and rank 1 has moved to row 0.
    EXPECT_EQ(SortMap(*list), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(list->GetSortedIndex(1), 0);
}

TEST_F(PCListCtrl, FitsAColumnToItsLongestTextAndHeading)
{
    const wxString text = "A text far longer than the default width";
    const wxString heading = "A heading far longer than its texts";
    std::vector<std::vector<wxString>> rows(50, {"a", "b"});
    // A width measured from the visible rows alone would miss this text.
    rows[40][0] = text; // far below the shown rows
    JPPCListCtrl* list = Make({"Name", heading}, rows);
    // The generic list draws a cell's text 8 pixels narrower than its column; a heading leaves
    // room for the 12-pixel arrow.
    EXPECT_GE(list->GetFittingColumnWidth(0, 100), list->GetTextExtent(text).GetWidth() + 8);
    EXPECT_GE(list->GetFittingColumnWidth(1, 100), list->GetTextExtent(heading).GetWidth() + 12);
    EXPECT_EQ(Make({"Name"}, {{"a"}, {"b"}})->GetFittingColumnWidth(0, 100), 100)
        << "short texts keep the given width";
}

TEST_F(PCListCtrl, DrawsTwelvePixelArrowsOutlinedInTheGivenColour)
{
    const wxColour colour(0x20, 0x30, 0x40);
    for (bool up : {true, false}) {
        SCOPED_TRACE(up ? "up" : "down");
        const wxImage arrow = JPPCListCtrl::CreateSortArrow(up, colour).ConvertToImage();
        ASSERT_EQ(arrow.GetSize(), wxSize(12, 12));
        EXPECT_TRUE(arrow.HasAlpha());
        EXPECT_EQ(arrow.GetAlpha(0, 0), wxALPHA_TRANSPARENT);
        EXPECT_EQ(arrow.GetAlpha(5, 5), wxALPHA_TRANSPARENT) << "outlined, not filled";
        // The arrow pointing down is the other one mirrored from top to bottom: y becomes 11 - y,
        // so the apex moves from 2 to 9 and the side corners from 7 to 4.
        const wxPoint apex = up ? wxPoint(5, 2) : wxPoint(5, 9);
        const wxPoint base = up ? wxPoint(5, 9) : wxPoint(5, 2);
        const wxPoint left = up ? wxPoint(2, 7) : wxPoint(2, 4);
        const wxPoint right = up ? wxPoint(7, 7) : wxPoint(7, 4);
        for (const wxPoint& point : {apex, base, left, right}) {
            EXPECT_EQ(arrow.GetAlpha(point.x, point.y), wxALPHA_OPAQUE) << point.x << "," << point.y;
            EXPECT_EQ(wxColour(arrow.GetRed(point.x, point.y), arrow.GetGreen(point.x, point.y),
                               arrow.GetBlue(point.x, point.y)),
                      colour)
                << point.x << "," << point.y;
        }
    }
}

// The arrows were etched in grey and white, which vanished on GTK's white heading.
TEST_F(PCListCtrl, TheSortArrowStandsOutOnItsHeading)
{
    JPPCListCtrl* list = Make({""}, {{"b"}, {"a"}}); // no heading text: only the arrow
    list->SetColumnWidth(0, 60);
    // The colours are read from the screen, so the frame has to be visible.
    Frame().Show();
    ClickHeading(*list, 0);
    ASSERT_EQ(Image(*list, 0), 0);
    list->Refresh();
    // Refresh only marks the list for repainting; Update paints it at once, before the picture is
    // taken.
    list->Update();
    // The heading row is the list's top strip, above the first row.
    wxRect firstRow;
    ASSERT_TRUE(list->GetItemRect(0, firstRow));
    // Two pixels are cut off on each side below, which needs a heading strip of some height to
    // leave anything to measure.
    ASSERT_GT(firstRow.y, 8);
    const wxRect heading(list->GetScreenPosition(), wxSize(60, firstRow.y));
    // The cut keeps the heading's border lines out of the count. It is made on a copy, so the
    // saved screenshot still shows the whole strip.
    const wxImage picture = CaptureScreen(wxRect(heading).Deflate(2));
    ASSERT_TRUE(picture.IsOk());
    EXPECT_TRUE(SaveScreenshot(heading, "sort-arrow-heading"));

    // The heading's background is its most frequent colour.
    std::map<unsigned long, int> counts;
    for (int y = 0; y < picture.GetHeight(); ++y) {
        for (int x = 0; x < picture.GetWidth(); ++x)
            ++counts[wxColour(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y))
                         .GetRGB()];
    }
    // Compares by count; the map's own order is by colour value and says nothing about frequency.
    const auto background = std::max_element(
        counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    const wxColour ground(static_cast<wxUint32>(background->first));
    int contrasting = 0;
    for (int y = 0; y < picture.GetHeight(); ++y) {
        for (int x = 0; x < picture.GetWidth(); ++x) {
            // The largest difference in a single colour channel. Half the scale is needed to
            // count, so a middle grey of 128 on white, at 127, does not.
            const int difference = std::max({std::abs(picture.GetRed(x, y) - ground.Red()),
                                             std::abs(picture.GetGreen(x, y) - ground.Green()),
                                             std::abs(picture.GetBlue(x, y) - ground.Blue())});
            contrasting += difference >= 128 ? 1 : 0;
        }
    }
    // An arrow's outline is 24 pixels: all of them, not only one etched side.
    EXPECT_GE(contrasting, 20);
}
