// The job page pictures as drawn: sheets, duplex and tab outlines, media decorations, the page
// content the right way up, staples and holes, the mixed-media strip with its captions and the
// empty strip; and a gallery of every kind of picture for people to look at.
#include "JPJobMediaView.h"

#include "Canvas.h"
#include "GuiTest.h"
#include "JPCtrlData.h"
#include "JPUISession.h"
#include "JPJobPageInfo.h"
#include "JobPagesSession.h"
#include "LetterPage.h"
#include "MixedMediaStrip.h"
#include "StringTables.h"
#include "UILanguageManager.h"
#include "UIResourceManager.h"

#include <wx/dcmemory.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

// Colours in failure messages.
static void PrintTo(const wxColour& colour, std::ostream* out)
{
    *out << "(" << int(colour.Red()) << ", " << int(colour.Green()) << ", " << int(colour.Blue())
         << ")";
}

namespace {

const wxColour Grey(240, 240, 240);
const wxColour Tab(255, 255, 180);
const wxColour Coloured(180, 250, 180);
const wxColour EmptyText(140, 140, 140);

wxColour At(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

bool IsDark(const wxColour& colour)
{
    return colour.Red() + colour.Green() + colour.Blue() < 3 * 128;
}

// Whether a pixel of the box around `centre` (`radius` each way) is dark.
bool HasDarkPixelNear(const wxImage& image, const wxPoint& centre, int radius)
{
    for (int y = centre.y - radius; y <= centre.y + radius; ++y) {
        for (int x = centre.x - radius; x <= centre.x + radius; ++x) {
            if (x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight() &&
                IsDark(At(image, x, y)))
                return true;
        }
    }
    return false;
}

// The page content as the view takes it: the common picture 17.
wxImage ContentPicture()
{
    return GetGlobalData()->GetCommonBitmap(17).ConvertToImage();
}

// Whether the side shows every pixel of the picture that is neither transparent nor its light
// grey background with its top left at `at`.
bool ShowsPicture(const wxImage& side, const wxImage& picture, const wxPoint& at)
{
    for (int y = 0; y < picture.GetHeight(); ++y) {
        for (int x = 0; x < picture.GetWidth(); ++x) {
            const wxColour pixel = At(picture, x, y);
            if (!picture.IsTransparent(x, y) && pixel != Grey &&
                At(side, at.x + x, at.y + y) != pixel)
                return false;
        }
    }
    return true;
}

// The bounding box of the pixels that pass; empty when none does.
wxRect BoxOf(const wxImage& image, const std::function<bool(const wxColour&)>& passes)
{
    wxRect box;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (passes(At(image, x, y)))
                box = box.IsEmpty() ? wxRect(x, y, 1, 1) : box.Union(wxRect(x, y, 1, 1));
        }
    }
    return box;
}

class JobPictures : public GuiTest
{
protected:
    wxImage Side(const PAGEINFO& page, bool back)
    {
        return m_view.GetPageBitmap(page, back).ConvertToImage();
    }

    // Draws with the view on a light grey canvas in the UI font.
    wxImage Draw(const wxSize& canvasSize,
                 const std::function<void(JPJobMediaView&, wxDC&)>& draw)
    {
        Canvas canvas(canvasSize.GetWidth(), canvasSize.GetHeight());
        wxMemoryDC& dc = canvas.DC();
        dc.SetBackground(wxBrush(Grey));
        dc.Clear();
        dc.SetFont(UIResourceManager::GetUIFont());
        draw(m_view, dc);
        return canvas.Image();
    }

    JobPagesSession m_session;
    JPJobPageInfo m_info{m_session.Id()};
    JPJobMediaView m_view{m_session.Id(), &m_info};
};

} // namespace

