// A gallery of every kind of job page picture, saved for people to look at: pages, duplex,
// tabs, media types, staples, holes, image shifts and a mixed-media strip.
#include "JPJobMediaView.h"

#include "Canvas.h"
#include "GuiTest.h"
#include "LetterPage.h"
#include "MixedMediaStrip.h"
#include "Screenshot.h"
#include "UIResourceManager.h"

#include <wx/dcmemory.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// One picture of the gallery with the label written below it.
struct Sample
{
    std::string label;
    PAGEINFO page;
};

// A page of the printer's largest paper (70 x 90 pixels), for marks around the content.
PAGEINFO LargePage(int duplex)
{
    // Both sizes are set together, so the page fills the largest paper and its picture is bigger
    // than a letter page's, which leaves room for shift arrows around the content.
    PAGEINFO page = LetterPage(0, duplex);
    page.largestPage = page.pageSize = SizeInfo(122400, 158400);
    return page;
}

// Works on its own copy of the page and returns it, so a sample can be built and adjusted inside
// one expression of the table.
PAGEINFO With(PAGEINFO page, const std::function<void(PAGEINFO&)>& change)
{
    change(page);
    return page;
}

// Each row has a title and its samples, drawn in this order. In the LetterPage calls the second
// argument chooses the duplex form (0 one-sided, 1 long edge, 2 top to bottom) and the optional
// third the media type. A new row or a longer one may need a bigger canvas in the test below.
std::vector<std::pair<std::string, std::vector<Sample>>> GalleryRows()
{
    using P = PAGEINFO&;
    return {
        {"Pages",
         {{"plain", LetterPage(0, 0)},
          {"landscape", With(LetterPage(0, 0), [](P p) { p.portrait = false; })},
          {"rotated", With(LetterPage(0, 0), [](P p) { p.rotate180 = true; })},
          {"insert before 5", With(LetterPage(4, 0), [](P p) { p.rangeText = L"^5"; })},
          {"insert after 5", With(LetterPage(4, 1), [](P p) { p.rangeText = L"5^"; })},
          {"range", With(LetterPage(3, 0), [](P p) { p.rangeText = L"Pages 12-240"; })}}},
        {"Duplex",
         {{"long edge", LetterPage(0, 1)},
          {"top to bottom", LetterPage(0, 2)},
          {"top to bottom, rotated", With(LetterPage(0, 2), [](P p) { p.rotate180 = true; })}}},
        {"Tabs",
         {{"tab", With(LetterPage(6, 0), [](P p) { p.rangeText = L"3^"; })},
          {"tab, duplex", With(LetterPage(6, 1), [](P p) { p.rangeText = L"^7"; })},
          {"tab stock", LetterPage(3, 0, 4)},
          {"tab stock, duplex", LetterPage(3, 1, 4)}}},
        {"Media",
         {{"transparency", LetterPage(0, 0, 1)},
          {"gloss", LetterPage(0, 0, 2)},
          {"coloured", LetterPage(0, 0, 3)},
          {"coloured, duplex", LetterPage(0, 1, 3)},
          {"coloured tab", LetterPage(6, 1, 3)}}},
        {"Staples",
         {{"4021", With(LetterPage(0, 0), [](P p) { p.staplerIcon = 4021; })},
          {"4022", With(LetterPage(0, 0), [](P p) { p.staplerIcon = 4022; })},
          {"4027 duplex", With(LetterPage(0, 1), [](P p) { p.staplerIcon = 4027; })},
          {"4030", With(LetterPage(0, 0), [](P p) { p.staplerIcon = 4030; })},
          {"4042", With(LetterPage(0, 0), [](P p) { p.staplerIcon = 4042; })},
          {"4048", With(LetterPage(0, 0), [](P p) { p.staplerIcon = 4048; })},
          {"4050", With(LetterPage(0, 0), [](P p) { p.staplerIcon = 4050; })}}},
        {"Holes",
         {{"3211 x2", With(LetterPage(0, 0), [](P p) { p.punchIcon = 3211, p.punchHoles = 2; })},
          {"3220 duplex",
           With(LetterPage(0, 1), [](P p) { p.punchIcon = 3220, p.punchHoles = 2; })},
          {"3212 x4", With(LetterPage(0, 0), [](P p) { p.punchIcon = 3212, p.punchHoles = 4; })},
          {"3213 x3", With(LetterPage(0, 0), [](P p) { p.punchIcon = 3213, p.punchHoles = 3; })},
          {"3214 x4", With(LetterPage(0, 0), [](P p) { p.punchIcon = 3214, p.punchHoles = 4; })}}},
        {"Image shift",
         {{"1 left", With(LargePage(0), [](P p) { p.frontImageShift = 1; })},
          {"2 right", With(LargePage(0), [](P p) { p.frontImageShift = 2; })},
          {"3 up", With(LargePage(0), [](P p) { p.frontImageShift = 3; })},
          {"4 down", With(LargePage(0), [](P p) { p.frontImageShift = 4; })},
          {"5, 6", With(LargePage(1), [](P p) { p.frontImageShift = 5, p.backImageShift = 6; })},
          {"7, 8", With(LargePage(1), [](P p) { p.frontImageShift = 7, p.backImageShift = 8; })},
          {"letter, 2 right", With(LetterPage(0, 0), [](P p) { p.frontImageShift = 2; })}}},
    };
}

