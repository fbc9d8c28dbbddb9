/*
 * Runs labels through FindAccelIndex and checks the text left without its markers and the index of
 * the first single one, both with and without an output string.
 */
#include "FindAccelIndex.h"

#include <gtest/gtest.h>

TEST(FindAccelIndex, StripsMarkersAndFindsTheFirstSingleOne)
{
    struct Case
    {
        const char* label;
        const char* stripped;
        int index;
    };
    // The index counts in the stripped text: "A&&B &Cover" gives 4, the C of "A&B Cover".
    const Case cases[] = {
        {"Layout", "Layout", -1},
        {"&Print", "Print", 0},
        {"Pa&per", "Paper", 2},
        {"A&&B", "A&B", -1},
        {"A&&B &Cover", "A&B Cover", 4},
        {"&One &Two", "One Two", 0},
        {"End&", "End", -1},
        {"", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        wxString stripped;
        EXPECT_EQ(FindAccelIndex(c.label, &stripped), c.index);
        EXPECT_EQ(stripped, c.stripped);
        EXPECT_EQ(FindAccelIndex(c.label, nullptr), c.index);
    }
}
