// What the integer spin field accepts and how an arrow click pulls a typed number into the
// range, without a display.
#include "SpinTextRules.h"

#include <gtest/gtest.h>

TEST(SpinTextRules, AcceptsDigitsAndMinusSignsOnlyWhereTheRangeGoesBelowZero)
{
    struct Case
    {
        const char* text;
        int maxLength;
        int minimum;
        bool valid;
    };
    const Case cases[] = {
        {"", -1, 0, true},
        {"123", 3, 0, true},
        {"1234", 3, 0, false}, // one digit over the limit
        {"1234", -1, 0, true},
        {"-3", -1, -5, true},
        {"-", -1, 0, false},
        {"-3", -1, 0, false},
        // Where the minus signs stand is not checked here (kept as the field always did).
        {"5-", -1, -5, true},
        {"--1", -1, -5, true},
        {"1a", -1, 0, false},
        {"1 ", -1, 0, false},
        {"1.5", -1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.text << "\" max " << c.maxLength << " min "
                                        << c.minimum);
        EXPECT_EQ(IsValidSpinText(c.text, c.maxLength, c.minimum), c.valid);
    }
}

TEST(SpinTextRules, ClampsTheNumberAtTheTextsStartToTheNearerBound)
{
    struct Case
    {
        const char* text;
        std::optional<int> clamped;
    };
    const Case cases[] = {
        {"150", 100},        {"-7", 0}, {"50", std::nullopt}, {"100", std::nullopt},
        {"", std::nullopt},  // reads as 0, which lies in 0..100
        {"99999999999", 100}, {"5-", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ClampSpinText(c.text, 0, 100), c.clamped);
    }
    EXPECT_EQ(ClampSpinText("", 5, 10), 5) << "no number reads as 0";
    EXPECT_EQ(ClampSpinText("abc", 5, 10), 5);
}
