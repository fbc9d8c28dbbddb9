/*
 * Tests a byte search with a skip table for its result offsets, case folding, start offsets and
 * pattern length limit. The searcher keeps its data and pattern between calls, so a later Search
 * can reuse them; a result of -1 means no match.
 */
#include "BoyerMoore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

int64_t Find(const std::string& pattern, const std::string& data, bool caseSensitive = true)
{
    BoyerMoore searcher;
    searcher.SetCaseSensitve(caseSensitive);
    searcher.SetSearchData(data.data(), data.size());
    return searcher.Search(0, pattern.data(), static_cast<uint16_t>(pattern.size()));
}

} // namespace

TEST(BoyerMoore, FindsTheFirstOccurrence)
{
    struct Case
    {
        const char* pattern;
        const char* data;
        int64_t offset;
    };
    // The first header line takes 10 bytes with its line break, hence offset 10. The repeated
    // letters of "aab" and "abab" test that a partial match doesn't shift the pattern past the
    // real one.
    const Case cases[] = {
        {"*PCFileName", "*% header\n*PCFileName: \"X.PPD\"", 10},
        {"*PCFileName", "*% header\nXPCFileName: \"X.PPD\"", -1},
        {"q", "abcdef", -1},
        {"f", "abcdef", 5},
        {"abcdefg", "abcdef", -1},
        {"aab", "aaaab", 2},
        {"abab", "abacabab", 4},
        {"ab", "ab", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " in " + c.data);
        EXPECT_EQ(Find(c.pattern, c.data), c.offset);
    }
}

TEST(BoyerMoore, CaseInsensitiveSearchMissesNoOccurrence)
{
    EXPECT_EQ(Find("PCFILENAME", "xx*pcfilename", /*caseSensitive=*/false), 3);
    // The last byte 'A' of the text has no upper-case twin in an unfolded skip table.
    EXPECT_EQ(Find("xa", "zzzXA", /*caseSensitive=*/false), 3);
    EXPECT_EQ(Find("PCFILENAME", "xx*pcfilename"), -1);
}

TEST(BoyerMoore, SearchesFromTheStartOffsetAndReportsRelativeToIt)
{
    const std::string data = "ab ab ab";
    BoyerMoore searcher("ab", 2, data.data(), data.size());
    EXPECT_EQ(searcher.Search(), 0);
    // A null pattern keeps the stored one. From offset 1 the next "ab" is at 3, reported as 3 - 1
    // = 2.
    EXPECT_EQ(searcher.Search(1, nullptr, 0), 2);
    // The first byte is the pattern's length. From offset 4 the match at 6 gives 2.
    const unsigned char pascal[] = {2, 'a', 'b'};
    EXPECT_EQ(searcher.Search(4, pascal), 2);
    EXPECT_EQ(searcher.Search(99, nullptr, 0), -1);
}

TEST(BoyerMoore, RefusesPatternsLongerThan256Bytes)
{
    const std::string data(600, 'a');
    const std::string longest(256, 'a');
    const std::string tooLong(257, 'a');
    BoyerMoore searcher;
    searcher.SetSearchData(data.data(), data.size());
    EXPECT_EQ(searcher.Search(0, longest.data(), 256), 0);
    EXPECT_EQ(searcher.GetSearchStringLength(), 256);
    EXPECT_EQ(searcher.Search(0, tooLong.data(), 257), -1);
    // A refused pattern also clears the one stored before.
    EXPECT_EQ(searcher.GetSearchStringLength(), 0);

    searcher.SetSearchString("abc", 3);
    char copy[3];
    // Three bytes hold two characters and the terminator, so the copy is cut short.
    searcher.GetSearchString(copy, sizeof copy);
    EXPECT_STREQ(copy, "ab");
}