TEST_F(JobPictures, APlainPageIsAWhiteSheetWithItsContentInTheMiddleAndNoMarks)
{
    const wxImage side = Side(LetterPage(0, 0), false);
    ASSERT_EQ(side.GetSize(), wxSize(45, 58));
    for (const wxPoint& edge : {wxPoint(0, 0), wxPoint(44, 0), wxPoint(44, 57), wxPoint(0, 57),
                                wxPoint(22, 0), wxPoint(0, 29), wxPoint(44, 29), wxPoint(22, 57)}) {
        SCOPED_TRACE(testing::Message() << edge.x << "," << edge.y);
        EXPECT_EQ(At(side, edge.x, edge.y), *wxBLACK);
    }
    const wxRect content(8, 14, 29, 29);
    EXPECT_TRUE(ShowsPicture(side, ContentPicture(), content.GetTopLeft()));
    int marks = 0;
    for (int y = 1; y < 57; ++y) {
        for (int x = 1; x < 44; ++x) {
            if (!content.Contains(x, y) && At(side, x, y) != *wxWHITE)
                ++marks;
        }
    }
    EXPECT_EQ(marks, 0);
}

TEST_F(JobPictures, DuplexBoundTopToBottomTurnsTheBackUnlessThePageIsRotated)
{
    const wxImage upright = ContentPicture();
    const wxImage turned = upright.Rotate180();
    struct Case
    {
        bool rotated;
        bool frontTurned;
        bool backTurned;
    };
    for (const Case& c : {Case{false, false, true}, Case{true, true, false}}) {
        SCOPED_TRACE(c.rotated ? "rotated" : "not rotated");
        PAGEINFO page = LetterPage(0, 2);
        page.rotate180 = c.rotated;
        const wxImage front = Side(page, false);
        const wxImage back = Side(page, true);
        EXPECT_TRUE(ShowsPicture(front, c.frontTurned ? turned : upright, {8, 14}));
        EXPECT_TRUE(ShowsPicture(back, c.backTurned ? turned : upright, {8, 14}));
        // The folded corner: top right of the front, top left of the back.
        EXPECT_EQ(At(front, 43, 1), Grey);
        EXPECT_EQ(At(front, 1, 1), *wxWHITE);
        EXPECT_EQ(At(back, 1, 1), Grey);
        EXPECT_EQ(At(back, 43, 1), *wxWHITE);
    }
}

TEST_F(JobPictures, ATabStandsOutRightOnTheFrontAndLeftOnTheBack)
{
    for (int duplex : {0, 1}) {
        SCOPED_TRACE(duplex ? "duplex" : "simplex");
        const PAGEINFO page = LetterPage(MMSettingTab, duplex);
        const wxImage front = Side(page, false);
        const wxImage back = Side(page, true);
        ASSERT_EQ(front.GetSize(), wxSize(53, 58));
        // The tab spans H - 33 = 25 to H - 1, its outer edge at the side's edge.
        for (const auto& [side, tabX, outerX] :
             {std::make_tuple(&front, 48, 52), std::make_tuple(&back, 4, 0)}) {
            EXPECT_EQ(At(*side, tabX, 41), Tab) << "in the tab";
            EXPECT_EQ(At(*side, outerX, 41), *wxBLACK) << "its outer edge";
            EXPECT_EQ(At(*side, tabX, 20), Grey) << "above it";
            EXPECT_EQ(At(*side, 26, 30), Tab) << "the sheet; no content on a tab";
        }
        // With duplex the top corner at the tab edge is cut 10 pixels each way and folded.
        EXPECT_EQ(At(front, 42, 2), duplex ? Grey : Tab);
        EXPECT_EQ(At(back, 10, 2), duplex ? Grey : Tab);
        if (duplex) {
            EXPECT_EQ(At(front, 34, 5), *wxBLACK) << "fold from (W - 19, 0) down";
            EXPECT_EQ(At(front, 40, 10), *wxBLACK) << "fold across to the tab edge";
            EXPECT_EQ(At(front, 37, 8), Tab) << "the folded corner";
        }
    }
}

