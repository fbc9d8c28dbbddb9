// The built-in pictures rendered by the toolkit: every table row at its size and twice it, the
// theme's colours for symbols, one rendering per size, the booklet type pictures' caption band
// and the cover arrows' colour.
#include "JPIconTables.h"
#include "JPPictureCache.h"
#include "QnIconInfo.h"
#include "QnOptionIconImages.h"

#include "GuiTest.h"
#include "PictureRows.h"
#include "Screenshot.h"

#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using BuiltInPictures = GuiTest;

// Whether any pixel of the picture is drawn.
bool HasInk(const wxImage& image)
{
    // The image's mask or alpha decides what counts as drawn. An image with neither has no
    // transparent pixel, so its very first pixel counts as ink, however empty it looks; a caller
    // that needs proof of a mask has to check for it separately.
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (!image.IsTransparent(x, y))
                return true;
        }
    }
    return false;
}

// The match is exact in all three channels, so a pixel blended at a smoothed edge does not count:
// the colour must fill at least one whole pixel. Masked pixels are skipped, or the mask's own
// colour could pass for a drawn one.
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

// How far apart two pictures of one size look: their ink (drawn pixels not in the paper's
// colour), each pixel weighted by its darkness and colour, blurred over 5 x 5 pixels so that a
// line moved by a pixel or two counts little, then the sum of the differences over the sum of
// the larger of the two at each pixel (0 the same, 1 nothing in common).
double LookApart(const wxImage& a, const wxImage& b)
{
    // Measuring ink from the window colour means that an area filled with that colour weighs the
    // same as one not drawn at all.
    const wxColour paper = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    // Both images are walked with the size of the first, so they must be equally large; a caller
    // with two sizes rescales one beforehand.
    const int width = a.GetWidth(), height = a.GetHeight();
    // Three channels of ink: how far each colour channel is from the paper's.
    auto ink = [&](const wxImage& image) {
        // Starting from zero makes transparent pixels count as bare paper.
        std::vector<double> channels(3 * width * height, 0.0);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (image.IsTransparent(x, y))
                    continue;
                // The three channels of a pixel lie next to each other: in a picture 40 wide,
                // pixel (2, 1) starts at 3 * (1 * 40 + 2) = 126.
                const int at = 3 * (y * width + x);
                // Each channel comes to between 0 and 1. On white paper, black gives 1 in all
                // three, while #00a0e0 gives 1, 0.37 and 0.12, so colour counts as well as
                // darkness.
                channels[at] = std::abs(image.GetRed(x, y) - paper.Red()) / 255.0;
                channels[at + 1] = std::abs(image.GetGreen(x, y) - paper.Green()) / 255.0;
                channels[at + 2] = std::abs(image.GetBlue(x, y) - paper.Blue()) / 255.0;
            }
        }
        // The blur needs a second buffer: written in place, it would read neighbours that are
        // already blurred.
        std::vector<double> blurred(channels.size(), 0.0);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                for (int dy = -2; dy <= 2; ++dy) {
                    for (int dx = -2; dx <= 2; ++dx) {
                        // Clamping repeats the border pixels, so each sum has 25 samples and the
                        // division by 25 holds at the edges too. At x = 0 the offsets -2, -1 and 0
                        // all read column 0.
                        const int sx = std::clamp(x + dx, 0, width - 1);
                        const int sy = std::clamp(y + dy, 0, height - 1);
                        for (int c = 0; c < 3; ++c)
                            blurred[3 * (y * width + x) + c] +=
                                channels[3 * (sy * width + sx) + c] / 25.0;
                    }
                }
            }
        }
        return blurred;
    };
    const std::vector<double> inkA = ink(a), inkB = ink(b);
    double differing = 0.0, total = 0.0;
    for (std::size_t i = 0; i < inkA.size(); ++i) {
        // One value of 0.4 against 0.1 adds 0.3 to the differences and 0.4 to the total, which
        // alone would give 0.75. Ink present in one picture only adds the same to both sums and
        // pulls the result towards 1.
        differing += std::abs(inkA[i] - inkB[i]);
        total += std::max(inkA[i], inkB[i]);
    }
    // Two pictures without any ink would divide zero by zero; they count as the same.
    return total == 0.0 ? 0.0 : differing / total;
}

