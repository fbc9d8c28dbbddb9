// Page thumbnails as drawn: their sizes from the paper, placeholders, loaded page images on
// their sheets, tab sheets with their ears and chapter marks.
#include "JPUIBitmaps.h"
#include "PageBitmapInfo.h"
#include "PageControl.h"

#include "GuiTest.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <gtest/gtest.h>

// GoogleTest finds this function through the namespace of wxColour, the global one, so it stays
// outside the unnamed namespace. The casts make the channels print as numbers instead of
// characters.
static void PrintTo(const wxColour& colour, std::ostream* out)
{
    *out << "(" << int(colour.Red()) << ", " << int(colour.Green()) << ", " << int(colour.Blue())
         << ")";
}

namespace {

const SizeInfo LetterSize(61200, 79200);
// The factor is 260 / 79200, so a width of 61200 becomes 200.9, rounded to 201 pixels.
const wxSize ThumbnailScale(260, 79200); // the tallest sheet 260 pixels high
const wxColour White(255, 255, 255);
const wxColour Black(0, 0, 0);
const wxColour Yellow(255, 255, 0);

wxColour At(const wxImage& image, int x, int y)
{
    // Reads the colour even where the pixel is masked out; Shows and IsMasked take the mask into
    // account.
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// The pixel is drawn (not masked out) in that colour.
bool Shows(const wxImage& image, int x, int y, const wxColour& colour)
{
    const bool masked = image.HasMask() && image.IsTransparent(x, y);
    return !masked && At(image, x, y) == colour;
}

bool IsMasked(const wxImage& image, int x, int y)
{
    return image.HasMask() && image.IsTransparent(x, y);
}

// A page image of a size, blue with a red top-left quarter.
wxImage PageImage(int width, int height)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 0, 0, 255);
    // The halves are rounded down: in an image of 333 by 200 the red part is 166 by 100.
    image.SetRGB(wxRect(0, 0, width / 2, height / 2), 255, 0, 0);
    return image;
}

wxImage WhiteSquare(int side)
{
    wxImage image(side, side);
    image.SetRGB(wxRect(0, 0, side, side), 255, 255, 255);
    return image;
}

// Whether the image's edge is one black pixel wide all round and the pixel inside is not black.
void ExpectFramed(const wxImage& image)
{
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    for (const wxPoint& edge :
         {wxPoint(0, 0), wxPoint(w - 1, 0), wxPoint(0, h - 1), wxPoint(w - 1, h - 1),
          wxPoint(w / 2, 0), wxPoint(w / 2, h - 1), wxPoint(0, h / 2), wxPoint(w - 1, h / 2)})
        EXPECT_EQ(At(image, edge.x, edge.y), Black) << edge.x << ", " << edge.y;
    // One pixel in from two opposite corners the frame must have ended, which keeps it from being
    // thicker than one pixel there.
    EXPECT_NE(At(image, 1, 1), Black);
    EXPECT_NE(At(image, w - 2, h - 2), Black);
}

// The pages of a job in a page list: document pages, blank and tab sheets, letter-sized.
class PageThumbnails : public GuiTest
{
protected:
    void AddPages(const std::vector<PAGE_TYPE>& kinds, const SizeInfo& paper = LetterSize)
    {
        for (const PAGE_TYPE kind : kinds)
            m_pages.InsertPage(L"", -1, kind, paper);
        // The sizes are taken from the pages as they are now, so this follows the inserts.
        m_bitmaps.SetBitmaps(m_pages.GetPages(), ThumbnailScale);
    }

    PageControl m_pages{0, L"1"};
    PageBitmapInfo m_bitmaps;
};

TEST_F(PageThumbnails, SizesDocumentPagesAndTabSheetsFromTheirPaper)
{
    AddPages({PAGE_TYPE_PAGE, PAGE_TYPE_TAB, PAGE_TYPE_BLANK});
    EXPECT_EQ(m_bitmaps.GetSize(0), wxSize(201, 260));
    // A tab sheet is its paper's 201 pixels plus an ear of 33.
    EXPECT_EQ(m_bitmaps.GetSize(1), wxSize(234, 260));
    EXPECT_EQ(m_bitmaps.GetSize(2), wxSize(201, 260));

    const wxImage placeholder = m_bitmaps.GetBitmap(0).ConvertToImage();
    ASSERT_EQ(placeholder.GetSize(), wxSize(201, 260));
    ExpectFramed(placeholder);
    EXPECT_EQ(At(placeholder, 100, 130), White);
    // Asked for after the narrower placeholder, so a picture kept for one size must not be handed
    // out for another.
    EXPECT_EQ(m_bitmaps.GetBitmap(1).GetSize(), wxSize(234, 260)) << "kept by size";
    EXPECT_EQ(m_bitmaps.GetBitmap(2).GetSize(), wxSize(201, 260));
}