class JobPicturesGallery : public GuiTest
{
};

} // namespace

TEST_F(JobPicturesGallery, SavesEveryKindOfPicture)
{
    // Owns the view that draws both the single pages and the strip at the end, so it has to
    // outlive the reference taken next.
    MixedMediaStrip laidOut;
    JPJobMediaView& view = laidOut.view;

    const int width = 900;
    // The height is a fixed upper bound; the saved picture is cropped to the part that was used.
    Canvas canvas(width, 1150);
    wxMemoryDC& dc = canvas.DC();
    dc.SetBackground(wxBrush(wxColour(240, 240, 240)));
    dc.Clear();
    const wxFont font = UIResourceManager::GetUIFont();
    const wxFont small = font.Smaller();
    int y = 10;
    for (const auto& [title, samples] : GalleryRows()) {
        dc.SetFont(font.Bold());
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(title, 10, y);
        // From here y is the top of the row's pictures, and it stays there until the whole row is
        // drawn.
        y += dc.GetCharHeight() + 6;
        int x = 20;
        int rowHeight = 0;
        for (const Sample& sample : samples) {
            // Set again for each sample, because the label of the one before left the context with
            // the small font and grey text.
            dc.SetFont(font);
            dc.SetTextForeground(*wxBLACK);
            const wxSize picture = JPJobMediaView::GetPageBitmapSize(sample.page);
            view.DrawPage(dc, wxPoint(x, y), sample.page);
            // The view writes the page's range text below the picture, so a line plus 4 pixels is
            // kept free for it, except for the text "X". The height must be measured before the
            // switch to the small font.
            const int captionHeight = sample.page.rangeText == L"X" ? 0 : dc.GetCharHeight() + 4;
            dc.SetFont(small);
            dc.SetTextForeground(wxColour(90, 90, 90));
            const wxSize label = dc.GetTextExtent(sample.label);
            // With a picture 58 pixels high, no caption and y at 40, the label starts at 40 + 58 +
            // 0 + 4 = 102.
            const int labelY = y + picture.GetHeight() + captionHeight + 4;
            dc.DrawText(sample.label, x, labelY);
            // The tallest sample sets the height of the row, measured from y down to the bottom of
            // its label.
            rowHeight = std::max(rowHeight, labelY + label.GetHeight() - y);
            // Moves on by the wider of picture and label, so that long labels do not run into each
            // other: a 45-pixel picture with a 60-pixel label takes 60 + 24 = 84 pixels.
            x += std::max(picture.GetWidth() + 8, label.GetWidth()) + 24;
        }
        y += rowHeight + 16;
    }
    dc.SetFont(font.Bold());
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText("Mixed-media strip", 10, y);
    y += dc.GetCharHeight() + 6;
    const wxSize client(700, 130);
    // The strip is drawn from the context's origin, so the origin is moved to its place on the
    // canvas. The thin rectangle shows how far the client area reaches.
    dc.SetDeviceOrigin(20, y);
    dc.SetPen(wxPen(wxColour(200, 200, 200)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(wxPoint(0, 0), client);
    dc.SetFont(font);
    dc.SetTextForeground(*wxBLACK);
    // Scroll position 0 and no scroll bar, so the strip is drawn from its first entry.
    view.DrawMixedMediaView(dc, client, 0, false);
    // Puts the origin back, so that later drawing would use canvas coordinates again.
    dc.SetDeviceOrigin(0, 0);
    y += client.GetHeight() + 10;
    // Must come before the crop and has to stop the test: a part that reaches below the image
    // cannot be cut out of it. If it fails after samples were added, the canvas needs more height.
    ASSERT_LE(y, canvas.Image().GetHeight()) << "the gallery fits its picture";
    EXPECT_TRUE(SaveScreenshot(canvas.Image().GetSubImage(wxRect(0, 0, width, y)),
                               "job-page-pictures"));
}