// A built-in picture by its option icon id or, for a runtime picture, its name.
struct PictureRef
{
    // Used only when the name is null; the pairs given by name carry 0 here.
    int32_t id;
    const char* name;
    const SvgPicture* Find() const
    {
        // Names and ids are looked up in different tables. The result can be null for an unknown
        // one, so callers check it before rendering.
        return name != nullptr ? JPIconTables::FindImage(name) : FindOptionIconImage(id);
    }
    std::string Label() const { return name != nullptr ? name : std::to_string(id); }
};

// wxWidgets writes the hex digits in capitals; they are lowered here because the themed SVG text
// is searched for lower-case colours.
std::string Html(const wxColour& colour)
{
    return colour.GetAsString(wxC2S_HTML_SYNTAX).Lower().ToStdString();
}

} // namespace

TEST_F(BuiltInPictures, EveryTableRowRendersAtItsSizeAndTwiceIt)
{
    JPPictureCache cache;
    const std::vector<PictureRow> rows = AllPictureRows();
    // A lower bound, so that a table that comes back short or empty cannot let the loop below pass
    // with little or nothing checked.
    ASSERT_GT(rows.size(), 390u);
    for (const PictureRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The row collector keeps rows whose picture was not found instead of dropping them, so a
        // name missing from the image table fails here, with the name in the trace.
        ASSERT_NE(row.picture, nullptr);
        const wxSize size(row.picture->width, row.picture->height);
        for (double scale : {1.0, 2.0}) {
            const wxBitmap& bitmap = cache.Bitmap(row.picture, scale);
            ASSERT_TRUE(bitmap.IsOk()) << "the renderer could not read the picture";
            EXPECT_NE(bitmap.GetMask(), nullptr);
            // The bitmap's size is in real pixels: a 40 x 40 picture has to come back as 80 x 80
            // at scale 2.
            EXPECT_EQ(bitmap.GetSize(), size * scale);
            EXPECT_TRUE(HasInk(bitmap.ConvertToImage())) << "a blank picture";
        }
    }
}

TEST_F(BuiltInPictures, SymbolsTakeTheThemeColoursAndMeaningfulColoursStay)
{
    // The near-black line and the near-white area stand for symbol colours and are replaced by the
    // theme's text and window colours. The third colour carries a meaning and must pass through
    // unchanged.
    const std::string themed = JPPictureCache::ThemedSvg(
        R"(<svg><line stroke="#1b1b1b"/><rect fill="#fcfcfc"/><rect fill="#00a0e0"/></svg>)");
    EXPECT_NE(themed.find(Html(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT))),
              std::string::npos);
    EXPECT_NE(themed.find(Html(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW))),
              std::string::npos);
    EXPECT_NE(themed.find("#00a0e0"), std::string::npos) << "cyan means cyan";

    JPPictureCache cache;
    // The same rule checked on rendered pixels. At twice the size a line covers more whole pixels,
    // which the exact colour match depends on.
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
    // Comparing addresses shows that the second call hands back the stored bitmap and not an equal
    // one rendered again.
    EXPECT_EQ(&cache.Bitmap(staple), &first);
    EXPECT_EQ(cache.Count(), 1u);
    // Another scale is another entry: the 40 x 40 rendering stays beside the new one of 80 x 80.
    EXPECT_EQ(cache.Bitmap(staple, 2).GetSize(), wxSize(80, 80));
    EXPECT_EQ(cache.Count(), 2u);
    // The default icon's two ids share one picture, so one bitmap.
    cache.Bitmap(FindOptionIconImage(3050));
    cache.Bitmap(FindOptionIconImage(4853));
    // Two sizes of the staple and one shared bitmap make 3. If the cache went by icon id, it would
    // hold 4.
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
        // The sample point moves with the scale, (3, 10) at 1x and (6, 20) at 2x, so both passes
        // look at the same spot of the drawing.
        const int body = static_cast<int>(3 * scale), bodyRow = static_cast<int>(10 * scale);
        EXPECT_TRUE(image.IsTransparent(0, 0)) << "the corner outside the lock";
        EXPECT_FALSE(image.IsTransparent(body, bodyRow)) << "the lock's body";
        // InitAlpha turns the mask into an alpha channel, so the masked corner must end up fully
        // transparent.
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
        // Unlike the other pictures' surroundings, this background has to be opaque: the painter
        // looks for the grey itself and would not find it under a mask.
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
    // A scale of 0 leaves no pixels to render and is answered like a missing picture. The count
    // afterwards shows that neither request left an entry behind.
    EXPECT_FALSE(cache.Bitmap(FindOptionIconImage(3050), 0).IsOk());
    EXPECT_EQ(cache.Count(), 0u);
}

