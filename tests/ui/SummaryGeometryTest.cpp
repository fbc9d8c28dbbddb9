// The arithmetic of the settings summary without windows: job column widths, the group column's
// width, the rows that opening and closing groups move, the row to scroll into view, the row
// under a double click and where the two parts go.
#include "SummaryGeometry.h"
#include "VerticalHeaderRows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

CNHeader Group(bool open, int rows)
{
    CNHeader header(KeyValue(L"FP", L"Group"), /*button=*/nullptr, open);
    for (int i = 0; i < rows; ++i)
        header.m_subHeaders.emplace_back(L"*Key" + std::to_wstring(i), L"Row");
    return header;
}

} // namespace

TEST(SummaryGeometry, SpreadsJobColumnsOverTheTotal)
{
    struct Case
    {
        const char* what;
        std::vector<int> titles;
        int total;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {"two short titles get 120 each", {40, 60}, 600, {120, 120}},
        {"a long title gets what remains", {40, 500}, 400, {120, 280}},
        {"a long title gets 120 when less remains", {300, 500}, 400, {300, 120}},
        {"a title wider than the total", {700}, 400, {400}},
        {"a total below 120 cuts the first", {40, 40}, 90, {90, 120}},
        {"every later column gets 120 at least", {40, 40, 40}, 250, {120, 120, 120}},
        {"no column", {}, 400, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SummaryGeometry::ColumnWidths(c.titles, c.total), c.widths);
    }
}

TEST(SummaryGeometry, AGroupWidthBelowOneFitsTheWidestLine)
{
    EXPECT_EQ(SummaryGeometry::GroupWidth(0, 150), 158);
    EXPECT_EQ(SummaryGeometry::GroupWidth(-1, 150), 158);
    EXPECT_EQ(SummaryGeometry::GroupWidth(1, 150), 1);
    EXPECT_EQ(SummaryGeometry::GroupWidth(198, 150), 198);
    EXPECT_EQ(SummaryGeometry::DraggedGroupWidth(200), 198);
}

// The list's rows follow the group column's lines: opening a group inserts its rows right
// below its header row and pushes the later groups down; closing takes them out again.
TEST(SummaryGeometry, FlatRowsFollowGroupsAsTheyOpenAndClose)
{
    std::vector<CNHeader> groups = {Group(true, 3), Group(false, 4), Group(true, 2)};
    struct Step
    {
        int toggle; // -1: as built
        std::vector<int> headerRows;
        int count;
    };
    const Step steps[] = {
        {-1, {0, 4, 5}, 8},
        {1, {0, 4, 9}, 12}, // the closed group opens: 4 rows below its header row
        {0, {0, 1, 6}, 9},  // the first closes
        {2, {0, 1, 6}, 7},  // the last closes
        {1, {0, 1, 2}, 3},  // every group closed: header rows only
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.toggle);
        if (step.toggle >= 0)
            groups[static_cast<std::size_t>(step.toggle)].m_open ^= true;
        const VerticalHeaderRows rows(groups);
        EXPECT_EQ(rows.GetCount(), step.count);
        for (int g = 0; g < 3; ++g) {
            EXPECT_EQ(rows.FindGroupEntry(g), step.headerRows[static_cast<std::size_t>(g)]);
            int group = -1;
            int index = -1;
            rows.GetGroupHeaderIndices(step.headerRows[static_cast<std::size_t>(g)], group, index);
            EXPECT_EQ(group, g);
            EXPECT_EQ(index, -1) << "a header row";
            if (!groups[static_cast<std::size_t>(g)].m_open)
                continue;
            rows.GetGroupHeaderIndices(step.headerRows[static_cast<std::size_t>(g)] + 2, group,
                                       index);
            EXPECT_EQ(group, g);
            EXPECT_EQ(index, 1);
        }
    }
}

TEST(SummaryGeometry, ScrollsAnOpenedGroupAsFarAsAPageHolds)
{
    struct Case
    {
        int headerRow;
        int rows;
        int perPage;
        int target;
    };
    const Case cases[] = {
        {11, 8, 13, 19}, // the whole group fits: its last row
        {11, 8, 5, 15},  // the last row of the page that starts at its header row
        {11, 8, 9, 19},  // header and rows fill the page exactly
        {4, 0, 10, 4},   // no rows: the header row
        {4, 3, 0, 4},    // a list not yet sized
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.headerRow << "+" << c.rows << " in " << c.perPage);
        EXPECT_EQ(SummaryGeometry::SectionTargetRow(c.headerRow, c.rows, c.perPage), c.target);
    }
}

TEST(SummaryGeometry, FindsTheRowUnderADoubleClick)
{
    struct Case
    {
        int top;
        int y;
        int rowHeight;
        int row;
    };
    const Case cases[] = {
        {0, 1, 20, 0},  {0, 20, 20, 0}, {0, 21, 20, 1}, {0, 59, 20, 2},
        {5, 10, 20, 5}, {5, 41, 20, 7}, {0, -3, 20, 0}, {0, 30, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "top " << c.top << ", y " << c.y);
        EXPECT_EQ(SummaryGeometry::RowAt(c.top, c.y, c.rowHeight), c.row);
    }
}

TEST(SummaryGeometry, LaysTheGroupColumnAndTheListSideBySide)
{
    struct Case
    {
        const char* what;
        wxSize client;
        int groupWidth;
        int content;
        bool columnHeader;
        int shownGroupWidth;
        wxRect list;
        int firstColumn;
    };
    // Rows of 20 pixels, scroll bars 15 across.
    const Case cases[] = {
        {"20 closed groups: 21 rows and a scroll bar",
         {500, 600},
         150,
         400,
         true,
         150,
         {152, 0, 348, 435},
         -1},
        {"content as tall as the control", {500, 400}, 150, 400, true, 150, {152, 0, 348, 400}, -1},
        {"content taller than the control", {500, 300}, 150, 400, true, 150, {152, 0, 348, 300}, -1},
        {"the host's one column", {400, 300}, 100, 60, false, 100, {102, 0, 298, 95}, 279},
        {"dragged to 198", {500, 300}, 198, 400, true, 198, {200, 0, 300, 300}, -1},
        {"saved in a wider window: one job column stays in sight",
         {600, 300},
         700,
         400,
         true,
         478,
         {480, 0, 120, 300},
         -1},
        {"narrower than the group column and a job column: halves",
         {100, 300},
         150,
         60,
         false,
         50,
         {52, 0, 48, 95},
         29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SummaryGeometry::Placement place =
            SummaryGeometry::Layout(c.client, c.groupWidth, c.content, 20, 15, 15, c.columnHeader);
        EXPECT_EQ(place.header, wxRect(2, 0, c.shownGroupWidth, c.client.GetHeight()));
        EXPECT_EQ(place.list, c.list);
        EXPECT_EQ(place.firstColumnWidth, c.firstColumn);
    }
}
