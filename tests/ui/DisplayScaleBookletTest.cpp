// The booklet maker wizard's composed pictures on a display of any scale: the type grid's and
// the cover page's buttons and the captioned, turned page-alignment pictures hold the pixels of
// the display's scale at their logical size, with the booklet pictures rendered at that scale.
#include "BookletPages.h"
#include "DisplayScale.h"

#include "Screenshot.h"

#include "BmPageAlignGroupControl.h"
#include "BmTypeGroupControl.h"
#include "BmWrapTypeCoverGroupControl.h"
#include "PageAlignPictures.h"

#include "CNBitmapButton.h"
#include "JPIconStore.h"

#include <wx/statbmp.h>

#include <string>

namespace {

constexpr int TypePictureOffset = 4; // the type grid's pictures count from booklet picture 4
constexpr int PictureInset = 2;      // the picture's place on its button

const wxBitmap& BookletAtScale(int entry, double scale)
{
    return Pictures().Bitmap(JPIconStore::BookletPicture(entry), scale);
}

class DisplayScaleBooklet : public BookletPageTest
{
protected:
    double Scale() { return Frame().GetDPIScaleFactor(); }
    // Every state of the button at the scale and of the logical size; the normal state shows
    // the picture of its entry, the pressed one that of `pressed`, or with -1 the normal
    // picture framed.
    void ExpectButtonAtScale(const CNBitmapButton& button, const wxSize& logical, int normal,
                             int pressed)
    {
        const double scale = Scale();
        for (const wxBitmap* state :
             {&button.m_bmpNormal, &button.m_bmpHover, &button.m_bmpPressed})
            EXPECT_TRUE(AtScale(*state, logical, scale));
        EXPECT_EQ(button.GetSize(), logical);
        const wxPoint inset(PictureInset, PictureInset);
        // Above the caption.
        EXPECT_TRUE(ShowsPictureAt(button.m_bmpNormal, BookletAtScale(normal, scale), inset,
                                   *wxWHITE, 0.5));
        if (pressed == -1) {
            EXPECT_TRUE(FramedAlike(button.m_bmpNormal, button.m_bmpPressed, 8));
        } else {
            EXPECT_TRUE(ShowsPictureAt(button.m_bmpPressed, BookletAtScale(pressed, scale), inset,
                                       *wxWHITE, 0.5));
        }
    }
    static wxSize PictureSize(int entry)
    {
        const SvgPicture* picture = JPIconStore::BookletPicture(entry);
        return picture != nullptr ? wxSize(picture->width, picture->height) : wxSize();
    }
};

} // namespace

TEST_F(DisplayScaleBooklet, TheTypeGridComposesItsCaptionedButtonsAtTheDisplaysScale)
{
    EXPECT_EQ(Scale(), ExpectedScale());
    OpenPages({{L"*QnBookCoverInType", L"PrePrinted"}, {L"*QnRIPBooklet", L"TwoUp"}});
    auto* page = AddPage(new BmTypeGroupControl(Id(), &Frame(), L"Booklet type"));
    const std::vector<CNBitmapButton*>& buttons = page->GetButtons();
    int shown = 0;
    for (std::size_t cell = 0; cell < buttons.size(); ++cell) {
        if (buttons[cell] == nullptr)
            continue;
        SCOPED_TRACE(cell);
        ++shown;
        const int entry = TypePictureOffset + 2 * static_cast<int>(cell);
        ExpectButtonAtScale(*buttons[cell],
                            page->GetCanvasSize(PictureSize(entry), /*captioned=*/true), entry, -1);
    }
    ASSERT_GT(shown, 0);
    ASSERT_NE(buttons[0], nullptr);
    EXPECT_TRUE(
        SaveScreenshot(buttons[0]->m_bmpHover.ConvertToImage(),
                       "booklet-type-button" + std::string(Scale() == 2.0 ? "-2x" : "-1x")));
    page->Destroy();
}

TEST_F(DisplayScaleBooklet, TheCoverButtonsAreComposedWithTheirArrowAtTheDisplaysScale)
{
    OpenPages({{L"*QnBookCoverInType", L"PrePrinted"},
               {L"*QnRIPBooklet", L"TwoUp"},
               {L"*QnBookCoverEnabled", L"False"}});
    auto* page = AddPage(new BmWrapTypeCoverGroupControl(Id(), &Frame(), L""));
    const std::vector<CNBitmapButton*>& buttons = page->GetButtons();
    ASSERT_EQ(buttons.size(), 2u);
    // Not prepared: the plain picture with the arrow, then the selected picture without.
    ExpectButtonAtScale(*buttons[1], PictureSize(TypePictureOffset + 1) + wxSize(5, 5),
                        TypePictureOffset + 1, TypePictureOffset + 1);
    const SvgPicture* plain = JPIconStore::BookletPicture(TypePictureOffset);
    EXPECT_TRUE(
        AtScale(buttons[0]->m_bmpNormal, wxSize(plain->width + 5, plain->height + 5), Scale()));
    EXPECT_FALSE(SamePixels(buttons[0]->m_bmpNormal, buttons[1]->m_bmpPressed))
        << "the arrow drawn in";
    page->Destroy();
}

TEST_F(DisplayScaleBooklet, ThePageAlignmentPicturesAreCaptionedAndTurnedAtTheDisplaysScale)
{
    struct Case
    {
        const wchar_t* type;
        bool cover;
    };
    // Plain, turned and squeezed, and half turned.
    for (const Case& c :
         {Case{L"TwoUp", false}, Case{L"TwoUpTop", false}, Case{L"Perfect", true}}) {
        SCOPED_TRACE(wxString(c.type));
        OpenPages({{L"*QnBookCoverInType", L"PrePrinted"},
                   {L"*QnRIPBooklet", c.type},
                   {L"*QnBookCoverEnabled", c.cover ? L"True" : L"False"}});
        auto* page = AddPage(new BmPageAlignGroupControl(Id(), &Frame(), L"Page Align"));
        for (wxStaticBitmap* slot : {page->GetFirstBitmap(), page->GetSecondBitmap()}) {
            const wxBitmap shown = slot->GetBitmap();
            EXPECT_TRUE(AtScale(shown, slot->GetSize(), Scale()));
            EXPECT_GE(shown.GetLogicalWidth(), 130);
        }
        if (std::wstring(c.type) == L"TwoUp") {
            // Unturned: the first picture is the booklet picture of that scale, at (0, 0).
            const PageAlignPictures::AlignCase plain =
                PageAlignPictures::ChooseCase(false, false, 0);
            const wxBitmap shown = page->GetFirstBitmap()->GetBitmap();
            EXPECT_TRUE(ShowsPictureAt(shown, BookletAtScale(plain.pictureBase, Scale()),
                                       wxPoint(0, 0), page->GetBackgroundColour()) ||
                        ShowsPictureAt(shown, BookletAtScale(plain.pictureBase + 1, Scale()),
                                       wxPoint(0, 0), page->GetBackgroundColour()));
        }
        EXPECT_TRUE(SaveScreenshot(page->GetFirstBitmap()->GetBitmap().ConvertToImage(),
                                   "page-alignment-" + wxString(c.type).ToStdString() +
                                       (Scale() == 2.0 ? "-2x" : "-1x")));
        page->Destroy();
    }
}
