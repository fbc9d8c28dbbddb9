// Times of day on the locale's clock, without a display.
#include "ClockTexts.h"

#include <gtest/gtest.h>

// Runs MakeClockTexts over a table of times and am/pm texts and compares the four texts it
// returns. With both am and pm given, the hour runs from 1 to 12 and is padded with a space; if
// either is empty, it is a 24-hour value padded with a zero. So 13:05:07 gives " 1" with PM, but
// "13" without.
TEST(ClockTexts, FollowsTheTwelveOrTwentyFourHourClock)
{
    struct Case
    {
        int hour, minute, second;
        const char* am;
        const char* pm;
        const char* ampm; // null: a 24-hour clock, no am/pm text
        const char* hourText;
        const char* minuteText;
        const char* secondText;
    };
    const Case cases[] = {
        {0, 30, 0, "AM", "PM", "AM", "12", "30", "00"}, // midnight is 12 AM, not 0
        {9, 0, 0, "AM", "PM", "AM", " 9", "00", "00"},
        {11, 59, 59, "AM", "PM", "AM", "11", "59", "59"},
        {12, 0, 0, "AM", "PM", "PM", "12", "00", "00"},
        {13, 5, 7, "AM", "PM", "PM", " 1", "05", "07"},
        {23, 0, 1, "AM", "PM", "PM", "11", "00", "01"},
        {0, 5, 9, "", "", nullptr, "00", "05", "09"},
        {13, 5, 7, "", "", nullptr, "13", "05", "07"},
        {13, 5, 7, "AM", "", nullptr, "13", "05", "07"}, // both texts make a 12-hour clock
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute << ":" << c.second << " '"
                                        << c.am << "'/'" << c.pm << "'");
        const ClockTexts texts = MakeClockTexts(c.hour, c.minute, c.second, c.am, c.pm);
        // Null in the table means the optional must be empty; otherwise value_or turns a missing
        // text into "(none)", which fails as a readable mismatch.
        if (c.ampm == nullptr)
            EXPECT_FALSE(texts.ampm.has_value());
        else
            EXPECT_EQ(texts.ampm.value_or("(none)"), c.ampm);
        EXPECT_EQ(texts.hour, c.hourText);
        EXPECT_EQ(texts.minute, c.minuteText);
        EXPECT_EQ(texts.second, c.secondText);
    }
}
