/*
 * Turns the page info of a job into small pictures, either one overview page or a scrollable strip
 * of mixed-media entries. The strip works in two passes over the same page-info cursor:
 * SetMixedMediaViewSize measures the entries and fills the layout, and DrawMixedMediaView later
 * draws them at the stored positions. The layout must therefore be rebuilt when the entries
 * change. Both ways of drawing meet in DrawPage, which renders each side into a bitmap of its own,
 * places the bitmaps side by side and centres the caption below them.
 */
#include "JPJobMediaView.h"

#include "JPCtrlData.h"
#include "JPFrameServices.h"
#include "JPIconStore.h"
#include "JPJobPageInfo.h"
#include "JPPictureCache.h"
#include "PAGEINFO.h"
#include "PageSheetGeometry.h"
#include "PageSidePainter.h"
#include "QnMMSetting.h"
#include "UILanguageManager.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/settings.h>

#include <algorithm>

namespace {

const wxColour Background(240, 240, 240);
const wxColour EmptyTextColour(140, 140, 140);
const wxColour TabColour(255, 255, 180);

constexpr int ContentPicture = 17; // common picture: the page content, 29 x 29
constexpr int InsertMarker = 33;   // common picture: the insert marker, 12 x 12
constexpr int MinOverviewMarginPx = 2;

// A page whose range text equals this is drawn without a caption.
const wchar_t* const NoCaption = L"X";

bool ShowsRangeInBrackets(const PAGEINFO& page)
{
    return page.mixedMediaKind == MMSettingBlankInsert || page.mixedMediaKind == MMSettingTab;
}

} // namespace

JPJobMediaView::JPJobMediaView(long session, JPJobPageInfo* pageInfo)
    : m_pageInfo(pageInfo), m_session(session),
      m_emptyText(UILanguageManager::Localize1("none defined"))
{}

bool JPJobMediaView::UpdateMediaViewSetting(const CStdStr<wchar_t>& key,
                                            const CStdStr<wchar_t>& value)
{
    return m_pageInfo->UpdateMediaViewSetting(key, value);
}

bool JPJobMediaView::UpdateMediaViewSettings()
{
    return m_pageInfo->UpdateMediaViewSettings();
}

bool JPJobMediaView::NeedsUpdateOnKey(const CStdStr<wchar_t>& key)
{
    return m_pageInfo->NeedsUpdateOnKey(key);
}

// --- Layout ---

wxSize JPJobMediaView::GetPageBitmapSize(const PAGEINFO& page)
{
    return PageSheetGeometry::GetPageBitmapSize(page);
}

// Rebuilds the layout from the first entry on. The page info counts entries from 1 and the layout
// from 0, so layout index i belongs to entry i + 1.
void JPJobMediaView::SetMixedMediaViewSize()
{
    m_pageInfo->ResetMixedMediaPageInfo();
    m_layout.Clear();
    // Consecutive entries of one size, duplex and kind share their picture size.
    CStdStr<wchar_t> sizeName;
    int duplex = 0;
    int kind = 0;
    wxSize size(0, 0);
    for (int entry = 1; m_pageInfo->SetMixedMediaPageInfo(entry, /*sizesOnly=*/true); ++entry) {
        const PAGEINFO& page = m_pageInfo->GetMixedMediaPageInfo();
        // The entry > 1 test keeps a first entry with an empty size name, duplex 0 and kind 0 from
        // matching the start values and getting a 0 x 0 picture.
        const bool repeats = entry > 1 && page.pageSizeName == sizeName && page.duplex == duplex &&
                             page.mixedMediaKind == kind;
        if (!repeats) {
            size = GetPageBitmapSize(page);
            sizeName = page.pageSizeName;
            duplex = page.duplex;
            kind = page.mixedMediaKind;
        }
        // Repeated entries are appended too; only the measuring is saved. Leaving one out would
        // shift the indexes of all later entries.
        m_layout.Append(size);
    }
}

wxPoint JPJobMediaView::GetExtraSpace(const wxSize& client, bool hasScrollBar) const
{
    // GetMetric answers -1 for a metric the platform does not have, which would otherwise add a
    // pixel to the free space.
    const int scrollBarPx =
        hasScrollBar ? std::max(wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y), 0) : 0;
    return m_layout.GetExtraSpace(client, scrollBarPx);
}

