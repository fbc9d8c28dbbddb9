/*
 * Supplies the thumbnail view with bitmaps, titles and sizes, taking page data from the page list
 * and page drawing from the bitmap set. GetBitmapFromGroup chooses between a tab sheet, a loaded
 * thumbnail and a placeholder, and adds the chapter mark last. Tab sheets are drawn here on demand
 * and kept for reuse, while requests for page images are passed on to the page list.
 */
#include "JPUIBitmaps.h"

#include "PageBitmapInfo.h"
#include "PageControl.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/settings.h>

#include <algorithm>

const wxColour JPUIBitmaps::ChapterColour(255, 255, 0);

JPUIBitmaps::JPUIBitmaps(wxWindow* parent, PageControl* pages, PageBitmapInfo* bitmaps,
                         int orientation, const wxPoint& pos, const wxSize& size)
    : UIBitmaps(parent, bitmaps, wxID_ANY, orientation, pos, size), m_pPageControl(pages),
      m_pPageBitmapInfo(bitmaps)
{}

const PageInfo* JPUIBitmaps::GetPage(int index) const
{
    const PageControl::Pages& pages = m_pPageControl->GetPages();
    // An index outside the list gives null, which the callers take as neither tab sheet nor
    // chapter start, and as a paper height of 0.
    if (index < 0 || index >= static_cast<int>(pages.size()))
        return nullptr;
    return pages[static_cast<std::size_t>(index)].get();
}

bool JPUIBitmaps::IsTabSheet(int index) const
{
    const PageInfo* page = GetPage(index);
    return page != nullptr && page->GetType() == PAGE_TYPE_TAB;
}

bool JPUIBitmaps::IsChapterStart(int index) const
{
    const PageInfo* page = GetPage(index);
    return page != nullptr && page->GetProperties().m_bChapterStart;
}

wxBitmap JPUIBitmaps::GetBitmap(int index, bool side)
{
    if (IsTabSheet(index))
        return GetTabBitmap(index, side, /*highlight=*/false);
    return m_pPageBitmapInfo->GetBitmap(index);
}

wxString JPUIBitmaps::GetBitmapTitle(int index)
{
    return m_pPageControl->GetPageTitle(index);
}

bool JPUIBitmaps::PauseRequest()
{
    return m_pPageControl->PauseRequest();
}

void JPUIBitmaps::ResumeRequest()
{
    m_pPageControl->ResumeRequest();
}

bool JPUIBitmaps::RequestBitmaps(const wxArrayInt& shown, const wxArrayInt& buffered, bool reset)
{
    return m_pPageControl->RequestBitmaps(this, shown, buffered, reset);
}

wxBitmap JPUIBitmaps::GetBitmapFromGroup(int index)
{
    wxBitmap bitmap;
    // Tab sheets are drawn and not loaded, so the groups are not asked for them.
    if (IsTabSheet(index)) {
        bitmap = GetTabBitmap(index, /*earOnLeft=*/false, /*highlight=*/false);
    } else {
        const int group = GetGroupFromIndex(index);
        if (group >= 0)
            bitmap = GetGroups()[static_cast<std::size_t>(group)]->GetBitmap(index);
        // Reached with a page in no group or a thumbnail not loaded yet.
        if (!bitmap.IsOk())
            bitmap = GetBitmap(index, false);
    }
    // The mark goes on a new bitmap, so the kept tab sheet or loaded thumbnail stays unmarked.
    return IsChapterStart(index) ? GetBitmapWithChapter(bitmap) : bitmap;
}

wxImage JPUIBitmaps::FinishImage(int index, const wxImage& image, const SizeInfo& pageSize) const
{
    // Runs on the loader's thread, so nothing here may touch m_tabSheets or a window.
    return m_pPageBitmapInfo->FinishImage(index, image, pageSize);
}

wxSize JPUIBitmaps::GetThumbnailSize(int index) const
{
    return m_pPageBitmapInfo->GetSize(index);
}

wxSize JPUIBitmaps::GetTabEarSize(int index) const
{
    const PageInfo* page = GetPage(index);
    const float paperHeight =
        page != nullptr ? static_cast<float>(page->GetProperties().m_paperSize.height) : 0.0f;
    // At least one cut, so the division below never meets zero.
    const int cuts = std::max(1, static_cast<int>(m_pPageControl->GetTabInfo().nCuts));
    // Adding 0.5 rounds to the nearest whole number: a height of 1100 with 3 cuts gives 366.67,
    // hence 367.
    const int earHeight = static_cast<int>(paperHeight / static_cast<float>(cuts) + 0.5f);
    return m_pPageBitmapInfo->GetScaledSize(PageBitmapInfo::TabEarWidth, earHeight);
}

wxBitmap JPUIBitmaps::GetTabEarBitmap(int index, bool) const
{
    const wxSize size = GetTabEarSize(index);
    // A bitmap cannot be made without pixels, as when the paper height is 0.
    if (size.x <= 0 || size.y <= 0)
        return wxNullBitmap;
    wxBitmap ear(size.x, size.y, 24);
    wxMemoryDC dc(ear);
    dc.SetBackground(wxBrush(PageBitmapInfo::TabColour));
    dc.Clear();
    dc.SelectObject(wxNullBitmap);
    return ear;
}

wxBitmap JPUIBitmaps::GetTabBitmap(int index, bool earOnLeft, bool highlight) const
{
    const wxSize sheet = m_pPageBitmapInfo->GetSize(index);
    const wxSize ear = GetTabEarSize(index);
    const int tab = m_pPageControl->GetTabNum(index);
    // The page index is not part of the key, so sheets with equal sizes, tab position and flags
    // share one bitmap.
    const TabSheetKey key = {sheet.x, sheet.y, tab, ear.x, ear.y, earOnLeft, highlight};
    const auto kept = m_tabSheets.find(key);
    if (kept != m_tabSheets.end())
        return kept->second;
    const wxBitmap drawn = m_pPageBitmapInfo->GetTabBitmap(
        index, tab, GetTabEarBitmap(index, earOnLeft), earOnLeft, highlight,
        wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    m_tabSheets.emplace(key, drawn);
    return drawn;
}

wxBitmap JPUIBitmaps::GetBitmapWithChapter(const wxBitmap& image)
{
    if (!image.IsOk())
        return image;
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    wxBitmap marked(w, h, 24);
    wxMemoryDC dc(marked);
    // Without antialiasing the triangle keeps hard edges; a DC without a graphics context needs no
    // such call.
    if (wxGraphicsContext* context = dc.GetGraphicsContext())
        context->SetAntialiasMode(wxANTIALIAS_NONE);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.DrawBitmap(image, 0, 0, /*useMask=*/true);
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(ChapterColour, wxBRUSHSTYLE_SOLID));
    const int third = h / 3;
    // The mark spans the middle third of the left edge. For a height of 180 the corners are (0,
    // 60), (0, 120) and (40, 90), and the tip moves in when the image is narrower than 40.
    const wxPoint mark[] = {
        {0, third}, {0, 2 * third}, {std::min(w, 2 * h / 9), third + third / 2}};
    dc.DrawPolygon(3, mark, 0, 0, wxODDEVEN_RULE);
    dc.SelectObject(wxNullBitmap);
    return marked;
}
