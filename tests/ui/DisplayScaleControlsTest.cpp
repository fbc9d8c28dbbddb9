// The pictures drawn at run time on a display of any scale: the page order buttons of the
// pages-per-sheet control, the job chooser's spin button, a panel header's stretched background,
// the job page pictures and the arrow buttons hold the pixels of the display's scale at their
// logical size.
#include "DisplayScale.h"
#include "LetterPage.h"
#include "RangeControls.h"

#include "Screenshot.h"

#include "CNArrowBitmap.h"
#include "CNBitmapButton.h"
#include "JPIconStore.h"
#include "JPJobMediaView.h"
#include "JPPanelHeader.h"
#include "JPSpinButton.h"
#include "JPUIBitmapButtons.h"
#include "JPUINUp.h"
#include "PageSheetGeometry.h"
#include "PageSidePainter.h"

#include <wx/dcmemory.h>

namespace {

constexpr int FirstOrderPicture = 34; // common pictures of the page orders
constexpr int ContentPicture = 17;    // common picture of a page's content
constexpr int HeaderPicture = 18;     // common picture: the panel headers' background

using DisplayScaleNUp = RangeControlTest;
using DisplayScaleDrawn = GuiTest;

} // namespace

TEST_F(DisplayScaleNUp, ThePageOrderButtonsAreComposedAtTheDisplaysScale)
{
    Open();
    auto* control = Add<JPUINUp>(L"*QnNUpOption", 257);
    const double scale = control->GetDPIScaleFactor();
    EXPECT_EQ(scale, ExpectedScale());
    const std::vector<CNBitmapButton*>& buttons = control->GetPageOrderControl()->GetButtons();
    ASSERT_EQ(buttons.size(), 4u);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        const CNBitmapButton& button = *buttons[i];
        const SvgPicture* picture =
            JPIconStore::CommonPicture(FirstOrderPicture + static_cast<int>(i));
        ASSERT_NE(picture, nullptr);
        const wxSize logical(picture->width, picture->height);
        for (const wxBitmap* state :
             {&button.m_bmpNormal, &button.m_bmpPressed, &button.m_bmpHover, &button.m_bmpDisabled})
            EXPECT_TRUE(AtScale(*state, logical, scale));
        EXPECT_EQ(button.GetSize(), logical) << "laid out at the picture's logical size";
        // The frame is drawn at the display's scale around the picture of that scale.
        EXPECT_TRUE(SamePixels(button.m_bmpNormal,
                               CNBitmapButton::GetBitmapWithRect(logical, *wxWHITE,
                                                                 Pictures().Bitmap(picture, scale),
                                                                 wxNullBitmap, RECT_ROUND, scale)));
    }
    const wxSize cell = buttons[0]->m_bmpNormal.GetSize() + wxSize(4, 4);
    wxImage row(4 * cell.GetWidth(), cell.GetHeight());
    row.SetRGB(wxRect(row.GetSize()), 255, 255, 255);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const wxBitmap& shown = i == 2 ? buttons[i]->m_bmpPressed : buttons[i]->m_bmpNormal;
        row.Paste(shown.ConvertToImage(), 2 + static_cast<int>(i) * cell.GetWidth(), 2);
    }
    EXPECT_TRUE(SaveScreenshot(row, scale == 2.0 ? "page-order-2x" : "page-order-1x"));
    // At scale 1 the buttons hold exactly what the 1x composition gives.
    const SvgPicture* first = JPIconStore::CommonPicture(FirstOrderPicture);
    const wxSize size(first->width, first->height);
    EXPECT_TRUE(
        SamePixels(CNBitmapButton::GetBitmapWithRect(size, *wxWHITE, Pictures().Bitmap(first),
                                                     wxNullBitmap, RECT_ROUND, 1.0),
                   CNBitmapButton::GetBitmapWithRect(size, *wxWHITE, Pictures().Bitmap(first),
                                                     wxNullBitmap, RECT_ROUND)));
}

TEST_F(DisplayScaleDrawn, TheSpinButtonDrawsEachImageAtTheDisplaysScale)
{
    auto* spin = new JPSpinButton();
    spin->Create(&Frame(), wxID_ANY, wxDefaultPosition, wxSize(-1, 20), 0);
    const double scale = spin->GetDPIScaleFactor();
    EXPECT_TRUE(AtScale(spin->GetShownBitmap(), wxSize(33, 18), scale));
    EXPECT_EQ(spin->GetSize(), wxSize(33, 20));
    for (int kind : {JPSpinButton::ImageAtRest, JPSpinButton::ImageDisabled,
                     JPSpinButton::ImageRightPressed, JPSpinButton::ImageLeftPressed}) {
        SCOPED_TRACE(kind);
        const wxBitmap once = spin->GetScaledBitmap(kind);
        const wxBitmap twice = spin->GetScaledBitmap(kind, 2.0);
        EXPECT_TRUE(AtScale(once, wxSize(33, 18), 1.0));
        EXPECT_TRUE(AtScale(twice, wxSize(33, 18), 2.0));
        // Drawn anew at 2x, not the 1x image scaled up: the arrows' slopes and the round
        // corners are smoother than doubled 1x pixels.
        const wxImage doubled = once.ConvertToImage().Scale(66, 36, wxIMAGE_QUALITY_NEAREST);
        EXPECT_FALSE(SamePixels(twice, wxBitmap(doubled)));
    }
    spin->Disable();
    EXPECT_TRUE(AtScale(spin->GetShownBitmap(), wxSize(33, 18), scale));
    // The four images at 2x, side by side.
    wxImage sheet(4 * 70, 40);
    sheet.SetRGB(wxRect(sheet.GetSize()), 255, 255, 255);
    for (int kind = 0; kind < 4; ++kind)
        sheet.Paste(spin->GetScaledBitmap(kind, 2.0).ConvertToImage(), 2 + kind * 70, 2,
                    wxIMAGE_ALPHA_BLEND_COMPOSE);
    EXPECT_TRUE(SaveScreenshot(sheet, "spin-button-2x"));
    spin->Destroy();
}

