// The paint services on a memory device context, pixel by pixel: focus dots, the three-slice and
// tiled fills, the two-colour frame, the solid and gradient fills, aligned text and shortened
// text.
#include "Canvas.h"
#include "GuiTest.h"

#include "CUPaintDC.h"
#include "TextFitter.h"
#include "TextTruncate.h"

#include <set>
#include <tuple>

namespace {

class PaintServices : public GuiTest
{
};

// std::set needs a strict ordering and wxPoint has no operator<, so this one compares y first and
// x second. Two points count as the same element only when both coordinates match.
struct RowOrder
{
    bool operator()(const wxPoint& a, const wxPoint& b) const
    {
        return std::tie(a.y, a.x) < std::tie(b.y, b.x);
    }
};
using Points = std::set<wxPoint, RowOrder>;

// Turning the canvas's pixel list into a set drops its order and any repeats, so a test can list
// expected points in whatever order reads best and still compare with ==.
Points PointSet(const std::vector<wxPoint>& points)
{
    return Points(points.begin(), points.end());
}

// A bitmap whose column x has the red value 8 * x + 5 (x < 30), so a copied column names its
// source.
wxBitmap ColumnCoded(int width, int height)
{
    // The fixed depth of 24 bits gives red a full byte, which SourceColumn needs to calculate the
    // column back.
    wxBitmap bitmap(width, height, 24);
    {
        // The inner block ends the context before the bitmap is returned. While a bitmap is
        // selected into a memory context it should not be drawn from elsewhere.
        wxMemoryDC dc(bitmap);
        for (int x = 0; x < width; ++x) {
            // DrawRectangle outlines with the current pen. On a rectangle one pixel wide the
            // outline would cover the brush colour and wipe out the code.
            dc.SetPen(*wxTRANSPARENT_PEN);
            // Column 19, for example, gets red 157. From x 32 on the value no longer fits the
            // byte: 261 wraps to 5, the code of column 0.
            dc.SetBrush(wxBrush(wxColour(static_cast<unsigned char>(8 * x + 5), 0, 0)));
            dc.DrawRectangle(x, 0, 1, height);
        }
    }
    return bitmap;
}

// The source column of a copied pixel; -1 for the white background.
int SourceColumn(Canvas& canvas, int x, int y)
{
    // Red 157 gives (157 - 5) / 8 = 19. White has to be tested first, because its red value 255
    // would otherwise come out as column 31.
    const wxColour colour = canvas.At(x, y);
    return colour == *wxWHITE ? -1 : (colour.Red() - 5) / 8;
}

} // namespace

TEST_F(PaintServices, FocusDotsLeaveTheCornersEmpty)
{
    // Each dot has an odd sum of x and y. The corners of this 6 by 4 frame have even sums, so they
    // stay empty while the dots alternate along the four edges.
    const Points dots = {{0, 1}, {0, 3}, {6, 1}, {6, 3}, {1, 0},
                         {3, 0}, {5, 0}, {1, 4}, {3, 4}, {5, 4}};
    // The second tuple swaps the start and end corners; the same dots are expected, so DrawFocus
    // has to take its corners in either order.
    for (const auto& corners : {std::make_tuple(0, 0, 6, 4), std::make_tuple(6, 4, 0, 0)}) {
        Canvas canvas(10, 8);
        canvas.DC().SetPen(*wxBLACK_PEN);
        CUPaintDC::DrawFocus(&canvas.DC(), std::get<0>(corners), std::get<1>(corners),
                             std::get<2>(corners), std::get<3>(corners));
        // The whole canvas is compared, so a stray dot fails the test just as a missing one does.
        EXPECT_EQ(PointSet(canvas.PixelsOf(*wxBLACK)), dots);
    }
}