TEST_F(PageThumbnails, DeletePagesKeepsTheOtherSizesInOrder)
{
    // Starts with no sizes; the widths 1 to 5 then serve as labels for the entries.
    m_bitmaps.SetBitmaps({}, ThumbnailScale);
    for (int width = 1; width <= 5; ++width)
        m_bitmaps.Add(wxSize(width, 1));
    // Both indexes refer to the list before the deletion and remove widths 2 and 4. Erasing index
    // 1 and then index 3 of the shortened list would remove width 5 instead.
    m_bitmaps.DeletePages({1, 3});
    ASSERT_EQ(m_bitmaps.m_vSizes.size(), 3u);
    EXPECT_EQ(m_bitmaps.GetWidth(0), 1);
    EXPECT_EQ(m_bitmaps.GetWidth(1), 3);
    EXPECT_EQ(m_bitmaps.GetWidth(2), 5);
}

TEST_F(PageThumbnails, PageImageIsScaledOntoItsSheetAndFramed)
{
    AddPages({PAGE_TYPE_PAGE});
    const wxImage image = PageImage(1000, 1300);

    // An empty page size means that the page fills its paper. The red quarter then ends near (100,
    // 130).
    const wxImage whole = m_bitmaps.FinishImage(0, image, SizeInfo());
    ASSERT_EQ(whole.GetSize(), wxSize(201, 260));
    ExpectFramed(whole);
    EXPECT_EQ(At(whole, 50, 65), wxColour(255, 0, 0));
    EXPECT_EQ(At(whole, 150, 195), wxColour(0, 0, 255));

    // Half a letter page on letter paper: 100 by 130 pixels at the top left of a white sheet.
    const wxImage half = m_bitmaps.FinishImage(0, image, SizeInfo(30600, 39600));
    ASSERT_EQ(half.GetSize(), wxSize(201, 260));
    ExpectFramed(half);
    EXPECT_EQ(At(half, 30, 30), wxColour(255, 0, 0));
    EXPECT_EQ(At(half, 80, 110), wxColour(0, 0, 255));
    // 30600 x 260 / 79200 = 100.5 gives 100 columns and 39600 gives 130 rows, so this is the last
    // pixel of the page. The next column and the next row must already be white paper.
    EXPECT_EQ(At(half, 99, 129), wxColour(0, 0, 255));
    EXPECT_EQ(At(half, 100, 60), White);
    EXPECT_EQ(At(half, 60, 130), White);
    EXPECT_EQ(At(half, 150, 200), White);

    // An image that is not valid gives a result that is not valid either, not a placeholder.
    EXPECT_FALSE(m_bitmaps.FinishImage(0, wxImage(), SizeInfo()).IsOk());
    EXPECT_FALSE(m_bitmaps.GetBitmap(0, wxNullBitmap, SizeInfo()).IsOk());
}

