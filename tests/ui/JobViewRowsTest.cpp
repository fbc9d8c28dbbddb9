// The rows of the job views apart from the display: where rows and their lines go, which rows a
// band draws, the extent a view records, the names view's tooltip and double-click hit bands,
// and the widths of the settings view's columns.
#include "JobViewRows.h"
#include "JobViewExtent.h"
#include "SettingsColumn.h"

#include <gtest/gtest.h>

namespace {

std::vector<int> TextTops(const std::vector<JobViewRows::Row>& rows)
{
    std::vector<int> tops;
    for (const JobViewRows::Row& row : rows) {
        if (row.text)
            tops.push_back(row.top + JobViewRows::TextTopPx);
    }
    return tops;
}

std::vector<int> Indexes(const std::vector<JobViewRows::Row>& rows, bool lines)
{
    std::vector<int> indexes;
    for (const JobViewRows::Row& row : rows) {
        if (lines ? row.line : row.text)
            indexes.push_back(row.index);
    }
    return indexes;
}

} // namespace

TEST(JobViewRows, RowsAreTheTextHeightAndSixApartWithTheTextFourBelowTheirTop)
{
    const auto rows = JobViewRows::VisibleRows(3, 16, 0, 0, 400);
    EXPECT_EQ(TextTops(rows), (std::vector<int>{4, 26, 48}));
    EXPECT_EQ(Indexes(rows, /*lines=*/true), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(JobViewRows::EndY(3, 16, 0), 66);
    EXPECT_EQ(JobViewRows::EndY(0, 16, -20), -20)
        << "an empty list ends where its first row would start";
    EXPECT_TRUE(JobViewRows::VisibleRows(0, 16, 0, 0, 400).empty());
}

TEST(JobViewRows, DrawOnlyTheRowsNearTheVisibleBand)
{
    struct Case
    {
        const char* name;
        int firstTop, offset, viewHeight;
        std::vector<int> texts, lines;
    };
    // 100 rows of 16: tops 0, 22, 44, ...; a band from `offset`, `viewHeight` high, has a row's
    // height and the gap of slack at each end.
    const Case cases[] = {
        {"top of the list", 0, 0, 40, {0, 1, 2}, {0, 1, 2}},
        {"scrolled by 220", 0, 220, 40, {10, 11, 12}, {9, 10, 11, 12}},
        {"names view started 220 higher", -220, 0, 40, {10, 11, 12}, {9, 10, 11, 12}},
        {"past the end", 0, 5000, 40, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = JobViewRows::VisibleRows(100, 16, c.firstTop, c.offset, c.viewHeight);
        EXPECT_EQ(Indexes(rows, false), c.texts);
        EXPECT_EQ(Indexes(rows, true), c.lines);
    }
}

TEST(JobViewExtent, ChangesOnlyForANewWidthOrHeight)
{
    struct Case
    {
        wxSize update;
        bool changed;
        wxSize after;
    };
    const Case cases[] = {
        {{-1, -1}, false, {120, 80}},
        {{120, 80}, false, {120, 80}},
        {{-1, 90}, true, {120, 90}},
        {{130, -1}, true, {130, 80}},
    };
    for (const Case& c : cases) {
        JobViewExtent extent;
        ASSERT_TRUE(extent.Update({120, 80}));
        EXPECT_EQ(extent.Update(c.update), c.changed);
        EXPECT_EQ(extent.Get(), c.after);
    }
}

TEST(JobViewRows, TooltipRowsUseTheTextHeightWithoutTheGap)
{
    // r = 16, three names: row 0 up to y 26, row 1 up to 42, row 2 up to 58, then none.
    const std::pair<int, int> cases[] = {{-5, 0}, {0, 0},  {25, 0}, {26, 1},
                                         {41, 1}, {42, 2}, {57, 2}, {58, -1}};
    for (const auto& [y, row] : cases)
        EXPECT_EQ(JobViewRows::TooltipRow(y, 16, 3), row) << "y " << y;
    EXPECT_EQ(JobViewRows::TooltipRow(0, 16, 0), -1) << "no names";
}

TEST(JobViewRows, ADoubleClickHitsANameOnlyOnItsText)
{
    // Texts 40 x 15 at x 28: the first from y 6 + start, each next 6 below the previous.
    const std::vector<wxSize> names(3, wxSize(40, 15));
    const struct
    {
        wxPoint point;
        int startY;
        int row;
    } cases[] = {
        {{30, 6}, 0, 0},   {{68, 21}, 0, 0},  {{69, 21}, 0, -1}, {{30, 27}, 0, 1}, {{30, 48}, 0, 2},
        {{30, 64}, 0, -1}, {{30, 90}, 0, -1}, {{30, 8}, -20, 1}, {{27, 8}, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << " from " << c.startY);
        EXPECT_EQ(JobViewRows::HitRow(c.point, 28, c.startY, names), c.row);
    }
    EXPECT_EQ(JobViewRows::HitRow({30, 8}, 28, 0, {}), -1);
}

TEST(SettingsColumn, IsAsWideAsItsWidestTextWithEmptyTextsCountingTheirOwnWidth)
{
    int measured = 0;
    const SettingsColumn::Measure measure = [&measured](const wxString& text) {
        ++measured;
        return static_cast<int>(text.length()) * 7;
    };
    struct Case
    {
        const char* name;
        std::vector<wxString> texts;
        int widest;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {"values", {"A4", "Letter", "A3"}, 42, {14, 42, 14}},
        {"all empty", {"", ""}, 5, {0, 0}},
        {"empty beside a narrow value", {"", "A"}, 7, {0, 7}},
        {"no jobs", {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsColumn column;
        column.Assign(c.texts, measure, /*emptyWidth=*/5);
        EXPECT_EQ(column.GetWidestText(), c.widest);
        EXPECT_EQ(column.GetTextWidths(), c.widths);
        EXPECT_EQ(column.GetTexts(), c.texts);
    }
    SettingsColumn column;
    measured = 0;
    column.AssignAll(500, "Gloss", measure, 5);
    EXPECT_EQ(measured, 1) << "one text, measured once";
    EXPECT_EQ(column.GetWidestText(), 35);
    EXPECT_EQ(column.GetTextWidths(), std::vector<int>(500, 35));
}
