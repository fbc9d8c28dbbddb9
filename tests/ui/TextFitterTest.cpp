// The text-fitting rules without a display: each character is as wide as a table says, so every
// width below can be counted by hand.
#include "TextFitter.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Widths: blank 3, '.' 2, 'A' 7, ',' 3, every other character 6.
int CharWidth(wxUniChar c)
{
    static const std::map<wxUniChar, int> widths = {{' ', 3}, {'.', 2}, {'A', 7}, {',', 3}};
    const auto it = widths.find(c);
    return it != widths.end() ? it->second : 6;
}

int Width(const wxString& text)
{
    int width = 0;
    for (const wxUniChar c : text)
        width += CharWidth(c);
    return width;
}

TextFitter Fitter()
{
    return TextFitter(Width);
}

} // namespace

TEST(TextFitting, PadsWithBlanksUpToTheWidth)
{
    struct Case
    {
        const char* text;
        int width;
        const char* padded;
        int firstTooWide;
    };
    const Case cases[] = {
        {"ab", 12, "ab", 15},     // already at the width: no blank fits
        {"ab", 18, "ab  ", 21},   // 12 + 3 + 3
        {"ab", 20, "ab  ", 21},   // a third blank would reach 21
        {"abcd", 10, "abcd", 27}, // already wider: unchanged
        {"", 7, "  ", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + std::string(" into ") + std::to_string(c.width));
        wxString text = c.text;
        EXPECT_EQ(Fitter().PadWithBlanks(text, c.width), c.firstTooWide);
        EXPECT_EQ(text, c.padded);
        const int blanks = TextFitter::BlanksThatFit(Width(c.text), c.width, CharWidth(' '));
        EXPECT_EQ(c.text + wxString(' ', static_cast<std::size_t>(blanks)), c.padded);
    }
}

TEST(TextFitting, PaddingStopsWhenABlankAddsNoWidth)
{
    const TextFitter fitter(
        [](const wxString& text) { return static_cast<int>(text.Strip().length()); });
    wxString text = "ab";
    EXPECT_EQ(fitter.PadWithBlanks(text, 10), 2);
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(TextFitter::BlanksThatFit(2, 10, /*blankWidth=*/0), 0);
}

TEST(TextFitting, ShortensWithDotsUntilTheRestIsNarrower)
{
    struct Case
    {
        const char* text;
        int maxWidth;
        bool shortened;
        const char* result;
    };
    const Case cases[] = {
        {"abcdef", 37, false, "abcdef"}, // 36 wide: narrower than the width
        {"abcdef", 36, true, "abcd..."}, // exactly as wide is shortened: 24 + 6 < 36
        {"abcdef", 31, true, "abcd..."}, // 24 + 6 = 30 < 31
        {"abcdef", 30, true, "abc..."},  // 18 + 6 < 30
        {"abcdef", 5, true, "a..."},     // one character always stays
        {"a", 2, false, "a"},            // a single character is never shortened
        {"", 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + std::string(" into ") + std::to_string(c.maxWidth));
        wxString text = c.text;
        EXPECT_EQ(Fitter().ShortenWithDots(text, c.maxWidth), c.shortened);
        EXPECT_EQ(text, c.result);
    }
}