TEST_F(BuiltInPictures, ABundleRendersEachPixelSizeOnceThroughTheCache)
{
    const SvgPicture* staple = FindOptionIconImage(4027);
    // The bundle draws on the shared cache behind Pictures(), not on a local one as in the other
    // tests.
    const wxBitmapBundle bundle = JPPictureCache::Bundle(staple);
    ASSERT_TRUE(bundle.IsOk());
    EXPECT_EQ(bundle.GetDefaultSize(), wxSize(40, 40));
    EXPECT_EQ(bundle.GetPreferredBitmapSizeAtScale(2), wxSize(80, 80));
    // The shared cache may hold renderings from earlier use. Emptied here, its count at the end
    // covers only what the following calls add; the bundle itself stays usable.
    Pictures().Clear();
    const wxBitmap twice = bundle.GetBitmap(wxSize(80, 80));
    EXPECT_EQ(twice.GetSize(), wxSize(80, 80));
    // 80 real pixels at a factor of 2 make a logical size of 40, so the sharper bitmap takes up
    // the same room in the window.
    EXPECT_EQ(twice.GetScaleFactor(), 2.0);
    EXPECT_EQ(twice.GetLogicalSize(), wxSize(40, 40));
    EXPECT_NE(twice.GetMask(), nullptr);
    // Asking again, first the same bundle and then a new one of the same picture, must not add a
    // rendering.
    bundle.GetBitmap(wxSize(80, 80));
    JPPictureCache::Bundle(staple).GetBitmap(wxSize(80, 80));
    EXPECT_EQ(Pictures().Count(), 1u) << "one rendering for every bundle of the picture";

    // Shown smaller than its table size: marked for that logical size.
    const wxBitmap small = JPPictureCache::Bundle(staple, wxSize(22, 22)).GetBitmap(wxSize(44, 44));
    // The factor follows from the size asked for, 44 / 22 = 2, and not from the picture's own 40
    // pixels.
    EXPECT_EQ(small.GetLogicalSize(), wxSize(22, 22));
    EXPECT_EQ(small.GetSize(), wxSize(44, 44));
    // A size with an empty side yields no bundle, just as a scale of 0 yields no bitmap.
    EXPECT_FALSE(JPPictureCache::Bundle(staple, wxSize(0, 22)).IsOk());
}

TEST_F(BuiltInPictures, TheDefaultTrimmerLooksAsTheTrimmerDoes)
{
    JPPictureCache cache;
    const SvgPicture* standard = FindOptionIconImage(4282);
    const SvgPicture* trimmer = FindOptionIconImage(4281);
    ASSERT_NE(standard, nullptr);
    ASSERT_NE(trimmer, nullptr);
    // Exactly 0 is reached only if no blurred value differs anywhere, so the comparison needs no
    // tolerance. The picture of the default setting must therefore be the same drawing as the
    // trimmer's.
    EXPECT_EQ(LookApart(cache.Bitmap(standard).ConvertToImage(),
                        cache.Bitmap(trimmer).ConvertToImage()),
              0.0)
        << "the default setting shows the trimmer, not a question mark";
}