TEST_F(JobPictures, EachMediaTypeDecoratesTheSheet)
{
    const wxImage plain = Side(LetterPage(MMSettingPageRange, 0, 0), false);
    EXPECT_EQ(At(plain, 3, 3), *wxWHITE);

    // Transparency: light blue-grey stripes from (1, k) to (k, 1), k = 9, 18, ...
    const wxImage transparency = Side(LetterPage(MMSettingPageRange, 0, 1), false);
    const wxColour stripe = At(transparency, 5, 5);
    EXPECT_NE(stripe, *wxWHITE);
    EXPECT_LT(stripe.Red(), stripe.Blue());
    EXPECT_EQ(At(transparency, 5, 8), *wxWHITE) << "between the stripes";
    EXPECT_EQ(At(transparency, 0, 9), *wxBLACK) << "the outline stays whole";
    EXPECT_EQ(At(transparency, 9, 0), *wxBLACK);

    // Special or glossy stock: two strokes at the top left and two at the bottom right.
    const wxImage gloss = Side(LetterPage(MMSettingPageRange, 0, 2), false);
    EXPECT_TRUE(HasDarkPixelNear(gloss, {28, 13}, 1));
    EXPECT_TRUE(HasDarkPixelNear(gloss, {17, 45}, 1));
    EXPECT_EQ(At(gloss, 3, 3), *wxWHITE);

    // Coloured paper: the whole sheet, to its outline, duplex without the folded corner.
    const wxImage coloured = Side(LetterPage(MMSettingPageRange, 1, 3), false);
    EXPECT_EQ(At(coloured, 3, 3), Coloured);
    EXPECT_EQ(At(coloured, 43, 56), Coloured);
    EXPECT_EQ(At(coloured, 44, 30), *wxBLACK);
    EXPECT_EQ(At(coloured, 37, 7), Grey) << "the folded corner";

    // Tab stock in a page range: a tab, no content.
    const wxImage tabStock = Side(LetterPage(MMSettingPageRange, 0, 4), false);
    EXPECT_EQ(tabStock.GetWidth(), 53);
    EXPECT_EQ(At(tabStock, 48, 41), Tab);
    EXPECT_EQ(At(tabStock, 26, 30), Tab);
}

TEST_F(JobPictures, AnInsertShowsNoContent)
{
    PAGEINFO insert = LetterPage(MMSettingBlankInsert, 0);
    insert.rangeText = L"^5";
    insert.frontImageShift = 2;
    const wxImage side = Side(insert, false);
    for (int y = 1; y < 57; ++y) {
        for (int x = 1; x < 44; ++x)
            ASSERT_EQ(At(side, x, y), *wxWHITE) << x << "," << y;
    }
}

TEST_F(JobPictures, StaplesAndHolesFollowTheSide)
{
    PAGEINFO stapled = LetterPage(0, 1);
    stapled.staplerIcon = 4027; // automatic: top left, top right on the back
    const wxImage back = Side(stapled, true);
    // The "A" on the back stands from W - 6 - 7 = 32 on, 5 pixels down.
    EXPECT_TRUE(HasDarkPixelNear(back, {35, 9}, 3));
    for (int y = 1; y < 14; ++y) {
        for (int x = 11; x < 32; ++x)
            ASSERT_FALSE(IsDark(At(back, x, y))) << x << "," << y << " left of the A";
    }
    EXPECT_TRUE(HasDarkPixelNear(Side(stapled, false), {8, 9}, 3)) << "the A at the top left";

    PAGEINFO punched = LetterPage(0, 0);
    punched.punchIcon = 3220; // three holes, left; right on the back
    punched.punchHoles = 2;
    const wxImage front = Side(punched, false);
    const wxImage punchedBack = Side(punched, true);
    // A hole is a ring 2 pixels around its centre.
    for (int y : {8, 29, 50}) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(HasDarkPixelNear(front, {8, y}, 2));
        EXPECT_FALSE(IsDark(At(front, 8, y))) << "open in the middle";
        EXPECT_TRUE(HasDarkPixelNear(punchedBack, {37, y}, 2));
        EXPECT_FALSE(HasDarkPixelNear(punchedBack, {7, y}, 2)) << "no holes left on the back";
    }
}

