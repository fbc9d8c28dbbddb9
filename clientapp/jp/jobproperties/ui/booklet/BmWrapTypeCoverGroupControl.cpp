#include "BmWrapTypeCoverGroupControl.h"

#include "BookletPagePictures.h"
#include "JPUIBMMaker.h"

#include "CNBitmapButton.h"

#include "JPCtrlData.h"
#include "UILanguageManager.h"

#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

constexpr int PreparedButton = 0;
constexpr int NotPreparedButton = 1;

void SetBitmaps(CNBitmapButton* button, const wxBitmap& normal, const wxBitmap& selected)
{
    button->m_bmpNormal = normal;
    button->m_bmpDisabled = normal;
    button->m_bmpPressed = selected;
    button->m_bmpHover = selected;
    button->RestoreBitmap();
    button->Refresh();
}

} // namespace

BmWrapTypeCoverGroupControl::BmWrapTypeCoverGroupControl(long session, wxWindow* parent,
                                                         const CStdStr<wchar_t>&)
    : BmTypeGroupControl(
          session, parent,
          UILanguageManager::Localize1("Select a booklet type you would like to create.")
              .ToStdWstring())
{}

void BmWrapTypeCoverGroupControl::CreateUIs(long)
{
    const wxString texts[] = {UILanguageManager::Localize1("Cover is prepared for the booklet"),
                              UILanguageManager::Localize1("Cover is not prepared")};
    for (const wxString& text : texts) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        CNBitmapButton* button = CreateBitmapButton(0, CStdStr<wchar_t>(), CStdStr<wchar_t>());
        row->Add(button, 0, wxLEFT | wxRIGHT, 10);
        m_buttons.push_back(button);
        row->Add(UIBase::CreateStaticUI(this, text, /*useUIFace=*/false), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
        GetSizer()->Add(row, 0, wxBOTTOM, 4);
    }
}

void BmWrapTypeCoverGroupControl::UpdateButtons()
{
    if (m_typeControl == nullptr || m_buttons.size() != 2)
        return;
    CStdStr<wchar_t> setting;
    m_typeControl->GetControlSetting(setting);
    const int index = m_typeControl->GetIndexFromOptionKey(setting);
    const int cell = BookletPagePictures::PictureCell(index);
    const wxBitmap plain = GetBitmap(2 * cell, nullptr, wxString(), /*underlined=*/false);
    const wxBitmap selected = GetBitmap(2 * cell + 1, nullptr, wxString(), /*underlined=*/false);
    const bool defined = IsCoverDefined();
    const wxBitmap selectedArrow = GetArrowBitmap(selected, cell);
    SetBitmaps(m_buttons[PreparedButton], defined ? selectedArrow : GetArrowBitmap(plain, cell),
               selectedArrow);
    SetBitmaps(m_buttons[NotPreparedButton], defined ? plain : selected, selected);
}

wxBitmap BmWrapTypeCoverGroupControl::GetArrowBitmap(const wxBitmap& picture, int cell)
{
    const wxBitmap& arrow =
        GetGlobalData()->GetBookletBitmap(BookletPagePictures::ArrowPicture(cell));
    const BookletPagePictures::ArrowPlace place =
        BookletPagePictures::PlaceArrow(cell, picture.GetWidth(), arrow.GetWidth());
    wxBitmap canvas(picture.GetWidth(), picture.GetHeight());
    {
        wxMemoryDC dc(canvas);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.DrawBitmap(picture, 0, 0, /*useMask=*/true);
        dc.DrawBitmap(arrow, place.x, place.y, /*useMask=*/true);
    }
    return canvas;
}

int BmWrapTypeCoverGroupControl::GetUISelection()
{
    return IsCoverDefined() ? PreparedButton : NotPreparedButton;
}

bool BmWrapTypeCoverGroupControl::SetUISelection(int index)
{
    if (index == -1 || m_typeControl == nullptr)
        return false;
    if (m_typeControl->SetCoverCheck(index == PreparedButton) < 0) {
        const bool accepted = OpenConstraintDlg(m_session, this, /*attach=*/true);
        UpdateButtons();
        return accepted;
    }
    // The type key is stored again, so that the cover keys follow the switch.
    CStdStr<wchar_t> setting;
    m_typeControl->GetControlSetting(setting);
    m_typeControl->SetControlSetting(setting);
    UpdateButtons();
    return true;
}

void BmWrapTypeCoverGroupControl::SetUISettings()
{
    JPUIContainer::SetUISettings();
    UpdateButtons();
}