int JPJobMediaView::GetIndexFromScrollPos(int scrollX) const
{
    return m_layout.GetIndexFromScrollPos(scrollX);
}

bool JPJobMediaView::GetBitmapRect(int index, const wxPoint& origin, wxRect& rect) const
{
    return m_layout.GetBitmapRect(index, origin, rect);
}

// --- Drawing ---

int JPJobMediaView::DrawMixedMediaView(wxDC& dc, const wxSize& client, int scrollX,
                                       bool hasScrollBar)
{
    m_pageInfo->ResetMixedMediaPageInfo();
    const wxPoint extra = GetExtraSpace(client, hasScrollBar);
    // The caption needs one line of text below the picture, so the free height is reduced by that
    // line before it is halved: 60 pixels free and a line of 16 give a top of 22.
    const int top = (extra.y - dc.GetCharHeight()) / 2;
    bool drawn = false;
    // An entry the last layout did not place (the settings changed since) is not drawn.
    for (int i = GetIndexFromScrollPos(scrollX);
         i < m_layout.GetEntryCount() && m_pageInfo->SetMixedMediaPageInfo(i + 1, false); ++i) {
        const int x = m_layout.GetPosition(i);
        // Only the start of an entry counts, so a partly visible last one is still drawn. With a
        // client width of 300 and a scroll position of 100, an entry at 400 is drawn and one at
        // 401 ends the loop.
        if (x - scrollX > client.GetWidth())
            break;
        DrawPage(dc, wxPoint(extra.x + x, top), m_pageInfo->GetMixedMediaPageInfo());
        drawn = true;
    }
    if (!drawn) {
        const wxSize text = dc.GetTextExtent(m_emptyText);
        dc.SetTextForeground(EmptyTextColour);
        dc.DrawText(m_emptyText, (client.GetWidth() - text.GetWidth()) / 2,
                    (client.GetHeight() - text.GetHeight()) / 2);
    }
    // The width comes from the layout, not from what was drawn, so it is the same at every scroll
    // position.
    return m_layout.GetStripSize().GetWidth();
}

int JPJobMediaView::DrawPageOverview(wxDC& dc, const wxSize& client, wxRect& rect)
{
    const PAGEINFO page = m_pageInfo->GetJobPageInfo();
    const wxSize size = GetPageBitmapSize(page);
    // A client width of 200 and a picture of 120 give x = 40. With a client width of 100 the
    // centred value would be -10, so the margin of 2 applies and the picture is cut at the right,
    // not at the left.
    const wxPoint at(std::max(MinOverviewMarginPx, (client.GetWidth() - size.GetWidth()) / 2),
                     std::max(MinOverviewMarginPx, (client.GetHeight() - size.GetHeight()) / 2));
    DrawPage(dc, at, page);
    rect = wxRect(at, size);
    return at.x + size.GetWidth();
}

// The position moves right as the sides are drawn, so after them the span from origin.x to
// position.x is the width of the whole entry, one side or two. The caption is fitted to and
// centred on that span.
void JPJobMediaView::DrawPage(wxDC& dc, const wxPoint& origin, const PAGEINFO& page)
{
    wxPoint position = origin;
    // The sides are drawn for the pixels of the window's display.
    const double scale = dc.GetContentScaleFactor();
    const wxBitmap front = GetPageBitmap(page, /*back=*/false, scale);
    DrawPageBitmap(dc, front, position);
    if (page.duplex != 0) {
        position.x += PageSheetGeometry::SideGapPx;
        DrawPageBitmap(dc, GetPageBitmap(page, /*back=*/true, scale), position);
    }
    if (page.rangeText == NoCaption)
        return;
    PageCaption caption = GetCaption(page);
    // The text is passed by reference: what is drawn below is the fitted text, and the width
    // belongs to it.
    const int width = SetStringFitWidth(dc, position.x - origin.x, caption.text);
    // Centres the text on the entry: from 10 to 60 with a text width of 30 gives (10 + 60 - 30) /
    // 2 = 20, so the text covers 20 to 50.
    const int textX = (origin.x + position.x - width) / 2;
    // The bitmap holds pixels of the display scale while the dc works in logical units, so the
    // logical height is needed here.
    const int bottom = origin.y + front.GetLogicalHeight();
    dc.DrawText(caption.text, textX, bottom + PageCaption::TextGapPx);
    if (caption.hasMarker)
        dc.DrawBitmap(Pictures().Bitmap(JPIconStore::CommonPicture(InsertMarker), scale),
                      caption.GetMarkerX(textX, width), bottom + PageCaption::MarkerGapPx,
                      /*useMask=*/false);
}