TEST_F(PageThumbnails, ThumbnailMadeOnTheLoaderEqualsTheOneDrawnOnTheGuiThread)
{
    AddPages({PAGE_TYPE_PAGE, PAGE_TYPE_PAGE});
    struct Case
    {
        const char* name;
        wxImage image;
        SizeInfo pageSize;
    };
    // The 333 by 200 image has neither the proportions of its page nor those of the paper; it has
    // to be stretched to the page's 201 by 131 pixels alike on both paths.
    const Case cases[] = {
        {"page as large as its paper", PageImage(1000, 1300), SizeInfo()},
        {"page smaller than its paper", PageImage(1000, 1300), SizeInfo(30600, 39600)},
        {"page larger than the thumbnail's aspect", PageImage(333, 200), SizeInfo(61200, 40000)},
        {"placeholder's white square", WhiteSquare(260), SizeInfo()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // FinishImage works on a wxImage throughout, while GetBitmap starts from a wxBitmap, which
        // belongs on the GUI thread. A thumbnail must not change its look with the path that made
        // it.
        const wxImage worker = m_bitmaps.FinishImage(1, c.image, c.pageSize);
        const wxImage gui = m_bitmaps.GetBitmap(1, wxBitmap(c.image), c.pageSize).ConvertToImage();
        ASSERT_EQ(worker.GetSize(), gui.GetSize());
        // Counts the differing pixels so that a mismatch gives one number and not up to 201 x 260
        // = 52260 messages.
        int differing = 0;
        for (int y = 0; y < gui.GetHeight(); ++y)
            for (int x = 0; x < gui.GetWidth(); ++x)
                differing += At(worker, x, y) == At(gui, x, y) ? 0 : 1;
        EXPECT_EQ(differing, 0);
    }
}

// The outline of a tab sheet at position 1 of 5 with the ear on the right, point by point, and
// the same at the last position, whose ear meets the bottom edge.
TEST_F(PageThumbnails, TabSheetOutlineRunsThroughItsTenPoints)
{
    AddPages({PAGE_TYPE_TAB});
    // The frame owns the view as its parent, so nothing is deleted here.
    const auto* view = new JPUIBitmaps(&Frame(), &m_pages, &m_bitmaps, wxHORIZONTAL,
                                       wxDefaultPosition, wxSize(400, 320));
    // Five positions share the height of 260, which gives 52 rows each.
    ASSERT_EQ(view->GetTabEarSize(0), wxSize(33, 52));
    const wxBitmap ear = view->GetTabEarBitmap(0, false);

    struct Case
    {
        int tab;
        std::vector<wxPoint> outline;
        wxPoint beside; // white beside the ear: shows the view's background
    };
    // The ear starts at row 52 x position, at 52 or 208, and its outer corners are cut by 3
    // pixels. At position 4 it would end at row 260, which is past the last row, so it is held at
    // 259. There its lower end falls together with the sheet's corner (200, 259), which leaves
    // nine points.
    const Case cases[] = {
        {1,
         {{0, 0},
          {200, 0},
          {200, 52},
          {230, 52},
          {233, 55},
          {233, 101},
          {230, 104},
          {200, 104},
          {200, 259},
          {0, 259}},
         {220, 20}},
        {4,
         {{0, 0},
          {200, 0},
          {200, 208},
          {230, 208},
          {233, 211},
          {233, 257},
          {230, 259},
          {200, 259},
          {0, 259}},
         {220, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        const wxImage sheet =
            m_bitmaps.GetTabBitmap(0, c.tab, ear, false, false, *wxBLUE).ConvertToImage();
        ASSERT_EQ(sheet.GetSize(), wxSize(234, 260));
        for (const wxPoint& point : c.outline)
            EXPECT_TRUE(Shows(sheet, point.x, point.y, Black)) << point.x << ", " << point.y;
        EXPECT_TRUE(Shows(sheet, 100, 130, PageBitmapInfo::TabColour)) << "the sheet";
        // The middle row of the ear: 78 for position 1 and 234 for position 4.
        EXPECT_TRUE(Shows(sheet, 215, 52 * c.tab + 26, PageBitmapInfo::TabColour)) << "the ear";
        EXPECT_TRUE(IsMasked(sheet, c.beside.x, c.beside.y));
    }
}

TEST_F(PageThumbnails, ChapterMarkIsAYellowTriangleAtTheLeftEdge)
{
    wxBitmap page(201, 260, 24);
    {
        // The inner block ends the device context, which lets go of the bitmap before it is used
        // further.
        wxMemoryDC dc(page);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
    }
    const wxImage marked = JPUIBitmaps::GetBitmapWithChapter(page).ConvertToImage();
    // The mark spans rows 86 to 172, about the middle third of 260, with its tip at half height:
    // (86 + 172) / 2 = 129.
    for (const wxPoint& corner : {wxPoint(0, 86), wxPoint(0, 172), wxPoint(57, 129)})
        EXPECT_EQ(At(marked, corner.x, corner.y), Black) << corner.x << ", " << corner.y;
    EXPECT_EQ(At(marked, 20, 129), Yellow);
    // Two columns past the tip at 57, and on the next line a row above the mark: the page stays
    // white there.
    EXPECT_EQ(At(marked, 59, 129), White);
    EXPECT_EQ(At(marked, 5, 80), White);

    // On a narrow thumbnail the tip stops at the right edge.
    const wxImage narrow = JPUIBitmaps::GetBitmapWithChapter(
                               wxBitmap(page.ConvertToImage().Size(wxSize(40, 260), wxPoint())))
                               .ConvertToImage();
    // Size crops instead of scaling, so the page keeps its 260 rows and the mark its place.
    ASSERT_EQ(narrow.GetWidth(), 40);
    // The tip's usual column, 57, does not exist here. The mark reaches column 39, the last one,
    // in the tip's row, while row 100 of that column stays white.
    EXPECT_NE(At(narrow, 39, 129), White);
    EXPECT_EQ(At(narrow, 39, 100), White);
}

} // namespace