TEST_F(BuiltInPictures, PicturesOfDifferentChoicesStayApartAtTheirOwnSize)
{
    struct Pair
    {
        PictureRef one, other;
        const char* apart; // what tells them apart
    };
    const Pair pairs[] = {
        {{4526, nullptr}, {4530, nullptr}, "a file, a printer"},
        {{4529, nullptr}, {4530, nullptr}, "the server's storage box, a printer"},
        {{4529, nullptr}, {4526, nullptr}, "the server's storage box, a file"},
        {{4044, nullptr}, {4023, nullptr}, "one staple at the edge's middle, two staples"},
        {{4045, nullptr}, {4024, nullptr}, "one staple at the edge's middle, two staples"},
        {{4140, nullptr}, {4141, nullptr}, "letter fold, multiple parallel fold"},
        {{4140, nullptr}, {4142, nullptr}, "letter fold, double parallel fold"},
        {{4141, nullptr}, {4142, nullptr}, "multiple parallel fold, double parallel fold"},
        {{3238, nullptr}, {3239, nullptr}, "multi-punch for A4, for letter"},
        {{0, "bookletmaker_saddle_right_b"}, {0, "bookletmaker_nestedsaddle_right_b"},
         "one signature, nested signatures"},
        {{0, "bookletmaker_saddle_top_b"}, {0, "bookletmaker_nestedsaddle_top_b"},
         "one signature, nested signatures"},
        {{0, "bookletmaker_cover_left_front_1"}, {0, "bookletmaker_cover_left_back_1"},
         "the cover from outside, from inside"},
        {{0, "bookletmaker_cover_top_front_3"}, {0, "bookletmaker_cover_top_back_3"},
         "the cover from outside, from inside"},
        {{0, "bookletmaker_cover_right_front_2"}, {0, "bookletmaker_cover_right_back_2"},
         "the cover from outside, from inside"},
    };
    JPPictureCache cache;
    // Four images per pair, in this order: one and other at 1x, then one and other at 2x. The
    // sheet below relies on that order through its steps of 4.
    std::vector<wxImage> shown;
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.one.Label() + " and " + pair.other.Label() + ": " + pair.apart);
        const SvgPicture* one = pair.one.Find();
        const SvgPicture* other = pair.other.Find();
        ASSERT_NE(one, nullptr);
        ASSERT_NE(other, nullptr);
        // These are separate images, so the rescaling below leaves the cached bitmaps as they are.
        wxImage a = cache.Bitmap(one).ConvertToImage();
        wxImage b = cache.Bitmap(other).ConvertToImage();
        // The same drawing at another size compares at the smaller one.
        if (a.GetWidth() * a.GetHeight() > b.GetWidth() * b.GetHeight())
            a.Rescale(b.GetWidth(), b.GetHeight(), wxIMAGE_QUALITY_NEAREST);
        else if (a.GetSize() != b.GetSize())
            b.Rescale(a.GetWidth(), a.GetHeight(), wxIMAGE_QUALITY_NEAREST);
        // Pictures that differ in a count of lines or a letter alone come to about 0.1 to 0.22.
        EXPECT_GE(LookApart(a, b), 0.23);
        for (double scale : {1.0, 2.0}) {
            // Taken from the cache again, because a or b may have been rescaled for the
            // comparison.
            shown.push_back(cache.Bitmap(one, scale).ConvertToImage());
            shown.push_back(cache.Bitmap(other, scale).ConvertToImage());
        }
    }
    // The pairs side by side at both sizes, one pair a row, for people to look at.
    int width = 0, height = 0;
    for (std::size_t i = 0; i < shown.size(); i += 4) {
        // For two pictures 40 wide this gives 80 + 160 + 40 = 280. The drawing below needs 274 of
        // it: a margin of 4, the four images and three gaps of 10.
        width = std::max(width, shown[i].GetWidth() * 2 + shown[i + 2].GetWidth() * 2 + 40);
        // The 2x image is the tallest of its row, so it sets the row's height.
        height += shown[i + 2].GetHeight() + 8;
    }
    wxBitmap sheet(width, height, 24);
    wxMemoryDC dc(sheet);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.Clear();
    int y = 4;
    for (std::size_t i = 0; i < shown.size(); i += 4) {
        int x = 4;
        for (std::size_t k : {0, 1, 2, 3}) {
            dc.DrawBitmap(wxBitmap(shown[i + k]), x, y, /*useMask=*/true);
            x += shown[i + k].GetWidth() + 10;
        }
        y += shown[i + 2].GetHeight() + 8;
    }
    // The bitmap has to leave the device context before it is read.
    dc.SelectObject(wxNullBitmap);
    EXPECT_TRUE(WritePng(sheet.ConvertToImage(), ArtifactPath("pictures-told-apart")));
}

