// The row arithmetic of the vertical header control, without windows: both numberings, the
// places of rows, names and keys of full rows, the content width, the tool tip's hit test and
// where the arrow buttons go.
#include "VerticalHeaderRows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds small header lists and checks how VerticalHeaderRows turns them into row numbers, names,
// widths and places. Two numberings run through the tests: visible rows, where a closed group
// takes only its header row, and full rows, which count every sub-header as if its group were
// open. Group and OpenAndClosed supply the lists, and each test constructs its rows object over a
// list that stays alive beside it or for the whole statement. Lookups that find nothing are
// expected to give -1 or empty texts.
CNHeader Group(const wchar_t* name, bool open, std::vector<KeyValue> rows)
{
    CNHeader header(KeyValue(std::wstring(L"*") + name, name), /*button=*/nullptr, open);
    header.m_subHeaders = std::move(rows);
    // One flag for each sub-header. The count is taken from the member, because rows has already
    // been moved from.
    header.m_itemFlags.assign(header.m_subHeaders.size(), false);
    return header;
}

// A (open: a1, a2) and B (closed: b1).
std::vector<CNHeader> OpenAndClosed()
{
    return {Group(L"A", true, {{L"*a1", L"a1"}, {L"*a2", L"a2"}}),
            Group(L"B", false, {{L"*b1", L"b1"}})};
}

} // namespace

