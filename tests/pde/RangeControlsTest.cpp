/*
 * Checks the numeric controls: how a value is limited, how it is written as a string and read
 * back, and which PostScript it produces. Values go in as numbers or as strings, the control
 * adjusts them, and the result is read through the getter, the value string or the injected code.
 * The last case repeats the formatting under locales with a decimal comma, because the stored
 * strings and the PostScript must not depend on the locale.
 */
#include "PPDXCustomPageSizeControl.h"
#include "PPDXFloatRangeControl.h"
#include "PPDXInterface.h"
#include "PPDXRangeControl.h"
#include "ScopedLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// Fixes the keyword *Copies, which is also the placeholder name that the injected code has to use.
// The code is copied byte by byte into the control's own type and may be empty.
PPDXRangeControl IntegerRange(int64_t minimum, int64_t maximum, int64_t increment,
                              int64_t defaultValue, const std::string& code = "")
{
    return PPDXRangeControl("*Copies", CFString(L"Copies"), ControlFlags(),
                            PostScriptCode(code.begin(), code.end()), minimum, maximum, increment,
                            defaultValue, true);
}

// PostScript is called twice: with null it only returns the number of bytes, and with a buffer of
// that size it writes them. The control must not change between the calls, or the size would no
// longer fit.
std::string RangePostScriptOf(PPDXControl& control)
{
    std::string bytes(control.PostScript(nullptr), '\0');
    control.PostScript(bytes.data());
    return bytes;
}

} // namespace

TEST(PPDXRangeControl, SetValueRoundsTowardZeroThenClamps)
{
    struct Case
    {
        int64_t minimum, maximum, increment, value, expected;
    };
    // Rounding drops the remainder toward zero before the limits apply: 12 by 5 gives 10, and -7
    // by 5 gives -5, which a minimum of 0 then lifts to 0. An upper limit that is no multiple
    // cannot be reached: 100 by 7 gives 98. The lowest 64-bit value with increment -1 is there
    // because that division overflows in C++.
    const Case cases[] = {
        {1, 999, 1, 1500, 999},
        {1, 999, 1, 0, 1},
        {0, 100, 5, 12, 10},
        {0, 100, 5, -7, 0},
        {-100, 100, 5, -7, -5},
        {0, 100, 7, 100, 98},
        {0, 10, 0, 7, 7}, // increment 0: no rounding, no division
        {std::numeric_limits<int64_t>::min(), 0, -1, std::numeric_limits<int64_t>::min(),
         std::numeric_limits<int64_t>::min()},
        {3, 1, 1, 2, 1}, // limits the wrong way round: the maximum wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "increment " << c.increment << " value " << c.value);
        PPDXRangeControl range = IntegerRange(c.minimum, c.maximum, c.increment, c.minimum);
        range.SetValue(c.value);
        EXPECT_EQ(range.GetValue(), c.expected);
    }
}

TEST(PPDXRangeControl, TheValueStringIsReadAndWritten)
{
    PPDXRangeControl range = IntegerRange(1, 999, 1, 1);
    range.SetCurrentControlWithCFString(CFString(L"25"));
    EXPECT_EQ(range.GetValue(), 25);
    EXPECT_EQ(range.CopyCurrentControlValueString(), CFString(L"25"));
    // Text without a number ends at 1, which here is both the lower limit and the default.
    range.SetCurrentControlWithCFString(CFString(L"abc"));
    EXPECT_EQ(range.GetValue(), 1);
    range.ResetToDefaultValue();
    EXPECT_EQ(range.GetValue(), 1);
}

TEST(PPDXRangeControl, TheInjectedCodeFollowsTheValue)
{
    PPDXRangeControl range = IntegerRange(1, 999, 1, 3, "/C <*Copies> def\n");
    // The value appears twice, in the feature's opening line and in place of the <*Copies> marker,
    // and both must follow a later SetValue.
    EXPECT_EQ(RangePostScriptOf(range), "%%BeginFeature: *Copies 3\n/C 3 def\n%%EndFeature\n");
    range.SetValue(4);
    EXPECT_EQ(RangePostScriptOf(range), "%%BeginFeature: *Copies 4\n/C 4 def\n%%EndFeature\n");

    // Without code the feature block is still written, with an empty line where the code would
    // stand.
    PPDXRangeControl bare = IntegerRange(1, 9, 1, 2);
    EXPECT_EQ(RangePostScriptOf(bare), "%%BeginFeature: *Copies 2\n\n%%EndFeature\n");
    PPDXRangeControl nameless("", CFString(L"x"), ControlFlags(), PostScriptCode{'x'}, 0, 1, 1, 0,
                              true);
    // An empty keyword gives no output at all, even though this control does have code.
    EXPECT_EQ(nameless.PostScript(nullptr), 0u);
}

