#include "quickaccess/IconLookupTable.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>

TEST(IconLookupTable, MatchesKeywordAndSelectionExactly)
{
    IconLookupTable table;
    table.Parse("1,QnAccount,icons/account.png\n"
                "2,QnDuplex,,None,icons/duplex-off.png\r\n"
                "3,QnDuplex,DuplexNoTumble,icons/duplex-long.png\n"
                "4,QnStaple,Corner,images/staple.gif\n"
                "5,QnSort,Sort,icons/sort.png");
    const struct
    {
        const char* keyword;
        const char* selection;
        const char* path;
    } cases[] = {
        {"QnAccount", "", "icons/account.png"},      // three fields: the empty selection only
        {"QnAccount", "On", ""},
        {"QnDuplex", "None", "icons/duplex-off.png"}, // runs of commas are one separator
        {"QnDuplex", "DuplexNoTumble", "icons/duplex-long.png"},
        {"QnDuplex", "DuplexTumble", ""},            // a value without a line has no icon
        {"qnduplex", "None", ""},                    // case-sensitive
        {"QnStaple", "Corner", ""},                  // no "png" in the path
        {"QnSort", "Sort", "icons/sort.png"},        // the last line without terminator
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + "/" + c.selection);
        EXPECT_EQ(table.GetIconPath(c.keyword, c.selection), c.path);
    }
}

TEST(IconLookupTable, ShortLongAndSurplusLinesAreBounded)
{
    IconLookupTable table;
    const std::string longKeyword(100, 'K');
    const std::string longPath = "icons/" + std::string(200, 'p') + ".png";
    std::string text = "1,OnlyKeyword\n"
                       "2,NoPath,Selection\n"
                       "3," + longKeyword + ",icons/long.png\n"
                       "4,LongPath," + longPath + "\n" +
                       std::string(5000, 'x') + "\n";
    for (int i = 0; i < 1200; ++i)
        text += std::to_string(i) + ",Many,S" + std::to_string(i) + ",icons/many.png\n";
    table.Parse(text);
    EXPECT_EQ(table.Size(), IconLookupTable::MaxEntries);
    EXPECT_EQ(table.GetIconPath(longKeyword.substr(0, 63), ""), "icons/long.png");
    // Cut to 127 bytes the path no longer names a png.
    EXPECT_EQ(table.GetIconPath("LongPath", ""), "");
    // One entry before them: S0 to S997 make the 999.
    EXPECT_EQ(table.GetIconPath("Many", "S997"), "icons/many.png");
    EXPECT_EQ(table.GetIconPath("Many", "S998"), "");
}

TEST(IconLookupTable, AMissingFileLeavesTheTableEmpty)
{
    TempFolder folder;
    IconLookupTable table;
    table.Read(folder.Path() / "icons/lookup.csv");
    EXPECT_TRUE(table.IsEmpty());
    table.Read(folder.Write("lookup.csv", "1,QnSort,Sort,icons/sort.png\n"));
    EXPECT_EQ(table.GetIconPath("QnSort", "Sort"), "icons/sort.png");
}
