/*
 * Works out the size of each page's thumbnail and draws it. SetBitmaps sets the scale and records
 * one scaled size per page, which the drawing methods look up by index. GetBitmap with an index
 * alone gives a white placeholder. A real image is finished by the other GetBitmap through device
 * contexts, or by FinishImage on wxImage pixels alone; both scale it, lay it on white paper when a
 * page size is given, and frame it. GetTabBitmap instead draws the outline of a tab page with its
 * ear.
 */
#include "PageBitmapInfo.h"

#include "PageInfo.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <algorithm>

const wxColour PageBitmapInfo::TabColour(255, 255, 180);
const wxColour PageBitmapInfo::FrameColour(0, 0, 0);

namespace {

constexpr int FrameWidth = 1;
constexpr int TabOutlinePoints = 10;

// The toolkit draws into memory bitmaps through Cairo: without smoothing, outlines and fills
// cover whole pixels as a raster device context does, so thumbnails made on the GUI thread and
// on the loader's thread agree.
void DrawWithoutSmoothing(wxDC& dc)
{
    if (wxGraphicsContext* context = dc.GetGraphicsContext())
        context->SetAntialiasMode(wxANTIALIAS_NONE);
}

wxImage Scaled(const wxImage& image, const wxSize& size)
{
    // The returned image shares its pixels with the argument. wxImage copies on write, so clearing
    // alpha or framing it later leaves the caller's image as it was.
    if (image.GetSize() == size)
        return image;
    return image.Scale(std::max(size.x, 1), std::max(size.y, 1), wxIMAGE_QUALITY_HIGH);
}

wxBitmap WhiteBitmap(const wxSize& size)
{
    wxBitmap bitmap(std::max(size.x, 1), std::max(size.y, 1), 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    return bitmap;
}

void FrameImage(wxImage& image)
{
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    const wxColour& frame = PageBitmapInfo::FrameColour;
    const auto set = [&](int x, int y) {
        image.SetRGB(x, y, frame.Red(), frame.Green(), frame.Blue());
    };
    for (int x = 0; x < w; ++x) {
        set(x, 0);
        set(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        set(0, y);
        set(w - 1, y);
    }
}

} // namespace

void PageBitmapInfo::SetBitmaps(const std::vector<std::unique_ptr<PageInfo>>& pages,
                                const wxSize& size)
{
    Reset();
    // The scale has to be set before InsertPages, which turns paper sizes into thumbnail sizes.
    InitScale(size);
    CreateMaxBitmap(size.x);
    InsertPages(pages, -1);
}

void PageBitmapInfo::CreateMaxBitmap(int side)
{
    // Kept placeholders were drawn from the previous bitmap and scale. A side of 0 or less leaves
    // no source bitmap, and GetBitmap then returns a null bitmap that is not kept.
    m_placeholders.clear();
    m_maxBitmap = side > 0 ? WhiteBitmap(wxSize(side, side)) : wxNullBitmap;
}

void PageBitmapInfo::InsertPage(const PageInfo& page, int position)
{
    const SizeInfo& paper = page.GetProperties().m_paperSize;
    // A tab page is wider than its paper by the ear, so the ear is added before scaling and shares
    // the item's width.
    const int ear = page.GetType() == PAGE_TYPE_TAB ? TabEarWidth : 0;
    const wxSize scaled = GetScaledSize(paper.width + ear, paper.height);
    Insert(position, scaled);
}

void PageBitmapInfo::InsertPages(const std::vector<std::unique_ptr<PageInfo>>& pages, int position)
{
    for (const std::unique_ptr<PageInfo>& page : pages) {
        InsertPage(*page, position);
        // Moving on keeps the pages in order: three pages inserted at 5 go to 5, 6 and 7. The
        // value -1 is passed on unchanged for each page.
        if (position != -1)
            ++position;
    }
}

void PageBitmapInfo::DeletePages(const std::vector<int>& positions)
{
    Deletes(positions);
}

wxBitmap PageBitmapInfo::GetBitmap(int index)
{
    const wxSize size = GetSize(index);
    // A placeholder depends on the index only through its size, so items of equal size share one
    // bitmap and inserting or deleting pages needs no change to the map.
    const auto key = std::make_pair(size.x, size.y);
    const auto kept = m_placeholders.find(key);
    if (kept != m_placeholders.end())
        return kept->second;
    const wxBitmap placeholder = GetBitmap(index, m_maxBitmap, SizeInfo());
    if (placeholder.IsOk())
        m_placeholders.emplace(key, placeholder);
    return placeholder;
}

void PageBitmapInfo::GetImageLayout(int index, const SizeInfo& pageSize, wxSize& scaled,
                                    wxSize& sheet) const
{
    sheet = GetSize(index);
    // Without a page size the image is stretched over the whole item. With one it keeps its own
    // scaled size, and the rest of the sheet stays white.
    scaled = pageSize.width != 0 ? GetScaledSize(pageSize.width, pageSize.height) : sheet;
}

wxBitmap PageBitmapInfo::GetBitmap(int index, const wxBitmap& image, const SizeInfo& pageSize)
{
    if (!image.IsOk())
        return wxNullBitmap;
    wxSize scaled;
    wxSize sheet;
    GetImageLayout(index, pageSize, scaled, sheet);
    wxBitmap laid(Scaled(image.ConvertToImage(), scaled));
    if (pageSize.width != 0)
        laid = GetPaperBitmap(laid, sheet);
    return GetFinishedBitmap(laid, FrameColour, FrameWidth, /*frame=*/true);
}

wxImage PageBitmapInfo::FinishImage(int index, const wxImage& image, const SizeInfo& pageSize) const
{
    if (!image.IsOk())
        return wxImage();
    wxSize scaled;
    wxSize sheet;
    GetImageLayout(index, pageSize, scaled, sheet);
    wxImage laid = Scaled(image, scaled);
    // Alpha goes before pasting and framing, so the result is opaque with or without paper.
    if (laid.HasAlpha())
        laid.ClearAlpha();
    if (pageSize.width != 0) {
        wxImage paper(std::max(sheet.x, 1), std::max(sheet.y, 1));
        // A new wxImage starts out black, so the paper is filled with white before the image goes
        // into its top left corner.
        paper.SetRGB(wxRect(paper.GetSize()), 255, 255, 255);
        paper.Paste(laid, 0, 0);
        laid = paper;
    }
    // The frame comes last; pasting afterwards would cover its top and left edges.
    FrameImage(laid);
    return laid;
}

wxBitmap PageBitmapInfo::GetPaperBitmap(const wxBitmap& image, const wxSize& sheet)
{
    wxBitmap paper = WhiteBitmap(sheet);
    wxMemoryDC dc(paper);
    dc.DrawBitmap(image, 0, 0, /*useMask=*/true);
    dc.SelectObject(wxNullBitmap);
    return paper;
}

wxBitmap PageBitmapInfo::GetFinishedBitmap(const wxBitmap& image, const wxColour& colour, int width,
                                           bool frame)
{
    wxBitmap finished = WhiteBitmap(image.GetSize());
    wxMemoryDC dc(finished);
    DrawWithoutSmoothing(dc);
    dc.DrawBitmap(image, 0, 0, /*useMask=*/true);
    if (frame) {
        dc.SetPen(wxPen(colour, width));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        // With width 1 the rectangle starts at 0,0 and spans the full bitmap, the same border
        // pixels that FrameImage sets.
        dc.DrawRectangle(width - 1, width - 1, image.GetWidth() - (width - 1),
                         image.GetHeight() - (width - 1));
    }
    dc.SelectObject(wxNullBitmap);
    return finished;
}

wxBitmap PageBitmapInfo::GetTabBitmap(int index, int tab, const wxBitmap& ear, bool earOnLeft,
                                      bool highlight, const wxColour& highlightColour) const
{
    const wxSize size = GetSize(index);
    const int x = size.x - 1;
    const int y = size.y - 1;
    // Without an ear bitmap both ear sizes are 0, the ear's points fall together and the outline
    // becomes a plain rectangle.
    const int ew = ear.IsOk() ? ear.GetWidth() : 0;
    const int eh = ear.IsOk() ? ear.GetHeight() : 0;
    // The ear's corners are cut by a tenth of its width, rounded: 24 gives 2, 25 gives 3.
    const int s = static_cast<int>(static_cast<float>(ew) / 10.0f + 0.5f);
    // Ears are stacked by tab number from 0: tab 2 with an ear 40 high starts at y 80.
    const int top = eh * tab;
    const int bottom = std::min(y, top + eh);
    wxPoint outline[TabOutlinePoints];
    if (earOnLeft) {
        const wxPoint left[TabOutlinePoints] = {
            {ew, 0},     {ew, top},    {s, top}, {0, top + s}, {0, top + eh - s},
            {s, bottom}, {ew, bottom}, {ew, y},  {x, y},       {x, 0}};
        std::copy(std::begin(left), std::end(left), outline);
    } else {
        const wxPoint right[TabOutlinePoints] = {{0, 0},          {x - ew, 0},
                                                 {x - ew, top},   {x - s, top},
                                                 {x, top + s},    {x, top + eh - s},
                                                 {x - s, bottom}, {x - ew, bottom},
                                                 {x - ew, y},     {0, y}};
        std::copy(std::begin(right), std::end(right), outline);
    }

    wxBitmap sheet = WhiteBitmap(size);
    wxMemoryDC dc(sheet);
    DrawWithoutSmoothing(dc);
    dc.SetBrush(wxBrush(TabColour));
    dc.DrawPolygon(TabOutlinePoints, outline, 0, 0, wxODDEVEN_RULE);
    if (ear.IsOk())
        dc.DrawBitmap(ear, outline[2], /*useMask=*/true);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    if (highlight && !earOnLeft) {
        // The 2-pixel pen would lose part of its stroke at the bitmap's top and left edges, so the
        // points there move one pixel in, and the ear's upper edge moves down with them.
        outline[0] = wxPoint(1, 1);
        outline[1].y = 1;
        outline[2].y += 1;
        outline[3].y += 1;
        outline[9].x = 1;
        dc.SetPen(wxPen(highlightColour, 2));
    }
    // The outline is drawn again without a fill because the ear bitmap can cover part of the first
    // one.
    dc.DrawPolygon(TabOutlinePoints, outline, 0, 0, wxODDEVEN_RULE);
    // The sheet must leave the device context before a mask is made from it and set on it.
    dc.SelectObject(wxNullBitmap);
    // Pure white turns transparent, which removes the area outside the outline but keeps the
    // TabColour fill. The bitmap takes ownership of the mask.
    sheet.SetMask(new wxMask(sheet, *wxWHITE));
    return sheet;
}
