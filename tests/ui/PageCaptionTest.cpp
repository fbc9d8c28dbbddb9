// Captions of the mixed-media strip: insert and tab ranges with room for the marker, and the
// fitting of a caption into its pictures' width.
#include "PageCaption.h"

#include <gtest/gtest.h>

namespace {

// Every character 5 pixels wide.
int FixedWidth(const wxString& text)
{
    return 5 * static_cast<int>(text.length());
}

} // namespace

TEST(PageCaption, LeavesRoomForTheInsertMarkerOnTheSideOfTheInsert)
{
    const PageCaption before = PageCaption::ForInsert(L"^5");
    EXPECT_EQ(before.text, "     [5]");
    EXPECT_TRUE(before.hasMarker);
    EXPECT_TRUE(before.markerBefore);
    EXPECT_EQ(before.GetMarkerX(30, 40), 30) << "at the text's left end";

    const PageCaption after = PageCaption::ForInsert(L"5^");
    EXPECT_EQ(after.text, "[5]    ");
    EXPECT_FALSE(after.markerBefore);
    EXPECT_EQ(after.GetMarkerX(30, 40), 60) << "10 pixels inside the right end";

    EXPECT_EQ(PageCaption::ForInsert(L"^1,^4-6").text, "     [1,4-6]");
    EXPECT_EQ(PageCaption::ForInsert(L"7").text, "[7]    ") << "a tab after page 7";
    EXPECT_FALSE(PageCaption::Plain("3-4").hasMarker);
}

TEST(PageCaption, CutsATooWideCaptionCharacterByCharacterEndingInDots)
{
    struct Case
    {
        const char* text;
        int maxWidth;
        const char* fitted;
        int width;
    };
    const Case cases[] = {
        {"Page Range 3-4", 70, "Page Range 3-4", 70}, // fits exactly
        {"Page Range 3-4", 69, "Page Range...", 65},
        {"Page Range 3-4", 40, "Page ...", 40},
        {"Page Range 3-4", 15, "...", 15},
        {"Page Range 3-4", 10, "...", 15}, // nothing left to cut: the dots stay wider
        {"", 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " in " << c.maxWidth);
        wxString text = c.text;
        EXPECT_EQ(PageCaption::FitWidth(FixedWidth, c.maxWidth, text), c.width);
        EXPECT_EQ(text, c.fitted);
    }
}