TEST_F(PaintServices, AThreeSliceFillRepeatsTheMiddleAndEndsWithTheRightPart)
{
    // A 30-pixel bitmap has thirds of 10 pixels; a 45-pixel rectangle at x 0 ends at 44, so the
    // right part (11 pixels from source column 19) goes to 34 and the last middle piece to 24.
    Canvas canvas(50, 6);
    // The canvas leaves five columns to the right of the rectangle and one row above and below it,
    // which lets the last three checks notice painting outside.
    CUPaintDC::bitmapFill(&canvas.DC(), ColumnCoded(30, 4), wxRect(0, 1, 45, 4),
                          /*useMask=*/false, /*horizontal=*/true);
    std::vector<int> expected;
    for (int x = 0; x < 20; ++x)
        expected.push_back(x); // left third, then the middle third at 10
    // This middle piece would reach from 20 to 29, but the one at 24 covers its end, so only
    // source columns 10 to 13 remain visible.
    for (int x = 20; x < 24; ++x)
        expected.push_back(x - 10); // the piece at 20, partly covered
    for (int x = 24; x < 34; ++x)
        expected.push_back(x - 14); // the last middle piece, moved to 24
    // Source column 19 appears twice, at 33 as the end of the last middle piece and at 34 as the
    // start of the right part.
    for (int x = 34; x < 45; ++x)
        expected.push_back(x - 15); // the right part from column 19
    std::vector<int> copied;
    for (int x = 0; x < 45; ++x)
        copied.push_back(SourceColumn(canvas, x, 2));
    EXPECT_EQ(copied, expected);
    EXPECT_EQ(SourceColumn(canvas, 45, 2), -1) << "nothing right of the rectangle";
    EXPECT_EQ(SourceColumn(canvas, 10, 0), -1) << "nothing above it";
    EXPECT_EQ(SourceColumn(canvas, 10, 5), -1) << "the bitmap keeps its height";
}

TEST_F(PaintServices, AnEmptyRectangleGetsNoFill)
{
    // One rectangle lacks width, the other height. Either one must stop both fills, leaving the 20
    // by 10 canvas with its 200 white pixels.
    for (const wxRect& empty : {wxRect(2, 2, 0, 4), wxRect(2, 2, 4, 0)}) {
        Canvas canvas(20, 10);
        CUPaintDC::bitmapFill(&canvas.DC(), ColumnCoded(9, 3), empty, false, true);
        CUPaintDC::bitmapRepeat(&canvas.DC(), ColumnCoded(9, 3), empty, false, false);
        EXPECT_EQ(canvas.PixelsOf(*wxWHITE).size(), 200u);
    }
}

TEST_F(PaintServices, ATiledFillCutsItsLastCopy)
{
    Canvas canvas(30, 4);
    // Copies start at 0, 10 and 20. The third has room for source columns 0 to 4 only; uncut, it
    // would put column 5 at x 25.
    CUPaintDC::bitmapRepeat(&canvas.DC(), ColumnCoded(10, 3), wxRect(0, 0, 25, 3), false,
                            /*horizontal=*/true);
    for (int x = 0; x < 25; ++x)
        EXPECT_EQ(SourceColumn(canvas, x, 1), x % 10) << x;
    EXPECT_EQ(SourceColumn(canvas, 25, 1), -1);
}

TEST_F(PaintServices, AFrameHasItsTwoColoursOnOppositeEdges)
{
    Canvas canvas(20, 16);
    // Green is neither of the frame's colours, so a pen or brush that Draw3dRect forgot to restore
    // would show in the two checks after the call.
    canvas.DC().SetPen(*wxGREEN_PEN);
    canvas.DC().SetBrush(*wxGREEN_BRUSH);
    CUPaintDC::Draw3dRect(&canvas.DC(), wxRect(10, 10, 5, 3), *wxRED, *wxBLUE);
    EXPECT_EQ(canvas.DC().GetPen(), *wxGREEN_PEN) << "pen and brush are given back";
    EXPECT_EQ(canvas.DC().GetBrush(), *wxGREEN_BRUSH);
    // Lines leave out their end points.
    EXPECT_EQ(PointSet(canvas.PixelsOf(*wxRED)),
              (Points{{10, 10}, {11, 10}, {12, 10}, {13, 10}, {10, 11}}));
    // The rectangle ends at x 14 and y 12. The red lines stop short of (14, 10) and (10, 12), and
    // blue fills both. Both blue lines stop short of (14, 12), which therefore stays white.
    EXPECT_EQ(PointSet(canvas.PixelsOf(*wxBLUE)),
              (Points{{10, 12}, {11, 12}, {12, 12}, {13, 12}, {14, 10}, {14, 11}}));
    EXPECT_EQ(canvas.At(14, 12), *wxWHITE);
}