TEST_F(JobPictures, ImageShiftMarksSurroundTheContent)
{
    // The printer's largest paper, 70 x 90 pixels: content at (20, 30), frame (17, 27, 35, 35).
    PAGEINFO page = LetterPage(0, 1);
    page.largestPage = page.pageSize = SizeInfo(122400, 158400);
    page.frontImageShift = 2;
    page.backImageShift = 8;
    const wxImage right = Side(page, false);
    ASSERT_EQ(right.GetSize(), wxSize(70, 90));
    EXPECT_EQ(BoxOf(right, [](const wxColour& c) { return c == wxColour(0, 255, 255); }),
              wxRect(17, 27, 35, 35))
        << "the dotted frame";
    EXPECT_EQ(At(right, 52, 40), *wxBLACK) << "the side line at x + w";
    EXPECT_TRUE(HasDarkPixelNear(right, {60, 43}, 2)) << "the arrow 7 pixels right of it";
    EXPECT_EQ(At(right, 30, 62), *wxWHITE);

    const wxImage downRight = Side(page, true);
    EXPECT_EQ(At(downRight, 52, 40), *wxBLACK);
    EXPECT_EQ(At(downRight, 30, 62), *wxBLACK) << "the bottom line at y + h";
    EXPECT_TRUE(
        ShowsPicture(downRight, JPCtrlData::LoadJPBitmap(10103).ConvertToImage(), {51, 61}));
}

TEST_F(JobPictures, TheStripDrawsEachEntryWithItsCaption)
{
    MixedMediaStrip laidOut; // 396 x 74: the entries at 10, 75, 148, 276 and 341
    JPJobMediaView& view = laidOut.view;
    const wxSize client(700, 130);
    int width = 0;
    int charHeight = 0;
    wxSize insertText;
    wxImage rangeText; // "3-4" as the context draws it
    const wxImage strip = Draw(client, [&](JPJobMediaView&, wxDC& dc) {
        width = view.DrawMixedMediaView(dc, client, 0, /*hasScrollBar=*/false);
        charHeight = dc.GetCharHeight();
        insertText = dc.GetTextExtent("     [5]");
        rangeText = Draw(dc.GetTextExtent("3-4"), [](JPJobMediaView&, wxDC& text) {
            text.DrawText("3-4", 0, 0);
        });
    });
    EXPECT_EQ(width, 396);
    const wxPoint extra = view.GetExtraSpace(client, false);
    ASSERT_EQ(extra, wxPoint(152, 54));
    const int top = (extra.y - charHeight) / 2;
    // Each entry's top left corner is its sheet's outline (the tab entry's too).
    for (int position : {10, 75, 148, 276, 341}) {
        SCOPED_TRACE(position);
        EXPECT_EQ(At(strip, extra.x + position, top), *wxBLACK);
    }
    // Without the window's mixed-media control the range's caption is its range, centred
    // under both sides of the A3 entry, 2 pixels below them.
    const int rangeLeft = extra.x + 148;
    const wxPoint rangeAt((2 * rangeLeft + 108 - rangeText.GetWidth()) / 2, top + 74 + 2);
    EXPECT_TRUE(ShowsPicture(strip, rangeText, rangeAt));
    // The insert before page 5: "     [5]" centred under its sheet, the marker over the blanks.
    const int insertLeft = extra.x + 276;
    const int textX = (2 * insertLeft + 45 - insertText.GetWidth()) / 2;
    EXPECT_TRUE(ShowsPicture(strip, GetGlobalData()->GetCommonBitmap(33).ConvertToImage(),
                             {textX, top + 58 + 4}));
}

TEST_F(JobPictures, EntriesAddedSinceTheLayoutWaitForTheNextOne)
{
    MixedMediaStrip laidOut;
    JPJobMediaView& view = laidOut.view;
    QnMixedMediaInfo& feature =
        *GetControlData(laidOut.job.Id())->GetControlInfo()->GetMixedMediaInfo();
    ASSERT_GE(feature.AddPageSetting(MMSettingPageRange, {{L"*PageSize", L"A4"}}, L"9", false),
              0);
    feature.GetSettings().SortSettingsByPageOrder();
    const wxSize client(700, 130);
    const wxImage before = Draw(client, [&](JPJobMediaView&, wxDC& dc) {
        EXPECT_EQ(view.DrawMixedMediaView(dc, client, 0, false), 396) << "the last layout";
    });
    EXPECT_EQ(At(before, 152 + 406, 40), Grey) << "nothing after the five laid-out entries";
    view.SetMixedMediaViewSize();
    EXPECT_EQ(view.GetLayout().GetEntryCount(), 6);
}

