/*
 * Shows the paper size controls next to a sheet drawing that is composed from stored pictures.
 * UpdateBitmaps drives each refresh: it sets the title, reads type and binding from the type
 * control, and puts a new bundle into the static bitmap. The bundle calls GetBitmap for the scale
 * it needs, and both take their measures from the same SheetLayout, so size and content agree.
 */
#include "BmSizeGroupControl.h"

#include "BookletSheetLayout.h"
#include "JPUIBMMaker.h"

#include "JPCtrlData.h"
#include "JPIconStore.h"
#include "JPPictureCache.h"
#include "UILanguageManager.h"

#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

namespace {

constexpr int FirstOutline = 22;

// Measures the binding's first picture in logical units, so the layout comes out the same at every
// display scale.
BookletSheetLayout SheetLayout(bool cover, int binding)
{
    const wxBitmap& first =
        GetGlobalData()->GetBookletBitmap(BookletSheetLayout::FirstPicture(binding));
    return BookletSheetLayout(cover, binding, first.GetLogicalWidth(), first.GetLogicalHeight());
}

} // namespace

BmSizeGroupControl::BmSizeGroupControl(long session, wxWindow* parent,
                                       const CStdStr<wchar_t>& subtitle)
    : BmGroupControlBase(session, parent, subtitle, *wxWHITE)
{}

void BmSizeGroupControl::CreateUIs(long session)
{
    auto* grid = new wxGridSizer(2, 0, 0);
    GetSizer()->Add(grid, 0, wxTOP | wxBOTTOM | wxRIGHT, 16);
    // The outline is a placeholder until UpdateBitmaps knows the type and binding.
    m_firstBitmap =
        new wxStaticBitmap(this, wxID_ANY, GetGlobalData()->GetBookletBundle(FirstOutline));
    grid->Add(m_firstBitmap, 0, wxALIGN_CENTER | wxTOP, 10);
    grid->Add(CreatePaperSizeUI(session, this, /*wizard=*/true, /*dialog=*/false));
    m_subsetSizer = CreateSubSetSizeUI(session, this, /*boxed=*/false);
    GetSizer()->Add(m_subsetSizer, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 16);
}

void BmSizeGroupControl::UpdateTitle()
{
    wxString title = UILanguageManager::Localize1("Paper Size");
    // Without a type control the booklet counts as not nested, which hides the subset block.
    const bool nested = m_typeControl != nullptr && m_typeControl->IsCurrentNestedSaddleType();
    if (nested)
        title += " & " + UILanguageManager::Localize1("Subset Size");
    if (m_subsetSizer != nullptr)
        GetSizer()->Show(m_subsetSizer, nested, /*recursive=*/true);
    SetPageTitle(title.ToStdWstring());
}

void BmSizeGroupControl::UpdateBitmaps(UIBase*)
{
    // Comes before the early return, so the title is right even when there is no type control or
    // bitmap to draw for.
    UpdateTitle();
    if (m_typeControl == nullptr || m_firstBitmap == nullptr)
        return;
    UpdateUINames(m_typeControl);
    // A cover is drawn only if the type is perfect-bound and a cover is defined; either one alone
    // gives the plain sheet.
    const bool cover = m_typeControl->IsCurrentPerfectType() && m_typeControl->IsCoverDefined();
    int binding = BookletSheetLayout::LeftBinding;
    if (m_typeControl->IsCurrentTopBinding())
        binding = BookletSheetLayout::TopBinding;
    else if (m_typeControl->IsCurrentRightBinding())
        binding = BookletSheetLayout::RightBinding;
    m_firstBitmap->SetBitmap(GetBundle(cover, binding));
    Refresh();
}

wxBitmapBundle BmSizeGroupControl::GetBundle(bool cover, int binding)
{
    const BookletSheetLayout layout = SheetLayout(cover, binding);
    // The lambda captures cover and binding by value because it may run after this method has
    // returned, when another display scale is asked for.
    return JPPictureCache::Composed(wxSize(layout.Width(), layout.Height()),
                                    [cover, binding](double scale) {
                                        return GetBitmap(cover, binding, scale);
                                    });
}

wxBitmap BmSizeGroupControl::GetBitmap(bool cover, int binding, double scale)
{
    const BookletSheetLayout layout = SheetLayout(cover, binding);
    // Drawn in logical units onto pixels of the scale, with the pictures at that scale.
    wxBitmap sheet;
    // The size is given in logical units: a layout of 100 by 80 at scale 2.0 gets 200 by 160
    // pixels.
    sheet.CreateWithDIPSize(wxSize(layout.Width(), layout.Height()), scale);
    wxMemoryDC dc(sheet);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(0, 0, layout.Width(), layout.Height());
    for (const BookletSheetLayout::Outline& outline : layout.Outlines())
        dc.DrawBitmap(Pictures().Bitmap(JPIconStore::BookletPicture(outline.picture), scale),
                      outline.x, outline.y, /*useMask=*/true);
    if (layout.HasDivider()) {
        DrawDottedLine(dc, layout.DividerFrom(), layout.DividerTo(), layout.DividerAt(),
                       layout.IsDividerHorizontal() ? wxHORIZONTAL : wxVERTICAL);
    }
    // The bitmap is taken out of the DC before it is returned, since a bitmap still selected into
    // a DC must not be used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return sheet;
}

// For a horizontal run from and to are x values and position is y, so dot 10 at position 50 lands
// on (10, 50); for a vertical run it lands on (50, 10). The grey pen stays selected in the DC
// afterwards.
void BmSizeGroupControl::DrawDottedLine(wxDC& dc, int from, int to, int position, int orientation)
{
    dc.SetPen(wxPen(*wxLIGHT_GREY, 1, wxPENSTYLE_SOLID));
    for (int dot : BookletSheetLayout::DotPositions(from, to)) {
        if (orientation == wxHORIZONTAL)
            dc.DrawPoint(dot, position);
        else
            dc.DrawPoint(position, dot);
    }
}