TEST_F(DisplayScaleDrawn, AnArrowButtonDrawsItsArrowAtTheDisplaysScale)
{
    auto* button =
        new CNBitmapButton(&Frame(), wxID_ANY, ArrowDown, wxSize(10, 10), 5, *wxBLUE, *wxWHITE);
    const double scale = button->GetDPIScaleFactor();
    EXPECT_EQ(scale, ExpectedScale());
    EXPECT_TRUE(AtScale(button->GetShownBitmap(), wxSize(10, 10), scale));
    EXPECT_TRUE(AtScale(button->GetColoredBitmap(*wxWHITE, *wxBLACK), wxSize(10, 10), scale));
    // The same arrow at either scale: each logical pixel of the 1x arrow covers a block of
    // scale x scale pixels of one colour, so the arrow stays sharp.
    const wxImage once = CNArrowBitmap(ArrowDown, true, wxSize(10, 10), 5, *wxBLUE, *wxWHITE)
                             .m_bitmap.ConvertToImage();
    const wxImage twice = CNArrowBitmap(ArrowDown, true, wxSize(10, 10), 5, *wxBLUE, *wxWHITE, 2.0)
                              .m_bitmap.ConvertToImage();
    const wxImage doubled = once.Scale(20, 20, wxIMAGE_QUALITY_NEAREST);
    EXPECT_TRUE(SamePixels(wxBitmap(twice), wxBitmap(doubled)));
    button->Destroy();
}

TEST_F(DisplayScaleDrawn, APanelHeaderStretchesItsBackgroundFromThePixelsOfTheDisplaysScale)
{
    const SvgPicture* gradient = JPIconStore::CommonPicture(HeaderPicture);
    ASSERT_NE(gradient, nullptr);
    auto* header = new JPPanelHeader(&Frame(), L"Layout", JPPictureCache::Bundle(gradient),
                                     Frame().GetFont(), *wxBLACK, 0);
    header->SetSize(300, gradient->height);
    const double scale = header->GetDPIScaleFactor();
    const wxBitmap stretched = header->GetStretchedPicture(300);
    EXPECT_TRUE(AtScale(stretched, wxSize(300, gradient->height), scale));
    // Stretched across from the picture at that scale: its first column is the picture's.
    const wxImage source = Pictures().Bitmap(gradient, scale).ConvertToImage();
    const wxImage shown = stretched.ConvertToImage();
    for (int y = 0; y < shown.GetHeight(); ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(shown.GetRed(0, y), source.GetRed(0, y));
        EXPECT_EQ(shown.GetBlue(0, y), source.GetBlue(0, y));
    }
    EXPECT_TRUE(SaveScreenshot(stretched.ConvertToImage(),
                               scale == 2.0 ? "header-background-2x" : "header-background-1x"));
    header->Destroy();
}

TEST_F(DisplayScaleDrawn, AJobPagePictureIsDrawnInLogicalUnitsOntoThePixelsOfTheScale)
{
    const double scale = Frame().GetDPIScaleFactor();
    const PAGEINFO page = LetterPage(0, 0);
    const wxSize side = PageSheetGeometry::GetSideSize(page);
    const JPJobMediaView view(0, nullptr);
    for (double at : {1.0, 2.0, scale}) {
        SCOPED_TRACE(at);
        const wxBitmap bitmap = view.GetPageBitmap(page, /*back=*/false, at);
        EXPECT_TRUE(AtScale(bitmap, side, at));
        // The content picture is the one rendered at that scale, on the white sheet.
        const wxBitmap content = PageSidePainter::MaskedPicture(
            Pictures().Bitmap(JPIconStore::CommonPicture(ContentPicture), at), /*turned=*/false);
        const wxRect rect = PageSheetGeometry::GetContentRect(side, content.GetLogicalSize());
        EXPECT_TRUE(ShowsPictureAt(bitmap, content, rect.GetTopLeft(), *wxWHITE));
    }
    EXPECT_TRUE(SamePixels(view.GetPageBitmap(page, false), view.GetPageBitmap(page, false, 1.0)));

    // The view draws its pages for the pixels of the context it draws on.
    wxBitmap strip;
    strip.CreateWithDIPSize(wxSize(2 * side.GetWidth() + 40, side.GetHeight() + 20), 2.0);
    {
        wxMemoryDC dc(strip);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        JPJobMediaView drawing(0, nullptr);
        drawing.DrawPage(dc, wxPoint(10, 10), LetterPage(0, 1));
    }
    EXPECT_TRUE(SaveScreenshot(strip.ConvertToImage(), "job-page-duplex-2x"));
}
