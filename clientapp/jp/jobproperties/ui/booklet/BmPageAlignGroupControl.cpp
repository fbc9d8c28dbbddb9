/*
 * Builds the wizard page for page alignment and creep, and draws the two sample pictures that
 * explain the alignment choices. CreateUIs makes the controls through the base class, and
 * SetUISettings later fills them and words the subtitle for the booklet type. A change of the
 * centering option leads through UpdateUI to UpdateBitmaps, which picks a case from type, cover
 * and binding. Each picture is then turned, squeezed if the case asks for it, and given a caption
 * and guide lines. The type control and the two bitmap members are shared with the base and must
 * exist before anything is drawn.
 */
#include "BmPageAlignGroupControl.h"

#include "JPUIBMMaker.h"

#include "JPIconStore.h"
#include "JPPictureCache.h"
#include "UILanguageManager.h"
#include "UIResourceManager.h"

#include "QnControlInfo.h"

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

namespace {

const wchar_t* const Middle = L"Middle";
const wxColour CaptionColour(100, 167, 167);
const wxColour GuideColour(61, 115, 152);
constexpr int CaptionPoints = 10;

// Gives 1 for top binding, 2 for right binding and 0 for the rest, the numbering ChooseCase takes.
// Top is tested first and wins.
int BindingOf(const JPUIBMMaker& typeControl)
{
    if (typeControl.IsCurrentTopBinding())
        return 1;
    return typeControl.IsCurrentRightBinding() ? 2 : 0;
}

// `width` x `height` are logical: the pixels are that times the bitmap's scale.
wxBitmap Squeezed(const wxBitmap& bitmap, int width, int height)
{
    // An unusable image or a size of zero or less returns the bitmap unchanged. Otherwise 100 x 50
    // at scale 2 becomes 200 x 100 pixels.
    wxImage image = bitmap.ConvertToImage();
    if (!image.IsOk() || width <= 0 || height <= 0)
        return bitmap;
    const double scale = bitmap.GetScaleFactor();
    const wxSize pixels = ScaledSize(wxSize(width, height), scale);
    // Averaged, so that the one-pixel lines across the squeezed direction stay.
    return wxBitmap(image.Scale(pixels.GetWidth(), pixels.GetHeight(), wxIMAGE_QUALITY_HIGH), -1,
                    scale);
}

// The booklet picture at `scale`, turned a quarter counter-clockwise `turns` times.
wxBitmap TurnedPicture(int picture, int turns, double scale)
{
    wxBitmap bitmap = Pictures().Bitmap(JPIconStore::BookletPicture(picture), scale);
    // Three turns amount to a quarter clockwise; zero leaves the picture upright.
    for (int turn = 0; turn < turns; ++turn)
        bitmap = BmPageAlignGroupControl::RotateBitmap90(bitmap);
    return bitmap;
}

} // namespace

BmPageAlignGroupControl::BmPageAlignGroupControl(long session, wxWindow* parent,
                                                 const CStdStr<wchar_t>& subtitle)
    : BmGroupControlBase(session, parent, subtitle, *wxWHITE)
{
    SetPageTitle(UILanguageManager::Localize1("Page Alignment").ToStdWstring());
}

void BmPageAlignGroupControl::CreateUIs(long session)
{
    // Without an alignment option the page holds the creep block alone: no empty box.
    if (!HasPageAlignmentUI()) {
        GetSizer()->Add(CreateCreepUI(session, this, /*boxed=*/true), 0, wxALL, 10);
        return;
    }
    wxSizer* alignment = CreatePageAlignmentUI(session, this, /*wizard=*/true, /*dialog=*/false);
    GetSizer()->Add(alignment, 0, wxALL, 10);
    wxSizer* creep = CreateCreepUI(session, this, /*boxed=*/true);
    GetSizer()->Add(creep, 0, wxLEFT | wxRIGHT, 10);
    // Comes last, because both blocks must be complete before their widths can be matched.
    JPUIContainer::SetSameWidth(alignment, creep);
}

void BmPageAlignGroupControl::SetUISettings()
{
    JPUIContainer::SetUISettings();
    SetCompensateCreepSettings();
    const bool marginCase = IsPerfectType() && IsCoverDefined();
    const wxString subtitle =
        marginCase ? UILanguageManager::Localize1("Adjust margin from the spine to position pages.")
                   : UILanguageManager::Localize1(
                         "Adjust the gutter and creep(optional) to position pages.");
    m_subtitle = subtitle.ToStdWstring();
    UpdateSubTitle(CStdStr<wchar_t>());
    UpdateUINames(m_typeControl);
}

void BmPageAlignGroupControl::UpdateUI(UIBase* item, bool userChange)
{
    // A new centering choice redraws the pictures before the base handles the change. A null item
    // skips this and goes straight on to the base.
    if (item != nullptr && item->HasKey(wxString(Model().GetBookCenteringKey())))
        UpdateBitmaps();
    BmGroupControlBase::UpdateUI(item, userChange);
}

