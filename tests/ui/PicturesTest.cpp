// The built-in pictures rendered by the toolkit: every table row at its size and twice it, the
// theme's colours for symbols, one rendering per size.
#include "JPIconTables.h"
#include "JPPictureCache.h"
#include "QnIconInfo.h"
#include "QnOptionIconImages.h"

#include "GuiTest.h"
#include "PictureRows.h"

#include <wx/settings.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using BuiltInPictures = GuiTest;

// Whether any pixel of the picture is drawn.
bool HasInk(const wxImage& image)
{
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (!image.IsTransparent(x, y))
                return true;
        }
    }
    return false;
}

bool HasPixelOf(const wxImage& image, const wxColour& colour)
{
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (!image.IsTransparent(x, y) && image.GetRed(x, y) == colour.Red() &&
                image.GetGreen(x, y) == colour.Green() && image.GetBlue(x, y) == colour.Blue())
                return true;
        }
    }
    return false;
}

std::string Html(const wxColour& colour)
{
    return colour.GetAsString(wxC2S_HTML_SYNTAX).Lower().ToStdString();
}

} // namespace

TEST_F(BuiltInPictures, EveryTableRowRendersAtItsSizeAndTwiceIt)
{
    JPPictureCache cache;
    const std::vector<PictureRow> rows = AllPictureRows();
    ASSERT_GT(rows.size(), 390u);
    for (const PictureRow& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.picture, nullptr);
        const wxSize size(row.picture->width, row.picture->height);
        for (double scale : {1.0, 2.0}) {
            const wxBitmap& bitmap = cache.Bitmap(row.picture, scale);
            ASSERT_TRUE(bitmap.IsOk()) << "the renderer could not read the picture";
            EXPECT_NE(bitmap.GetMask(), nullptr);
            EXPECT_EQ(bitmap.GetSize(), size * scale);
            EXPECT_TRUE(HasInk(bitmap.ConvertToImage())) << "a blank picture";
        }
    }
}

TEST_F(BuiltInPictures, SymbolsTakeTheThemeColoursAndMeaningfulColoursStay)
{
    const std::string themed = JPPictureCache::ThemedSvg(
        R"(<svg><line stroke="#1b1b1b"/><rect fill="#fcfcfc"/><rect fill="#00a0e0"/></svg>)");
    EXPECT_NE(themed.find(Html(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT))),
              std::string::npos);
    EXPECT_NE(themed.find(Html(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW))),
              std::string::npos);
    EXPECT_NE(themed.find("#00a0e0"), std::string::npos) << "cyan means cyan";

    JPPictureCache cache;
    const wxImage locked = cache.Bitmap(JPIconTables::FindImage("vp_locked"), 2).ConvertToImage();
    EXPECT_TRUE(HasPixelOf(locked, wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)));
    const wxImage cmyk = cache.Bitmap(JPIconTables::FindImage("cmyk"), 2).ConvertToImage();
    EXPECT_TRUE(HasPixelOf(cmyk, wxColour(0x00, 0xa0, 0xe0)));
}

TEST_F(BuiltInPictures, AreRenderedOncePerSize)
{
    JPPictureCache cache;
    const SvgPicture* staple = FindOptionIconImage(4027);
    const wxBitmap& first = cache.Bitmap(staple);
    EXPECT_EQ(&cache.Bitmap(staple), &first);
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.Bitmap(staple, 2).GetSize(), wxSize(80, 80));
    EXPECT_EQ(cache.Count(), 2u);
    // The default icon's two ids share one picture, so one bitmap.
    cache.Bitmap(FindOptionIconImage(3050));
    cache.Bitmap(FindOptionIconImage(4853));
    EXPECT_EQ(cache.Count(), 3u);
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0u);
}

TEST_F(BuiltInPictures, ComeWithAMaskAndNoAlphaAsTheWindowTakesThem)
{
    // The window scales some pictures after InitAlpha, which refuses an image with alpha.
    JPPictureCache cache;
    for (double scale : {1.0, 2.0}) {
        const wxBitmap& lock = cache.Bitmap(JPIconTables::FindImage("vp_unlocked"), scale);
        ASSERT_NE(lock.GetMask(), nullptr);
        wxImage image = lock.ConvertToImage();
        EXPECT_FALSE(image.HasAlpha());
        const int body = static_cast<int>(3 * scale), bodyRow = static_cast<int>(10 * scale);
        EXPECT_TRUE(image.IsTransparent(0, 0)) << "the corner outside the lock";
        EXPECT_FALSE(image.IsTransparent(body, bodyRow)) << "the lock's body";
        image.InitAlpha();
        EXPECT_EQ(image.GetAlpha(0, 0), wxALPHA_TRANSPARENT);
    }
}

TEST_F(BuiltInPictures, JobPagePartsStandOnLightGreyForTheirPainter)
{
    // The job page painter masks light grey (240, 240, 240) itself.
    JPPictureCache cache;
    for (const char* name : {"Aa", "insert_arrow", "upleft", "downright"}) {
        SCOPED_TRACE(name);
        const wxImage image = cache.Bitmap(JPIconTables::FindImage(name)).ConvertToImage();
        const int right = image.GetWidth() - 1; // the top right corner, clear of every mark
        EXPECT_FALSE(image.IsTransparent(right, 0));
        EXPECT_EQ(image.GetRed(right, 0), 240);
        EXPECT_EQ(image.GetGreen(right, 0), 240);
        EXPECT_EQ(image.GetBlue(right, 0), 240);
    }
}

TEST_F(BuiltInPictures, NoPictureGivesTheNullBitmap)
{
    JPPictureCache cache;
    EXPECT_FALSE(cache.Bitmap(nullptr).IsOk());
    EXPECT_FALSE(cache.Bitmap(FindOptionIconImage(3050), 0).IsOk());
    EXPECT_EQ(cache.Count(), 0u);
}

TEST_F(BuiltInPictures, ABundleRendersEachPixelSizeOnceThroughTheCache)
{
    const SvgPicture* staple = FindOptionIconImage(4027);
    const wxBitmapBundle bundle = JPPictureCache::Bundle(staple);
    ASSERT_TRUE(bundle.IsOk());
    EXPECT_EQ(bundle.GetDefaultSize(), wxSize(40, 40));
    EXPECT_EQ(bundle.GetPreferredBitmapSizeAtScale(2), wxSize(80, 80));
    Pictures().Clear();
    const wxBitmap twice = bundle.GetBitmap(wxSize(80, 80));
    EXPECT_EQ(twice.GetSize(), wxSize(80, 80));
    EXPECT_EQ(twice.GetScaleFactor(), 2.0);
    EXPECT_EQ(twice.GetLogicalSize(), wxSize(40, 40));
    EXPECT_NE(twice.GetMask(), nullptr);
    bundle.GetBitmap(wxSize(80, 80));
    JPPictureCache::Bundle(staple).GetBitmap(wxSize(80, 80));
    EXPECT_EQ(Pictures().Count(), 1u) << "one rendering for every bundle of the picture";

    // Shown smaller than its table size: marked for that logical size.
    const wxBitmap small = JPPictureCache::Bundle(staple, wxSize(22, 22)).GetBitmap(wxSize(44, 44));
    EXPECT_EQ(small.GetLogicalSize(), wxSize(22, 22));
    EXPECT_EQ(small.GetSize(), wxSize(44, 44));
    EXPECT_FALSE(JPPictureCache::Bundle(staple, wxSize(0, 22)).IsOk());
}