TEST(PPDXFloatRangeControl, ClampsAndFormatsItsValue)
{
    const std::string code = "<*QnGamma> setgamma\n";
    PPDXFloatRangeControl gamma("*QnGamma", CFString(L"Gamma"), ControlFlags(),
                                PostScriptCode(code.begin(), code.end()), 0.5f, 3.0f, 0.0f, 1.5f,
                                true);
    EXPECT_EQ(gamma.CopyCurrentControlValueString(), CFString(L"1.500000"));
    // PostScript numbers have four decimals and are padded to nine characters, so 1.5 gets three
    // leading spaces; the value string uses six decimals and no padding.
    EXPECT_EQ(RangePostScriptOf(gamma), "%%BeginFeature: *QnGamma    1.5000\n   1.5000 setgamma\n"
                                   "%%EndFeature\n");
    // 7.25 is over the upper limit of 3 and 0.1 under the lower limit of 0.5, so each stops at its
    // limit, whether it arrives as text or as a number.
    gamma.SetCurrentControlWithCFString(CFString(L"7.25"));
    EXPECT_FLOAT_EQ(gamma.GetValue(), 3.0f);
    gamma.SetValue(0.1f);
    EXPECT_FLOAT_EQ(gamma.GetValue(), 0.5f);
    gamma.SetCurrentControlWithCFString(CFString(L"2.75"));
    EXPECT_FLOAT_EQ(gamma.GetValue(), 2.75f);
    EXPECT_EQ(RangePostScriptOf(gamma), "%%BeginFeature: *QnGamma    2.7500\n   2.7500 setgamma\n"
                                   "%%EndFeature\n");
}

TEST(PPDXCustomPageSizeControl, WidthAndHeightFromTheValueString)
{
    PPDXCustomPageSizeControl size("*CustomPrintSize", ControlFlags(), 72, 1224, 72, 1800);
    EXPECT_STREQ(size.UserName(), "Custom Page Size");
    EXPECT_TRUE(size.IsVisible());
    size.SetCurrentControlWithCFString(CFString(L"612 792"));
    EXPECT_FLOAT_EQ(size.GetWidth(), 612);
    EXPECT_FLOAT_EQ(size.GetHeight(), 792);
    // A single number serves for both sides, so the earlier height of 792 must not survive.
    size.SetCurrentControlWithCFString(CFString(L"612"));
    EXPECT_FLOAT_EQ(size.GetHeight(), 612);
    EXPECT_EQ(size.CopyCurrentControlValueString(), CFString(L"612.000000 612.000000"));
    size.SetWidth(5000); // not clamped
    EXPECT_FLOAT_EQ(size.GetWidth(), 5000);
    // The size adds no PostScript of its own, even with a width and height set.
    EXPECT_EQ(size.PostScript(nullptr), 0u);
}

// Under a locale whose decimal separator is a comma, the PostScript and the value strings that
// settings store keep the '.', and a stored value reads back with its fraction.
TEST(NumericControls, WriteNumbersWithAPointWhateverTheLocale)
{
    for (const char* locale : {"de_DE.UTF-8", "fr_FR.UTF-8"}) {
        SCOPED_TRACE(locale);
        const ScopedLocale numbers(LC_ALL, locale);
        // If the locale were not in force, the checks below would pass without testing anything,
        // so the case stops here.
        ASSERT_TRUE(numbers.IsSet()) << "scripts/setup.sh installs it";
        const std::string code = "<*QnGamma> setgamma\n";
        PPDXFloatRangeControl gamma("*QnGamma", CFString(L"Gamma"), ControlFlags(),
                                    PostScriptCode(code.begin(), code.end()), 0.5f, 3.0f, 0.0f,
                                    1.5f, true);
        EXPECT_EQ(RangePostScriptOf(gamma), "%%BeginFeature: *QnGamma    1.5000\n   1.5000 setgamma\n"
                                       "%%EndFeature\n");
        const CFString stored = gamma.CopyCurrentControlValueString();
        EXPECT_EQ(stored, CFString(L"1.500000"));
        // Moves the value away first, so that reading the string back has to change it. A reader
        // that expected a comma would stop at the point and give 1 instead of 1.5.
        gamma.SetValue(2.0f);
        gamma.SetCurrentControlWithCFString(stored);
        EXPECT_FLOAT_EQ(gamma.GetValue(), 1.5f);

        PPDXCustomPageSizeControl size("*CustomPrintSize", ControlFlags());
        // Both numbers carry a fraction, so losing either one at the decimal point would show in
        // the string.
        size.SetCurrentControlWithCFString(CFString(L"612.5 792.25"));
        EXPECT_EQ(size.CopyCurrentControlValueString(), CFString(L"612.500000 792.250000"));

        // The buffer size comes from the constant that goes with the function, which writes into
        // the caller's memory.
        char text[PPDXFloatStringBytes];
        EXPECT_STREQ(float2String(text, 1.5), "   1.5000");
    }
}
