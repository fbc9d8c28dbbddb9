// The texts and drawing rules of the printer status and about panels that need no display:
// tray and toner levels, the yes/no rows and the disk and memory rows of the server's facts.
#include "JPAboutControls.h"
#include "PrinterLevels.h"

#include <gtest/gtest.h>

namespace {

// Level 0 draws no sheets, 1 to 25 two, 26 to 75 three and 76 to 100 four, while the negative
// level -1 still draws two. The toner's top edge moves down as the level falls, from 24 when full
// to 77 at 1; at 0 or below it is -1 instead of a position, and 250 is treated as 100.
TEST(PrinterLevels, TraySheetsAndTonerFillFollowTheLevel)
{
    const struct
    {
        int32_t level;
        int sheets;
    } trays[] = {{25, 2}, {26, 3},  {50, 3}, {51, 3}, {75, 3},
                 {76, 4}, {100, 4}, {1, 2},  {-1, 2}, {0, 0}};
    for (const auto& t : trays)
        EXPECT_EQ(PrinterLevels::SheetCount(t.level), t.sheets) << "level " << t.level;

    const struct
    {
        int32_t level;
        int top;
    } toners[] = {{100, 24}, {1, 77}, {50, 51}, {0, -1}, {-1, -1}, {250, 24}};
    for (const auto& t : toners)
        EXPECT_EQ(PrinterLevels::TonerFillTop(t.level), t.top) << "level " << t.level;
}

TEST(PrinterLevels, TrayLabelsNameReadyUnknownAndWarnOnlyOfAnEmptyTray)
{
    EXPECT_EQ(PrinterLevels::GetTextFromLevel(75), "75%");
    EXPECT_EQ(PrinterLevels::GetTextFromLevel(0), "0%");
    EXPECT_EQ(PrinterLevels::GetTextFromLevel(-1), "");
    // Ready matters only at level 0, where it replaces "0%" and the warning; -2 stays "Unknown"
    // and 50 stays "50%" either way.
    const struct
    {
        int32_t level;
        bool ready;
        const char* text;
        int drawnSheets;
        bool warns;
    } cases[] = {
        {0, true, "Ready", 3, false},     {0, false, "0%", 0, true},
        {-2, false, "Unknown", 0, false}, {-2, true, "Unknown", 0, false},
        {-1, false, "", 2, false},        {50, false, "50%", 3, false},
        {50, true, "50%", 3, false},
    };
    for (const auto& c : cases) {
        const PrinterLevels::TrayView view = PrinterLevels::GetTrayView(c.level, c.ready);
        EXPECT_EQ(view.text, c.text) << c.level << (c.ready ? " ready" : "");
        // The view carries its own level for drawing, which can differ from the reported one: a
        // ready tray at 0 draws three sheets, though SheetCount(0) is 0.
        EXPECT_EQ(PrinterLevels::SheetCount(view.drawnLevel), c.drawnSheets) << c.level;
        EXPECT_EQ(view.isEmptyWarning, c.warns) << c.level;
    }
}

// Case is ignored but the whole text must match, so "yes " with a trailing space counts as no.
TEST(AboutTexts, YesInAnyCaseIsYesAndEverythingElseNo)
{
    for (const char* yes : {"yes", "YES", "Yes", "yEs"})
        EXPECT_EQ(JPAboutControls::ConvertServerYesNo(yes), "Yes") << yes;
    for (const char* no : {"", "no", "yes ", "y", "true"})
        EXPECT_EQ(JPAboutControls::ConvertServerYesNo(no), "No") << no;
}

// Leading blanks are skipped, reading stops at the first character that is no digit, and values
// outside 32 bits stick at the nearer limit.
TEST(AboutTexts, NumbersReadAs32BitValuesAndShiftIntoGigaAndMegabytes)
{
    const struct
    {
        const char* text;
        int32_t number;
    } numbers[] = {{"1048576", 1048576},
                   {"  42 bytes", 42},
                   {"-7", -7},
                   {"", 0},
                   {"n/a", 0},
                   {"2147483647", 2147483647},
                   {"2147483648", 2147483647},
                   {"99999999999999999999", 2147483647},
                   {"-3000000000", INT32_MIN}};
    for (const auto& n : numbers)
        EXPECT_EQ(JPAboutControls::ReadNumber(n.text), n.number) << n.text;

    EXPECT_EQ(JPAboutControls::GetDiskText("", ""), "0 / 0 GB") << "no answers";
    EXPECT_EQ(JPAboutControls::GetDiskText("10737418240", "3221225472"), "2047 / 2047 GB")
        << "beyond 2^31 clamps";
    EXPECT_EQ(JPAboutControls::GetDiskText("5368709120x", "-1073741824"), "2047 / -1024 GB");
    // The clamped number is divided by 2^20: 1073741824 gives 1024, and 2147483647 gives 2047 with
    // the fraction dropped.
    EXPECT_EQ(JPAboutControls::GetDiskText("1073741824", "2147483647"), "1024 / 2047 GB");

    const wxString kind7 = "536870912";
    EXPECT_EQ(JPAboutControls::GetMemoryText("", nullptr), "0 MB") << "no answers";
    EXPECT_EQ(JPAboutControls::GetMemoryText("", &kind7), "0 MB") << "kind 16 decides";
    // Memory divides by 2^10 only. Given a first answer, the second one supplies the number,
    // 536870912 / 1024 = 524288; without a second, the first is used, 2048 / 1024 = 2.
    EXPECT_EQ(JPAboutControls::GetMemoryText("1", &kind7), "524288 MB");
    EXPECT_EQ(JPAboutControls::GetMemoryText("2048", nullptr), "2 MB") << "kind 7 failed";
    const wxString huge = "4294967296";
    EXPECT_EQ(JPAboutControls::GetMemoryText("1", &huge), "2097151 MB");
}

} // namespace
