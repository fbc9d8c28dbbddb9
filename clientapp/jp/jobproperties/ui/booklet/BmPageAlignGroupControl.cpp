#include "BmPageAlignGroupControl.h"

#include "JPUIBMMaker.h"

#include "JPCtrlData.h"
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

int BindingOf(const JPUIBMMaker& typeControl)
{
    if (typeControl.IsCurrentTopBinding())
        return 1;
    return typeControl.IsCurrentRightBinding() ? 2 : 0;
}

wxBitmap Squeezed(const wxBitmap& bitmap, int width, int height)
{
    wxImage image = bitmap.ConvertToImage();
    if (!image.IsOk() || width <= 0 || height <= 0)
        return bitmap;
    return wxBitmap(image.Scale(width, height));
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
    wxSizer* alignment = CreatePageAlignmentUI(session, this, /*wizard=*/true, /*dialog=*/false);
    GetSizer()->Add(alignment, 0, wxALL, 10);
    wxSizer* creep = CreateCreepUI(session, this, /*boxed=*/true);
    GetSizer()->Add(creep, 0, wxLEFT | wxRIGHT, 10);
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
    if (item != nullptr && item->HasKey(wxString(Model().GetBookCenteringKey())))
        UpdateBitmaps();
    BmGroupControlBase::UpdateUI(item, userChange);
}

void BmPageAlignGroupControl::UpdateBitmaps()
{
    if (m_typeControl == nullptr || m_firstBitmap == nullptr || m_secondBitmap == nullptr) {
        GetSizer()->Layout();
        return;
    }
    using namespace PageAlignPictures;
    const AlignCase alignCase =
        ChooseCase(IsPerfectType(), IsCoverDefined(), BindingOf(*m_typeControl));
    std::vector<CStdStr<wchar_t>> options;
    Model().GetControlOptionKeys(Model().GetBookCenteringKey(), options);
    const std::vector<AlignPicture> arranged =
        Arrange(alignCase, !options.empty() && options[0] == Middle);

    std::vector<wxBitmap> pictures;
    for (const AlignPicture& picture : arranged) {
        wxBitmap bitmap = GetGlobalData()->GetBookletBitmap(picture.picture);
        for (int turn = 0; turn < alignCase.turns; ++turn)
            bitmap = RotateBitmap90(bitmap);
        pictures.push_back(bitmap);
    }
    if (alignCase.squeezed) {
        int width = 0;
        int height = 0;
        SqueezedSize(pictures[0].GetWidth(), pictures[0].GetHeight(), width, height);
        for (wxBitmap& bitmap : pictures)
            bitmap = Squeezed(bitmap, width, height);
    }
    const wxString caption = UILanguageManager::Localize1(alignCase.caption);
    wxStaticBitmap* slots[] = {m_firstBitmap, m_secondBitmap};
    for (std::size_t i = 0; i < arranged.size(); ++i) {
        slots[i]->SetBitmap(
            GetFinalBitmap(pictures[i], arranged[i].zeroCaption ? caption + "=0" : caption,
                           alignCase.flags, arranged[i].kind, GetBackgroundColour()));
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
    const wxSize text = dc.GetTextExtent(caption);
    const PageAlignPictures::FinalLayout layout = PageAlignPictures::PlanFinal(
        picture.GetWidth(), picture.GetHeight(), text.GetWidth(), text.GetHeight(), flags, kind);
    wxBitmap annotated(layout.width, layout.height);
    dc.SelectObject(annotated);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    dc.DrawBitmap(picture, 0, 0, /*useMask=*/true);
    dc.SetTextForeground(CaptionColour);
    dc.DrawText(caption, layout.textX, layout.textY);
    dc.SetPen(wxPen(GuideColour, 1, wxPENSTYLE_SOLID));
    for (const PageAlignPictures::Line& line : layout.lines)
        dc.DrawLine(line.x1, line.y1, line.x2, line.y2);
    dc.SelectObject(wxNullBitmap);
    return annotated;
}

wxBitmap BmPageAlignGroupControl::RotateBitmap90(const wxBitmap& bitmap)
{
    const wxImage image = bitmap.IsOk() ? bitmap.ConvertToImage() : wxImage();
    if (!image.IsOk())
        return bitmap;
    return wxBitmap(image.Rotate90(/*clockwise=*/false));
}