void BmPageAlignGroupControl::UpdateBitmaps()
{
    // A page with the creep block alone has no picture controls, so it is only laid out.
    if (m_typeControl == nullptr || m_firstBitmap == nullptr || m_secondBitmap == nullptr) {
        GetSizer()->Layout();
        return;
    }
    using namespace PageAlignPictures;
    const AlignCase alignCase =
        ChooseCase(IsPerfectType(), IsCoverDefined(), BindingOf(*m_typeControl));
    std::vector<CStdStr<wchar_t>> options;
    Model().GetControlOptionKeys(Model().GetBookCenteringKey(), options);
    // The model's option order decides the picture order, so that each picture stands under its
    // own radio button.
    const std::vector<AlignPicture> arranged =
        Arrange(alignCase, !options.empty() && options[0] == Middle);

    const wxString caption = UILanguageManager::Localize1(alignCase.caption);
    const wxColour background = GetBackgroundColour();
    wxStaticBitmap* slots[] = {m_firstBitmap, m_secondBitmap};
    // There are two slots, so Arrange must not return more than two pictures.
    for (std::size_t i = 0; i < arranged.size(); ++i) {
        const wxString text = arranged[i].zeroCaption ? caption + "=0" : caption;
        // The locals are captured by value because the function is kept to draw other scales after
        // this method has returned.
        const auto compose = [this, alignCase, arranged, i, text, background](double scale) {
            wxBitmap picture = TurnedPicture(arranged[i].picture, alignCase.turns, scale);
            if (alignCase.squeezed) {
                // The size is always worked out from the first picture, so both come out equally
                // large.
                const wxBitmap first = TurnedPicture(arranged[0].picture, alignCase.turns, scale);
                int width = 0;
                int height = 0;
                SqueezedSize(first.GetLogicalWidth(), first.GetLogicalHeight(), width, height);
                picture = Squeezed(picture, width, height);
            }
            return GetFinalBitmap(picture, text, alignCase.flags, arranged[i].kind, background);
        };
        // Composed once at scale 1 for the logical size.
        const wxBitmap once = compose(1.0);
        // Scale 1 reuses the bitmap already made; other scales are composed from the source
        // pictures, which stays sharper than enlarging.
        slots[i]->SetBitmap(JPPictureCache::Composed(once.GetSize(), [once, compose](double scale) {
            return scale == 1.0 ? once : compose(scale);
        }));
    }
    GetSizer()->Layout();
}

wxBitmap BmPageAlignGroupControl::GetFinalBitmap(const wxBitmap& picture, const wxString& caption,
                                                 int flags, PageAlignPictures::GuideKind kind,
                                                 const wxColour& background)
{
    const wxFont font(CaptionPoints, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                      /*underlined=*/false, UIResourceManager::GetUIFontName(),
                      UIResourceManager::GetUIFontEncoding());
    wxMemoryDC dc;
    dc.SetFont(font);
    // The text is measured first, since the layout depends on it and the bitmap size depends on
    // the layout.
    const wxSize text = dc.GetTextExtent(caption);
    const PageAlignPictures::FinalLayout layout =
        PageAlignPictures::PlanFinal(picture.GetLogicalWidth(), picture.GetLogicalHeight(),
                                     text.GetWidth(), text.GetHeight(), flags, kind);
    // Drawn in logical units onto pixels of the picture's scale.
    wxBitmap annotated;
    annotated.CreateWithDIPSize(wxSize(layout.width, layout.height), picture.GetScaleFactor());
    dc.SelectObject(annotated);
    // Set again after selecting the bitmap, so the caption is drawn in the font it was measured
    // with.
    dc.SetFont(font);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    dc.DrawBitmap(picture, 0, 0, /*useMask=*/true);
    dc.SetTextForeground(CaptionColour);
    dc.DrawText(caption, layout.textX, layout.textY);
    dc.SetPen(wxPen(GuideColour, 1, wxPENSTYLE_SOLID));
    for (const PageAlignPictures::Line& line : layout.lines)
        dc.DrawLine(line.x1, line.y1, line.x2, line.y2);
    // Releases the bitmap from the DC before it is returned.
    dc.SelectObject(wxNullBitmap);
    return annotated;
}

// Turns a quarter counter-clockwise and keeps the scale factor, so 300 x 200 pixels at scale 2
// become 200 x 300, or 100 x 150 logical. A bitmap that can't be converted is returned as it is.
wxBitmap BmPageAlignGroupControl::RotateBitmap90(const wxBitmap& bitmap)
{
    const wxImage image = bitmap.IsOk() ? bitmap.ConvertToImage() : wxImage();
    if (!image.IsOk())
        return bitmap;
    return wxBitmap(image.Rotate90(/*clockwise=*/false), -1, bitmap.GetScaleFactor());
}