TEST(TextFitting, BreaksLinesAtBlanksCommasOrWhereAWordOverflows)
{
    struct Case
    {
        const char* what;
        const char* text;
        int maxWidth;
        bool broken;
        const char* lines;
    };
    const Case cases[] = {
        // "alpha beta " is 30 + 3 + 24 + 3 = 60 wide.
        {"the first line keeps its blank", "alpha beta gamma", 60, true, "alpha beta \ngamma"},
        {"one line", "alpha beta", 60, false, "alpha beta"},
        {"after a comma", "alpha,beta,gamma", 40, true, "alpha,\nbeta,\ngamma"},
        {"a word wider than the width is cut after the overflowing character", "abcdefghij", 25,
         true, "abcde\nfghij"},
        {"a blank at the start of a line", "ab  cd", 12, true, "ab \n \ncd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wxString text = c.text;
        EXPECT_EQ(Fitter().BreakIntoLines(text, c.maxWidth, /*alignRight=*/false), c.broken);
        EXPECT_EQ(text, c.lines);
    }
}

TEST(TextFitting, AlignsBrokenLinesToTheRightEdge)
{
    wxString text = "alpha beta gamma";
    ASSERT_TRUE(Fitter().BreakIntoLines(text, 62, /*alignRight=*/true));
    // "alpha beta " is 60 wide: no blank fits before it; "gamma" (30) takes ten (30 + 30).
    EXPECT_EQ(text, "alpha beta \n          gamma");
}

TEST(TextFitting, TruncatesTheEndOrTheMiddle)
{
    struct Case
    {
        const char* text;
        int width;
        bool inMiddle;
        const char* result;
    };
    // "..." is 6 wide and "A" 7; "abcdefghij" is 60 wide, "abcdefghijklmnop" 96.
    const Case cases[] = {
        {"abcdefghij", 60, false, "abcdefghij"}, // fits: unchanged
        {"abcdefghij", 60, true, "abcdefghij"},
        // (60 - 40 + 6) / 7 = 3 to drop: "abcdefg..." (48) and "abcdef..." (42) are too wide.
        {"abcdefghij", 40, false, "abcde..."},
        // Half of the 7 kept is 3: "abc...hij" (42) is too wide; the left side loses one first.
        {"abcdefghij", 40, true, "ab...hij"},
        // 8 to drop, half 4: "abcd...mnop" (54), then "abc...mnop" (48) are too wide; then the
        // right side loses two.
        {"abcdefghijklmnop", 40, true, "abc...op"},
        // 10 to drop, half 3: "abc...nop", "ab...nop" too wide; "ab...p" (24) fits.
        {"abcdefghijklmnop", 30, true, "ab...p"},
        {"abcdefghij", 5, false, "..."}, // 8 to drop: "ab...", "a..." too wide, the dots stay
        {"abcdefghij", 0, false, "..."},
        {"abcdefghij", 0, true, "..."},
        {"ab", 1, false, ""}, // (12 - 1 + 6) / 7 = 2 to drop: nothing is left at the end
        {"ab", 1, true, "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + std::string(c.inMiddle ? " middle " : " end ") +
                     std::to_string(c.width));
        EXPECT_EQ(Fitter().Truncate(c.text, c.width, c.inMiddle), c.result);
    }
}

TEST(TextFitting, TruncatesInAFontWhoseAHasNoWidth)
{
    const TextFitter fitter(
        [](const wxString& text) { return text == "A" ? 0 : static_cast<int>(text.length()) * 5; });
    // The estimate counts "A" as one pixel wide: every character is to go.
    EXPECT_EQ(fitter.Truncate("abcdefghij", 30, /*inMiddle=*/false), "");
    EXPECT_EQ(fitter.Truncate("abcdefghij", 30, /*inMiddle=*/true), "...");
}

TEST(TextFitting, BreaksIntoWordLinesOnlyBetweenWords)
{
    struct Case
    {
        const wchar_t* text;
        int width;
        std::vector<std::wstring> lines;
    };
    // Every character but the blank and the comma is 6 wide.
    const Case cases[] = {
        {L"Saddle(Left)", 200, {L"Saddle(Left)"}},
        // A parenthesis starts a word: never "Rückstichheftung(Lin" and "ks)".
        {L"Rückstichheftung(Links)", 120, {L"Rückstichheftung", L"(Links)"}},
        {L"Klebebindung(Rechts)", 100, {L"Klebebindung", L"(Rechts)"}},
        // After a comma the blank ends the line; the line drops it.
        {L"Rückstichheftung, ineinandergesteckt(Links)",
         120,
         {L"Rückstichheftung,", L"ineinandergesteckt", L"(Links)"}},
        {L"Punto metallico a fascicoli inseriti(Sinistra)",
         120,
         {L"Punto metallico a", L"fascicoli inseriti", L"(Sinistra)"}},
        // A word wider than the width stands whole on its line.
        {L"Ineinandergesteckt(Oben)", 60, {L"Ineinandergesteckt", L"(Oben)"}},
        // Ideographs are words of their own.
        {L"嵌套骑马钉(左)", 24, {L"嵌套骑马", L"钉(左)"}},
        {L"Off", 6, {L"Off"}},
        {L"", 60, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        std::vector<std::wstring> lines;
        for (const wxString& line : Fitter().WordLines(c.text, c.width))
            lines.push_back(line.ToStdWstring());
        EXPECT_EQ(lines, c.lines);
    }
}