TEST(VerticalHeaderRows, PlacesVisibleRowsOfOpenAndClosedGroups)
{
    const std::vector<CNHeader> headers = OpenAndClosed();
    const VerticalHeaderRows rows(headers);
    // Visible are A, a1, a2 and B, while b1 is hidden in its closed group. Four rows of 20 make a
    // height of 80, and B's header is row 3.
    EXPECT_EQ(rows.GetCount(), 4);
    EXPECT_EQ(rows.GetTotalHeight(20), 80);
    EXPECT_EQ(rows.FindGroupEntry(1), 3);
    struct Case
    {
        int row;
        int group;
        int subHeader; // -1 as the caller left it
    };
    // Rows 4 and 9 lie past the end: the group becomes 2, the number of groups, and the sub-header
    // index is not written.
    const Case cases[] = {{0, 0, -1}, {1, 0, 0}, {2, 0, 1}, {3, 1, -1}, {4, 2, -1}, {9, 2, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // A value that no case expects, so a group index left unwritten is noticed.
        int group = -7;
        int subHeader = -1;
        rows.GetGroupHeaderIndices(c.row, group, subHeader);
        EXPECT_EQ(group, c.group);
        EXPECT_EQ(subHeader, c.subHeader);
    }
    // The owner of a sub-header row, as the summary asks for edit permissions and arrows.
    std::vector<CNHeader> opened = OpenAndClosed();
    opened[1].m_open = true;
    const VerticalHeaderRows openRows(opened);
    // With B open its header is row 3 and b1 is row 4, which belongs to group 1.
    for (const auto& [row, owner] : {std::pair{1, 0}, {2, 0}, {4, 1}}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(openRows.FindGroupIndex(row), owner);
    }
    EXPECT_EQ(VerticalHeaderRows(std::vector<CNHeader>()).FindGroupIndex(1), -1);
}

TEST(VerticalHeaderRows, TakesFullRowsByPositionCountingClosedGroupsAsOpen)
{
    const std::vector<CNHeader> headers = OpenAndClosed();
    const VerticalHeaderRows rows(headers);
    struct Case
    {
        int fullRow;
        const wchar_t* name;
        const wchar_t* key;
        int visibleRow;
    };
    // Full row 4 is b1 although B is closed, and it converts to 4, one past the last visible row.
    // Rows -1 and 5 lie outside the list and give empty texts and -1.
    const Case cases[] = {
        {0, L"A", L"*A", 0},   {1, L"a1", L"*a1", 1}, {2, L"a2", L"*a2", 2}, {3, L"B", L"*B", 3},
        {4, L"b1", L"*b1", 4}, {5, L"", L"", -1},     {-1, L"", L"", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fullRow);
        EXPECT_EQ(rows.GetHeaderName(c.fullRow), c.name);
        EXPECT_EQ(rows.GetKeyValue(c.fullRow).key, c.key);
        EXPECT_EQ(rows.ConvertFlatIndex(c.fullRow), c.visibleRow);
    }
}

TEST(VerticalHeaderRows, KeepsEqualNamesInTwoGroupsApart)
{
    // Name lookups find the first group's row; full rows stay with their own group.
    const std::vector<CNHeader> headers = {
        Group(L"Print", true, {{L"*ColorMode", L"Mode"}, {L"*Copies", L"Copies"}}),
        Group(L"Finishing", true, {{L"*StapleMode", L"Mode"}}),
    };
    const VerticalHeaderRows rows(headers);
    int group = 0;
    // The group is both input and output: the search starts at that group, and the result counts
    // rows from its header. Mode directly follows both headers, so both searches give 1.
    EXPECT_EQ(rows.FindControlEntry(L"Mode", group), 1);
    EXPECT_EQ(group, 0);
    group = 1;
    EXPECT_EQ(rows.FindControlEntry(L"Mode", group), 1); // counted from group 1's header row
    EXPECT_EQ(group, 1);

    // Print is row 0, its sub-headers are 1 and 2, Finishing is 3, and so its first sub-header is
    // 4.
    const int second = rows.FullRowOf(1, 0);
    EXPECT_EQ(second, 4);
    EXPECT_EQ(rows.ConvertFlatIndex(second), 4);
    EXPECT_EQ(rows.GetKeyValue(second).key, L"*StapleMode");
    EXPECT_EQ(rows.GetKeyValue(rows.FullRowOf(0, 0)).key, L"*ColorMode");
}

TEST(VerticalHeaderRows, FindsGroupsAndSubHeadersByNameAndKey)
{
    const std::vector<CNHeader> headers = {
        Group(L"A", true, {{L"", L"Unkeyed"}, {L"*Keyed", L"Keyed"}}),
        Group(L"B", false, {{L"*b1", L"b1"}}),
    };
    const VerticalHeaderRows rows(headers);
    EXPECT_EQ(rows.FindGroup(L"B"), 1);
    EXPECT_EQ(rows.FindGroup(L"C"), -1);
    // The result is the position inside the group, counted from 0 without the header row. A group
    // index past the end, such as 5, finds nothing.
    EXPECT_EQ(rows.FindGroupControlEntry(L"Keyed", 0), 1);
    EXPECT_EQ(rows.FindGroupControlEntry(L"b1", 0), -1);
    EXPECT_EQ(rows.FindGroupControlEntry(L"b1", 5), -1);
    // A row without a key answers to its name.
    EXPECT_EQ(rows.FindGroupControlEntryKey(L"Unkeyed", 0), 0);
    EXPECT_EQ(rows.FindGroupControlEntryKey(L"*Keyed", 0), 1);
    // A row that has a key is found by that key alone, not by its name.
    EXPECT_EQ(rows.FindGroupControlEntryKey(L"Keyed", 0), -1);
    int group = 0;
    // From group 0 the rows are A 0, Unkeyed 1, Keyed 2, B 3 and b1 4. The group is moved on to 1,
    // where the name was found.
    EXPECT_EQ(rows.FindControlEntry(L"b1", group), 4); // B closed: b1 as if B were open
    EXPECT_EQ(group, 1);
    EXPECT_EQ(rows.FindControlEntry(L"missing", group), -1);
}

TEST(VerticalHeaderRows, TotalWidthIsTheWidestHeaderOrOpenSubHeader)
{
    // Fixed widths stand in for measured text, so the totals do not depend on a font.
    const TextFitter::Measure headerWidth = [](const wxString&) { return 80; };
    const TextFitter::Measure subHeaderWidth = [](const wxString&) { return 120; };
    struct Case
    {
        bool open;
        int width;
    };
    // Closed, only the header counts and its 80 become 105. Open, the sub-header's 120 become 146
    // and win.
    for (const Case& c : {Case{true, 146}, Case{false, 105}}) {
        SCOPED_TRACE(c.open);
        const std::vector<CNHeader> headers = {Group(L"A", c.open, {{L"*a1", L"a1"}})};
        EXPECT_EQ(
            VerticalHeaderRows(headers).GetTotalWidth(headerWidth, subHeaderWidth, wxSize(10, 10)),
            c.width);
    }
    const std::vector<CNHeader> none;
    EXPECT_EQ(VerticalHeaderRows(none).GetTotalWidth(headerWidth, subHeaderWidth, wxSize(10, 10)),
              0);
}

TEST(VerticalHeaderRows, HitTestNamesClosedGroupsAndSubHeaderRowsOnly)
{
    const std::vector<CNHeader> headers = OpenAndClosed();
    const VerticalHeaderRows rows(headers);
    // First row at y 5, rows of 20: A 5..25, a1 ..45, a2 ..65, B ..85; each (top, bottom].
    struct Case
    {
        int y;
        HeaderRowPlace place;
    };
    // A top edge belongs to the row above: 25 is still A and 26 is a1. An open group's header
    // gives no place, so 15 finds nothing, while 66 hits the closed B and returns it without a
    // sub-header.
    const Case cases[] = {
        {5, {}},      {15, {}},      {25, {}},      {26, {0, 0}}, {45, {0, 0}},
        {46, {0, 1}}, {66, {1, -1}}, {85, {1, -1}}, {86, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        const HeaderRowPlace hit = rows.HitTest(c.y, 5, 20);
        EXPECT_EQ(hit.group, c.place.group);
        EXPECT_EQ(hit.subHeader, c.place.subHeader);
    }
}

TEST(VerticalHeaderRows, ArrowsReachingIntoTheTopMarginAreHidden)
{
    struct Case
    {
        int rowY;
        wxPoint position;
    };
    // A visible arrow stands 3 below the row's y, so 18 gives 21; a hidden one is moved to y -20.
    // The pairs 17 and 18, and -12 and -11, sit on either side of the two limits.
    const Case cases[] = {
        {10, {3, -20}}, {17, {3, -20}}, {-11, {3, -20}},
        {18, {3, 21}},  {40, {3, 43}},  {-12, {3, -9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rowY);
        EXPECT_EQ(VerticalHeaderRows::ArrowPosition(c.rowY, 10, 20), c.position);
    }
}
