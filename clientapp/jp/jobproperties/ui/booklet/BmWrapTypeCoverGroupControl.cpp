/*
 * Asks whether the booklet gets a cover and answers through two picture buttons. CreateUIs makes
 * the buttons without a picture of the type, and UpdateButtons fills them from the setting held by
 * m_typeControl, so the type control must be set and the buttons created before anything is drawn.
 * A click goes the other way: SetUISelection writes the switch through the type control, then
 * redraws from the model instead of from the clicked index. The arrow variants are composed per
 * scale, with GetArrowBundle calling GetArrowBitmap.
 */
#include "BmWrapTypeCoverGroupControl.h"

#include "BookletPagePictures.h"
#include "JPUIBMMaker.h"

#include "CNBitmapButton.h"

#include "JPIconStore.h"
#include "JPPictureCache.h"
#include "UILanguageManager.h"

#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

constexpr int PreparedButton = 0;
constexpr int NotPreparedButton = 1;

void SetBitmaps(CNBitmapButton* button, const wxBitmapBundle& normal,
                const wxBitmapBundle& selected)
{
    // The disabled state shares the normal picture and hover shares the pressed one, so two
    // bundles cover all four states.
    button->m_bmpNormal = normal.GetBitmapFor(button);
    button->m_bmpDisabled = button->m_bmpNormal;
    button->m_bmpPressed = selected.GetBitmapFor(button);
    button->m_bmpHover = button->m_bmpPressed;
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
    // The order of the texts fixes the button indexes: the first becomes PreparedButton (0), the
    // second NotPreparedButton (1).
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
    // The size check guards the fixed indexes 0 and 1 below, since m_buttons is empty until
    // CreateUIs has run.
    if (m_typeControl == nullptr || m_buttons.size() != 2)
        return;
    CStdStr<wchar_t> setting;
    m_typeControl->GetControlSetting(setting);
    const int index = m_typeControl->GetIndexFromOptionKey(setting);
    // Plain and selected pictures lie in pairs: option index 10 gives cell 7, hence rows 14 and
    // 15.
    const int cell = BookletPagePictures::PictureCell(index);
    const wxBitmapBundle plain = GetBundle(2 * cell, wxString(), /*underlined=*/false);
    const wxBitmapBundle selected = GetBundle(2 * cell + 1, wxString(), /*underlined=*/false);
    const bool defined = IsCoverDefined();
    const wxBitmapBundle selectedArrow = GetArrowBundle(selected, cell);
    // Pressed and hover show the selected variant in both states; only the normal picture tells
    // which answer holds.
    SetBitmaps(m_buttons[PreparedButton], defined ? selectedArrow : GetArrowBundle(plain, cell),
               selectedArrow);
    SetBitmaps(m_buttons[NotPreparedButton], defined ? plain : selected, selected);
}

wxBitmapBundle BmWrapTypeCoverGroupControl::GetArrowBundle(const wxBitmapBundle& picture, int cell)
{
    if (!picture.IsOk())
        return picture;
    // The bundle is captured by value, so the callback does not depend on the caller's argument
    // staying alive.
    return JPPictureCache::Composed(picture.GetDefaultSize(), [this, picture, cell](double scale) {
        return GetArrowBitmap(JPPictureCache::BitmapAtScale(picture, scale), cell);
    });
}

wxBitmap BmWrapTypeCoverGroupControl::GetArrowBitmap(const wxBitmap& picture, int cell)
{
    const double scale = picture.GetScaleFactor();
    const wxBitmap& arrow = Pictures().Bitmap(
        JPIconStore::BookletPicture(BookletPagePictures::ArrowPicture(cell)), scale);
    const BookletPagePictures::ArrowPlace place =
        BookletPagePictures::PlaceArrow(cell, picture.GetLogicalWidth(), arrow.GetLogicalWidth());
    wxBitmap canvas;
    canvas.CreateWithDIPSize(picture.GetLogicalSize(), scale);
    {
        // The inner block destroys the memory DC before the canvas is returned, because a bitmap
        // must not stay selected into a DC while it is used elsewhere.
        wxMemoryDC dc(canvas);
        // A new bitmap has undefined content, and the masked pictures leave parts of it uncovered.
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
    // A negative status is a refusal. The redraw waits until the dialog has closed, so that it
    // shows whatever the dialog left in the model.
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
