// The watermark texts and colour rules without a window: darkness and grey, the face drawn, the
// position texts and the tooltip rows.
#include "WatermarkTexts.h"

#include "QnWatermark.h"
#include "UILanguageManager.h"

#include <gtest/gtest.h>

namespace T = WatermarkTexts;

// Round trip over all 101 whole percentages: the two functions must round so that no step is lost
// on the way back. The first two checks demand equal red, green and blue bytes, because
// DarknessOfColor reads one byte and would otherwise miss a tint.
TEST(WatermarkTexts, EveryDarknessComesBackFromItsGrey)
{
    for (int darkness = 0; darkness <= 100; ++darkness) {
        SCOPED_TRACE(darkness);
        const int grey = T::GreyOfDarkness(darkness);
        EXPECT_EQ(grey >> 16, grey & 0xFF);
        EXPECT_EQ((grey >> 8) & 0xFF, grey & 0xFF);
        EXPECT_EQ(T::DarknessOfColor(grey), darkness);
    }
    EXPECT_EQ(T::GreyOfDarkness(0), 0xFFFFFF);
    // Half of 255 is 127.5 and the expected byte is 0x7F, 127: the half is dropped, not rounded up
    // to 0x80.
    EXPECT_EQ(T::GreyOfDarkness(50), 0x7F7F7F);
    EXPECT_EQ(T::GreyOfDarkness(100), 0x000000);
}

TEST(WatermarkTexts, TheNewWatermarkGreysHaveTheirDarkness)
{
    // This direction rounds to the nearest percent: 0x40 is 64, and (255 - 64) / 255 is 74.9
    // percent, so 75; 0x78 is 120, which gives 52.9 and so 53. Cutting the fraction off would give
    // 74 and 52.
    EXPECT_EQ(T::DarknessOfColor(0x404040), 75);
    EXPECT_EQ(T::DarknessOfColor(0x787878), 53);
    // Only the blue part counts.
    EXPECT_EQ(T::DarknessOfColor(0x0000FF), 0);
}

// The whole name is compared, case included; a name that differs in case or has a suffix comes
// back unchanged.
TEST(WatermarkTexts, OnlyCourierInItsExactCaseIsDrawnAsCourierNew)
{
    EXPECT_EQ(T::FontFace("Courier"), "Courier New");
    EXPECT_EQ(T::FontFace("courier"), "courier");
    EXPECT_EQ(T::FontFace("Courier-Bold"), "Courier-Bold");
    EXPECT_EQ(T::FontFace("Helvetica"), "Helvetica");
}

TEST(WatermarkTexts, PositionsShowInTheModelsUnit)
{
    struct Case
    {
        int coordinate;
        const char* unit;
        int divisor;
        const char* text;
    };
    // A coordinate divided by its divisor counts 72 to the inch. 7250 / 100 / 72 is 1.0069, shown
    // as 1.01; 72 / 72 inch is 25.4 mm, shown as 25.
    const Case cases[] = {
        {7200, "Inch", 100, "1"}, {3600, "Inch", 100, "0.5"}, {-3600, "Inch", 100, "-0.5"},
        {72, "MM", 1, "25"},      {0, "MM", 1, "0"},          {7250, "Inch", 100, "1.01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coordinate << " " << c.unit);
        EXPECT_EQ(T::PositionSetting(c.coordinate, c.unit, c.divisor), c.text);
    }
    EXPECT_EQ(T::PositionText(7200, 3600, "Inch", 100), "x: 1; y: 0.5 Inch");
    EXPECT_EQ(T::PositionText(72, 0, "MM", 1), "x: 25; y: 0 Millimeter");
    // Only both coordinates at zero mean centring; a single zero, like the y in the line above, is
    // still printed.
    EXPECT_EQ(T::PositionText(0, 0, "MM", 1), "Automatically center");
}

// The tooltip takes no mnemonic: the catalogs' marks, "A&utomatisch" or "(&U)", must not show.
TEST(WatermarkTexts, TheCentredPositionShowsNoMnemonicInTheShippedLanguages)
{
    const struct
    {
        wxLanguage language;
        const char* text; // UTF-8
    } cases[] = {
        {wxLANGUAGE_GERMAN, "Automatisch zentrieren"},
        {wxLANGUAGE_JAPANESE, "自動的に中央揃え"},
        {wxLANGUAGE_CHINESE_SIMPLIFIED, "自动居中"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(UILanguageManager::LoadStringTable(DECK_BUILD_LIBRARY_DIR "/lib", c.language));
        EXPECT_EQ(T::PositionText(0, 0, "MM", 1).utf8_string(), c.text);
    }
    // The string table is shared by the whole process, so it is dropped for the tests that follow.
    UILanguageManager::DeleteStringTable();
}

TEST(WatermarkTexts, TooltipRowsComeInOrderForWhatThePrinterSupports)
{
    QnWatermark watermark(L"Helvetica", 0x10FF80, 100);
    watermark.SetFontSize(48);
    watermark.SetAngle(-30);
    struct Case
    {
        T::TooltipFeatures features;
        std::vector<wxString> names;
    };
    // Read from the expected rows, the three flags are colour, position and style; without colour
    // a single Darkness row replaces Red, Green and Blue.
    const Case cases[] = {
        {{true, true, false}, {"Font", "Size", "Angle", "Red", "Green", "Blue", "Position"}},
        {{false, false, true}, {"Font", "Size", "Style", "Angle", "Darkness"}},
        {{false, true, false}, {"Font", "Size", "Angle", "Darkness", "Position"}},
    };
    for (const Case& c : cases) {
        const std::vector<T::TooltipRow> rows = T::TooltipRows(watermark, c.features, "here");
        std::vector<wxString> names;
        for (const T::TooltipRow& row : rows)
            names.push_back(row.name);
        EXPECT_EQ(names, c.names);
    }
    const std::vector<T::TooltipRow> rows = T::TooltipRows(watermark, {true, true, false}, "here");
    const std::vector<wxString> values{"Helvetica", "48", "-30", "16", "255", "128", "here"};
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].value, values[i]) << rows[i].name;
    EXPECT_EQ(rows[0].separator, ": ");
    EXPECT_EQ(rows[3].separator, ":");
    const std::vector<T::TooltipRow> grey = T::TooltipRows(watermark, {false, false, true}, "");
    EXPECT_EQ(grey[2].value, "TBD");
    // The same colour on a grey printer: the blue byte 0x80 is 128, and (255 - 128) / 255 is 49.8
    // percent, rounded to 50.
    EXPECT_EQ(grey[4].value, "50%");
}