// Blank inserts and tabs are captioned by their range alone. Other kinds ask the frame for a
// description and fall back to the range when there is no frame or it has no answer.
PageCaption JPJobMediaView::GetCaption(const PAGEINFO& page) const
{
    if (ShowsRangeInBrackets(page))
        return PageCaption::ForInsert(page.rangeText);
    // Without the window's mixed-media control the range stands for the description.
    CStdStr<wchar_t> description;
    JPFrameServices* frame = GetFrameServices(m_session);
    if (frame == nullptr ||
        !frame->GetMixedMediaDescription(static_cast<enumMMSettingType>(page.mixedMediaKind),
                                         page.rangeText, description))
        description = page.rangeText;
    return PageCaption::Plain(description.c_str());
}

wxBitmap JPJobMediaView::GetPageBitmap(const PAGEINFO& page, bool back, double scale) const
{
    const wxSize side = PageSheetGeometry::GetSideSize(page);
    // A paper size the model cannot measure still gets a (one-pixel) picture.
    wxBitmap bitmap;
    // The size is given in logical units and the bitmap gets side times scale pixels. A side of 0
    // x 0 is raised to 1 x 1 because a bitmap without an extent cannot be drawn on.
    bitmap.CreateWithDIPSize(wxSize(std::max(side.GetWidth(), 1), std::max(side.GetHeight(), 1)),
                             scale, 24);
    {
        // The inner scope ends the memory dc before the bitmap is returned; until then the bitmap
        // is still selected into it.
        wxMemoryDC dc(bitmap);
        // Pixel pictures: GTK's Cairo would blend the corners, slopes and holes into grey.
        if (wxGraphicsContext* context = dc.GetGraphicsContext())
            context->SetAntialiasMode(wxANTIALIAS_NONE);
        DrawSide(dc, side, page, back, scale);
    }
    return bitmap;
}

// Paints one side in layers, background first, then outline, content and finishing marks, so later
// layers lie on top of earlier ones.
void JPJobMediaView::DrawSide(wxMemoryDC& dc, const wxSize& side, const PAGEINFO& page, bool back,
                              double scale) const
{
    dc.SetBackground(wxBrush(Background));
    dc.Clear();
    PageSidePainter painter(dc, side, scale);
    // Tab sheets end here: they get no page content, image-shift marks, staples or holes.
    if (PageSheetGeometry::IsTabSheet(page)) {
        dc.SetBrush(wxBrush(TabColour));
        painter.DrawTabBorder(page.duplex, back, PageSheetGeometry::DefaultTabTop);
        painter.DrawMediaType(page, back);
        return;
    }
    dc.SetPen(*wxBLACK_PEN);
    painter.DrawBorder(page.duplex, back);
    painter.DrawMediaType(page, back);
    // Insert sheets carry no page content and so no image shift, but they still get staples and
    // holes below.
    if (!PageSheetGeometry::IsInsertSheet(page)) {
        const wxRect content = painter.DrawContent(
            Pictures().Bitmap(JPIconStore::CommonPicture(ContentPicture), scale),
            PageSheetGeometry::IsContentTurned(page, back));
        painter.DrawImageShift(PageSheetGeometry::GetShiftFrame(content),
                               back ? page.backImageShift : page.frontImageShift);
    }
    // Set again so that the staples and holes start from a black pen, whatever pen the content and
    // shift steps left in the dc.
    dc.SetPen(*wxBLACK_PEN);
    painter.DrawStapleMode(page, back);
    painter.DrawHolePunch(page, back);
}

void JPJobMediaView::DrawPageBitmap(wxDC& dc, const wxBitmap& bitmap, wxPoint& position)
{
    dc.DrawBitmap(bitmap, position, /*useMask=*/bitmap.GetMask() != nullptr);
    position.x += bitmap.GetLogicalWidth();
}

int JPJobMediaView::SetStringFitWidth(wxDC& dc, int maxWidth, wxString& text)
{
    return PageCaption::FitWidth(
        [&dc](const wxString& t) { return dc.GetTextExtent(t).GetWidth(); }, maxWidth, text);
}