TEST_F(JobPictures, AScrolledStripDrawsOnlyTheEntriesThatStartInTheClientArea)
{
    MixedMediaStrip laidOut;
    JPJobMediaView& view = laidOut.view;
    // Scrolled to 150: the A3 range (from 148) is the first entry drawn, the insert (from 276,
    // 126 pixels in) lies beyond the 120-pixel client and is left out. The canvas is wider
    // than the client, so that what was drawn beyond it shows.
    const wxSize client(120, 130);
    int top = 0;
    const wxImage strip = Draw({400, 130}, [&](JPJobMediaView&, wxDC& dc) {
        dc.SetDeviceOrigin(-150, 0); // as a scrolled window's context
        view.DrawMixedMediaView(dc, client, 150, false);
        top = (view.GetExtraSpace(client, false).y - dc.GetCharHeight()) / 2;
    });
    EXPECT_EQ(At(strip, 148 + 52 + 4 - 150, top + 30), *wxBLACK) << "the range's back";
    EXPECT_EQ(At(strip, 276 - 150, top), Grey) << "the insert";
    EXPECT_EQ(At(strip, 276 - 150 + 20, top + 30), Grey);
}

TEST_F(JobPictures, AnEmptyStripSaysNoneDefinedInGreyInTheMiddle)
{
    const ScopedStringTable german(wxLANGUAGE_GERMAN);
    ASSERT_TRUE(german.IsLoaded());
    const JobPagesSession plain(UIFixture("two-options.ppd"));
    JPJobPageInfo info(plain.Id());
    JPJobMediaView view(plain.Id(), &info);
    view.SetMixedMediaViewSize();
    const wxSize client(400, 100);
    wxSize text;
    const wxImage strip = Draw(client, [&](JPJobMediaView&, wxDC& dc) {
        EXPECT_EQ(view.DrawMixedMediaView(dc, client, 0, /*hasScrollBar=*/true), 0);
        text = dc.GetTextExtent(UILanguageManager::Localize1("none defined"));
    });
    EXPECT_NE(UILanguageManager::Localize1("none defined"), "none defined");
    // The text's pixels, in its grey where it covers them whole, blended into the background at
    // its edges.
    EXPECT_FALSE(BoxOf(strip, [](const wxColour& c) { return c == EmptyText; }).IsEmpty());
    const wxRect box = BoxOf(strip, [](const wxColour& c) { return c != Grey; });
    const wxRect expected((client.x - text.x) / 2, (client.y - text.y) / 2, text.x, text.y);
    EXPECT_TRUE(expected.Contains(box)) << box.x << "," << box.y << " " << box.width << "x"
                                        << box.height;
    EXPECT_NEAR(box.GetLeft() + box.GetRight(), client.x, 4) << "centred across";
}

TEST_F(JobPictures, TheOverviewCentresTheJobsPage)
{
    m_session.Set({{L"*QnDuplex", L"True"}});
    ASSERT_TRUE(m_info.UpdateMediaViewSettings());
    struct Case
    {
        wxSize client;
        wxRect rect;
    };
    // A letter page printed on both sides: 94 x 58.
    for (const Case& c : {Case{{200, 100}, {53, 21, 94, 58}}, Case{{60, 40}, {2, 2, 94, 58}}}) {
        SCOPED_TRACE(c.client.x);
        wxRect rect;
        int right = 0;
        const wxImage overview = Draw({220, 120}, [&](JPJobMediaView& view, wxDC& dc) {
            right = view.DrawPageOverview(dc, c.client, rect);
        });
        EXPECT_EQ(rect, c.rect);
        EXPECT_EQ(right, c.rect.GetRight() + 1);
        EXPECT_EQ(At(overview, c.rect.x, c.rect.GetBottom()), *wxBLACK);
    }
}
