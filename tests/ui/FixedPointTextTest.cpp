// The text rules of the float spin field without a display: what may be typed, what a typed text
// stores, how values show, where the caret goes after a refused edit, and the range texts.
// Numbers follow the C library's numeric locale: '.' here unless a test sets German.
#include "FixedPointText.h"

#include "ScopedLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <climits>
#include <string>

namespace {

FixedPointText Rules(const char* format, int32_t min = 0, int32_t max = 10000, int precision = 2)
{
    return FixedPointText(format, precision, min, max, '.');
}

} // namespace

TEST(FixedPointText, RefusesTextsThatAreNoNumberOfTheFormat)
{
    struct Case
    {
        const char* format;
        int32_t min;
        const char* text;
        bool wrong;
    };
    const Case cases[] = {
        {"%0.2f", 0, "", false},
        {"%0.2f", 0, ".", false},
        {"%0.2f", 0, "1.", false},
        {"%0.2f", 0, "1.23", false},
        {"%0.2f", 0, "1.234", true}, // a third decimal
        {"%0.2f", 0, "12a", true},
        {"%0.2f", 0, " 1", true},
        {"%0.2f", 0, "1..", true}, // two separators
        {"%0.2f", 0, "-", true},   // no negative numbers in the range
        {"%0.2f", 0, "-1", true},
        {"%0.2f", -500, "-", false},
        {"%0.2f", -500, "-1.5", false},
        {"%0.2f", -500, "1-", true},
        {"%0.2f", -500, "--1", true},
        {"%d", 0, "12", false},
        {"%d", 0, "1.", true}, // a whole-number format takes no separator
        {"%.03f", 0, "1.006", false},
        {"%.03f", 0, "1.0061", true},
        {"%.01f", 0, "1.25", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " min " << c.min << " \"" << c.text << "\"");
        EXPECT_EQ(Rules(c.format, c.min).IsWrongFormat(c.text), c.wrong);
    }
}

TEST(FixedPointText, StoresATypedTextRoundedHalfAwayFromZero)
{
    struct Case
    {
        const char* format;
        int32_t min;
        const char* text;
        long stored;
    };
    const Case cases[] = {
        {"%0.2f", 0, "1.23", 123},
        {"%0.2f", 0, "100.5", 10050},
        {"%.03f", -500, "1.006", 101},
        {"%.03f", -500, "-1.006", -101},
        {"%.03f", -500, "1.004", 100},
        {"%0.2f", 0, "1.", 100},
        // A long run of digits stays out of the range instead of wrapping into it.
        {"%0.2f", 0, "99999999999", INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Rules(c.format, c.min).GetTypedValue(c.text), c.stored);
    }
}

TEST(FixedPointText, ReadsATextThatDoesNotConvertAsOneStepBelowTheMinimum)
{
    struct Case
    {
        int32_t min;
        const char* text;
        long stored;
    };
    const Case cases[] = {
        {5000, "", 4999}, // 49.99 with a minimum of 50.00, not 4999.00
        {5000, ".", 4999},
        {0, "", -1},
        {-500, "-", -501},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "min " << c.min << " \"" << c.text << "\"");
        EXPECT_EQ(Rules("%0.2f", c.min).GetTypedValue(c.text), c.stored);
    }
}

TEST(FixedPointText, ShowsValuesInTheFormatAndStepsByTheLastDigitShown)
{
    struct Case
    {
        const char* format;
        int precision;
        long value;
        const char* shown;
        int32_t unit;
    };
    const Case cases[] = {
        {"%0.2f", 2, 12345, "123.45", 1},
        {"%0.2f", 2, -5, "-0.05", 1},
        {"%.02f", 2, 5, "0.05", 1},
        {"%.01f", 2, 9999, "100.0", 10},
        {"%.03f", 2, 101, "1.010", 1},
        // A whole-number format shows the whole part of the value.
        {"%d", 2, 199, "1", 100},
        {"%d", 2, -150, "-1", 100},
        {"%0.2f", 0, 7, "7.00", 1},
        // Nine decimals at most: the divisor of a 32-bit value must not overflow.
        {"%0.2f", 30, 1000000000, "1.00", 10000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " precision " << c.precision << " "
                                        << c.value);
        const FixedPointText rules = Rules(c.format, 0, 10000, c.precision);
        EXPECT_EQ(rules.GetDisplayValue(c.value), c.shown);
        EXPECT_EQ(rules.GetUnitValue(), c.unit);
    }
}

TEST(FixedPointText, PutsTheCaretWhereARefusedCharacterWasTyped)
{
    struct Case
    {
        const char* oldText;
        const char* newText;
        long from, to;
    };
    const Case cases[] = {
        {"1.23", "1.234", 4, 4}, // typed at the end
        {"1.23", "1.273", 3, 3}, // typed in the middle
        {"", "x", 0, 0},
        {"12", "2", 0, 2},   // a deletion selects what it took
        {"abc", "abc", 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.oldText << " -> " << c.newText);
        long from = -1;
        long to = -1;
        FixedPointText::GetSelection(c.oldText, c.newText, from, to);
        EXPECT_EQ(from, c.from);
        EXPECT_EQ(to, c.to);
    }
}

TEST(FixedPointText, ClampsOrWrapsAtTheRange)
{
    const FixedPointText rules = Rules("%0.2f", -500, 500);
    struct Case
    {
        long value;
        bool wrap;
        long result;
    };
    const Case cases[] = {
        {501, false, 500}, {501, true, -500}, {-501, false, -500},
        {-501, true, 500}, {500, true, 500},  {0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << (c.wrap ? " wrapping" : ""));
        EXPECT_EQ(rules.Clamp(c.value, c.wrap), c.result);
    }
}

TEST(FixedPointText, WritesTheRangeInItsFormatWithoutTakingItAsAPrintfFormat)
{
    struct Case
    {
        const char* rangeFormat;
        const char* text;
    };
    const Case cases[] = {
        {"", "(0.00-100.00)"},
        {"mm", "(0.00-100.00)"},
        {"(%s-%s)", "(0.00-100.00)"},
        {"from %s to %s mm", "from 0.00 to 100.00 mm"},
        {"%d: %s %s %s", "%d: 0.00 100.00 %s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rangeFormat);
        EXPECT_EQ(Rules("%0.2f").GetRangeText(c.rangeFormat), c.text);
    }
}

TEST(FixedPointText, MakesRoomForTheMaximumWithADigitOnEachSideAndTheMinusSign)
{
    EXPECT_EQ(Rules("%0.2f", -500, 500).GetWidestText(), "-95.009");
    EXPECT_EQ(Rules("%0.2f", 0, 10000).GetWidestText(), "9100.009");
}

TEST(FixedPointText, UsesTheLocalesDecimalSeparator)
{
    ScopedLocale german(LC_ALL, "de_DE.UTF-8");
    if (!german.IsSet())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/setup.sh generates it)";
    ASSERT_EQ(FixedPointText::LocaleDecimalSeparator(), ',');
    const FixedPointText rules("%0.2f", 2, 0, 10000, FixedPointText::LocaleDecimalSeparator());
    EXPECT_EQ(rules.GetDisplayValue(12345), "123,45");
    EXPECT_FALSE(rules.IsWrongFormat("1,5"));
    EXPECT_TRUE(rules.IsWrongFormat("1.5"));
    EXPECT_EQ(rules.GetTypedValue("1,5"), 150);
    EXPECT_EQ(rules.GetTypedValue(","), -1);
}