TEST_F(PaintServices, ASolidFillMayHaveABlackTopLine)
{
    const wxColour fill(200, 100, 0);
    for (const bool topLine : {true, false}) {
        SCOPED_TRACE(topLine);
        Canvas canvas(10, 6);
        CUPaintDC::FillSolidRect(&canvas.DC(), wxRect(1, 1, 4, 3), fill, topLine);
        // The rectangle has 4 * 3 = 12 pixels. The line from x 1 to x 4 covers three of them,
        // leaving nine in the fill colour.
        EXPECT_EQ(canvas.PixelsOf(*wxBLACK).size(), topLine ? 3u : 0u);
        EXPECT_EQ(canvas.At(1, 1), topLine ? *wxBLACK : fill);
        EXPECT_EQ(canvas.At(4, 1), fill) << "the line leaves out its end point";
        EXPECT_EQ(canvas.PixelsOf(fill).size(), topLine ? 9u : 12u);
    }
}

TEST_F(PaintServices, AGradientRunsFromOneColourToTheOther)
{
    const wxColour initial(0, 0, 200);
    const wxColour destination(200, 100, 0);
    struct Case
    {
        wxDirection direction;
        wxColour first;
        wxColour last;
    };
    // The direction names the side that holds the initial colour: wxLEFT has it at x 0, wxRIGHT at
    // x 4.
    const Case cases[] = {
        {wxLEFT, initial, destination},
        {wxTOP, initial, destination},
        {wxRIGHT, destination, initial},
        {wxBOTTOM, destination, initial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        Canvas canvas(6, 6);
        // Five pixels give steps 0 to 4, so step 2 lies exactly halfway between the two colours.
        CUPaintDC::DoGradientFillLinear(&canvas.DC(), wxRect(0, 0, 5, 5), initial, destination,
                                        c.direction);
        const bool alongX = c.direction == wxLEFT || c.direction == wxRIGHT;
        // Step counts along the gradient and across runs at right angles to it, so the same checks
        // serve horizontal and vertical fills.
        const auto at = [&](int step, int across) {
            return alongX ? canvas.At(step, across) : canvas.At(across, step);
        };
        EXPECT_EQ(at(0, 2), c.first);
        EXPECT_EQ(at(4, 2), c.last);
        // Halfway: each channel the truncated mean.
        EXPECT_EQ(at(2, 4), wxColour(100, 50, 100));
        EXPECT_EQ(at(5, 2), *wxWHITE) << "nothing past the rectangle";
    }
}

TEST_F(PaintServices, TextIsCentredInItsOwnFontAndColourAndTheContextsComeBack)
{
    Canvas canvas(200, 40);
    wxMemoryDC& dc = canvas.DC();
    // The context starts with another font and colour than the text is drawn in; otherwise a
    // missing restore would go unnoticed.
    const wxFont contextFont(wxFontInfo(9).FaceName("DejaVu Serif"));
    dc.SetFont(contextFont);
    dc.SetTextForeground(*wxGREEN);
    const wxFont textFont(wxFontInfo(12).FaceName("DejaVu Sans"));
    const wxRect rect(10, 5, 180, 30);
    wxRect bounding;
    CUPaintDC::DrawText(&dc, "Centred", rect, wxALIGN_CENTRE, &textFont, *wxRED, &bounding, 0.0);

    EXPECT_EQ(dc.GetFont(), contextFont);
    EXPECT_EQ(dc.GetTextForeground(), *wxGREEN);
    // GetTextExtent measures in the context's current font, so the text's font is selected here,
    // after the check that the old one came back.
    dc.SetFont(textFont);
    EXPECT_EQ(bounding.GetSize(), dc.GetTextExtent("Centred"));
    // An odd amount of spare space cannot be halved evenly, hence the tolerance of one pixel.
    EXPECT_NEAR(bounding.GetLeft() - rect.GetLeft(), rect.GetRight() - bounding.GetRight(), 1);
    EXPECT_NEAR(bounding.GetTop() - rect.GetTop(), rect.GetBottom() - bounding.GetBottom(), 1);
    const std::vector<wxPoint> red = canvas.PixelsOf(*wxRED);
    // Without any red pixel the loop below would pass without checking anything.
    ASSERT_FALSE(red.empty());
    for (const wxPoint& pixel : red)
        EXPECT_TRUE(bounding.Contains(pixel)) << pixel.x << "," << pixel.y;
}

TEST_F(PaintServices, ShortenedTextsFitAndKeepTheirEndsOrMiddles)
{
    const wxString text = "Paper catalog entry: Heavy glossy 300 gsm";
    struct Case
    {
        int width; // in "M" widths
        bool middle;
    };
    const Case cases[] = {{40, false}, {12, false}, {12, true}, {6, true}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << (c.middle ? " middle" : " end"));
        Canvas canvas(400, 30);
        wxMemoryDC& dc = canvas.DC();
        dc.SetFont(wxFont(wxFontInfo(10).FaceName("DejaVu Sans")));
        dc.SetTextForeground(*wxBLACK);
        // Measuring in "M" widths ties the rectangle to the font as rendered, so the font has to
        // be selected before this line.
        const wxRect rect(5, 5, c.width * dc.GetTextExtent("M").GetWidth(), 20);
        const wxString shortened = GetTruncateText(&dc, text, rect, c.middle);
        // Whether a text fits is measured at run time, not fixed in the table. One that fits must
        // come back unchanged, and the checks for shortened texts are skipped.
        if (dc.GetTextExtent(text).GetWidth() <= rect.width) {
            EXPECT_EQ(shortened, text);
            continue;
        }
        ASSERT_NE(shortened.Find("..."), wxNOT_FOUND);
        // Bare dots have nothing left to cut, so they are allowed to be wider than the rectangle.
        if (shortened != "...") {
            EXPECT_LE(dc.GetTextExtent(shortened).GetWidth(), rect.width);
        }
        // The text has no full stop of its own, so the first and last dots mark the ellipsis. For
        // bare dots head and tail are both empty and the checks below hold.
        const wxString head = shortened.BeforeFirst('.');
        const wxString tail = shortened.AfterLast('.');
        EXPECT_TRUE(text.StartsWith(head));
        EXPECT_TRUE(text.EndsWith(tail));
        // A middle cut takes evenly from both sides. The lengths are unsigned, so they are cast
        // before subtracting; a shorter head would otherwise wrap to a huge number.
        if (c.middle)
            EXPECT_LE(std::abs(static_cast<int>(head.length()) - static_cast<int>(tail.length())),
                      1);
        else
            EXPECT_TRUE(tail.empty());

        // Drawn: the same pixels as the shortened text drawn as a label, none past the rectangle.
        DrawTextTruncate(&dc, text, rect, wxALIGN_LEFT | wxALIGN_CENTRE_VERTICAL, c.middle);
        const std::vector<wxPoint> drawn = canvas.PixelsOf(*wxBLACK);
        // The reference needs the same size, font and colour, since the two pixel lists are
        // compared for equality.
        Canvas reference(400, 30);
        reference.DC().SetFont(wxFont(wxFontInfo(10).FaceName("DejaVu Sans")));
        reference.DC().SetTextForeground(*wxBLACK);
        reference.DC().DrawLabel(shortened, rect, wxALIGN_LEFT | wxALIGN_CENTRE_VERTICAL);
        EXPECT_EQ(drawn, reference.PixelsOf(*wxBLACK));
        // GetRight is the last column inside the rectangle, so this bound tolerates one column
        // beyond it.
        for (const wxPoint& pixel : drawn)
            EXPECT_LE(pixel.x, rect.GetRight() + 1);
    }
}