TEST_F(BuiltInPictures, BookletTypePicturesLeaveTheCaptionBandClearAndArrowsStandOutOnTheSpine)
{
    constexpr int CaptionBand = 24; // where the type page's caption begins
    JPPictureCache cache;
    for (const char* type : {"saddle", "nestedsaddle", "perfect"}) {
        for (const char* binding : {"left", "top", "right"}) {
            for (const char* selected : {"", "_s"}) {
                const std::string name =
                    std::string("bookletmaker_") + type + "_" + binding + selected;
                // The trace names the one picture of the 18 combinations that failed.
                SCOPED_TRACE(name);
                const SvgPicture* picture = JPIconTables::FindImage(name.c_str());
                ASSERT_NE(picture, nullptr);
                const wxImage image = cache.Bitmap(picture).ConvertToImage();
                // The selected picture's frame runs round the whole picture: inside it.
                const int frame = *selected != '\0' ? 3 : 0;
                int drawn = 0;
                // Only the bottom 24 rows are examined, and for a selected picture 21 of them,
                // since the 3 rows of its frame are left out along with 3 columns at either side.
                for (int y = image.GetHeight() - CaptionBand; y < image.GetHeight() - frame; ++y) {
                    for (int x = frame; x < image.GetWidth() - frame; ++x)
                        drawn += image.IsTransparent(x, y) ? 0 : 1;
                }
                EXPECT_EQ(drawn, 0) << "pixels drawn in the caption band";
                // The part above the band must show something; otherwise a blank picture would
                // pass as one that keeps the band clear.
                EXPECT_TRUE(HasInk(image.GetSubImage(
                    wxRect(0, 0, image.GetWidth(), image.GetHeight() - CaptionBand))));
            }
        }
    }
    const wxColour spine(0x2a, 0x64, 0xb0);
    for (const char* side : {"left", "right", "top"}) {
        const std::string name = std::string("bookletmaker_cover_arrow_") + side;
        SCOPED_TRACE(name);
        const SvgPicture* picture = JPIconTables::FindImage(name.c_str());
        ASSERT_NE(picture, nullptr);
        const wxImage arrow = cache.Bitmap(picture).ConvertToImage();
        // Without any ink the count below would be zero for the wrong reason.
        ASSERT_TRUE(HasInk(arrow));
        int nearSpine = 0;
        for (int y = 0; y < arrow.GetHeight(); ++y) {
            for (int x = 0; x < arrow.GetWidth(); ++x) {
                if (arrow.IsTransparent(x, y))
                    continue;
                // The distance is the sum over the three channels. Black is 42 + 100 + 176 = 318
                // away and passes; a blue of (70, 130, 200) is only 28 + 30 + 24 = 82 away and
                // would be lost on the spine.
                const int apart = std::abs(arrow.GetRed(x, y) - spine.Red()) +
                                  std::abs(arrow.GetGreen(x, y) - spine.Green()) +
                                  std::abs(arrow.GetBlue(x, y) - spine.Blue());
                nearSpine += apart < 120 ? 1 : 0;
            }
        }
        EXPECT_EQ(nearSpine, 0) << "pixels in about the spine's blue";
    }
}
