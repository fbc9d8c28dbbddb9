// The painting of a tab-text row: the tab picture at the right of the tab-text column and the
// attribute column with its labels, values, drop-down marks and preview.
#include "JPUITabText.h"

#include "TabTextGeometry.h"
#include "UITabText.h"

#include "CNArrowBitmap.h"
#include "UIBase.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>

#include <algorithm>

namespace {

constexpr int ArrowDirectionDown = 4;
constexpr int ArrowSizePx = 4;
constexpr int ArrowLines = 2; // a 2- and a 4-pixel line fill the 4 x 4 box
constexpr int TabWidthPx = 12;
constexpr int TabHeightPx = 26;
constexpr const char* RotationSample = "AB";

// Works on a copy; wxFont separates shared data on a change, so the caller's font keeps its
// weight.
wxFont Bold(const wxFont& font)
{
    wxFont bold = font;
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    return bold;
}

// The static object lets callers hold a reference after the call; they test it with IsOk and draw
// nothing.
const wxBitmap& NullBitmap()
{
    static const wxBitmap none;
    return none;
}

} // namespace

void JPUITabText::DrawTabTextUI(wxDC& dc, UITabText* row)
{
    // The tab picture needs the first two column widths and the attribute part the third.
    if (row == nullptr || m_columnWidths.size() < 3)
        return;
    dc.SetFont(UIBase::GetUIFont(this));
    DrawTabText(dc, TabTextGeometry::RowHeight(row->GetLineHeight()), row->GetTabNumber());
    if (row->IsShowAttributes())
        DrawTabTextAttributes(dc, row);
}

// Draws one outline from the left edge to the tab and on to the top of the row. With h = 72 and
// columns of 100 and 100, half is 20 and x1 is 181: the line runs at y = 66 to x = 181, rises to
// 46, goes around the tab between x = 181 and 193 up to y = 20, and ends at the top.
void JPUITabText::DrawTabText(wxDC& dc, int rowHeight, int tabNumber)
{
    const int h = rowHeight;
    const int half = (h - 32) / 2;
    const int x1 = m_columnWidths[0] + m_columnWidths[1] - 19;
    const wxString number = wxString::Format("%d", tabNumber);
    const wxFont normal = dc.GetFont();
    const int th = dc.GetTextExtent(number).y;
    dc.SetFont(Bold(normal));
    // An angle of 270 makes the number read downwards. A single digit is shifted 2 pixels down.
    dc.DrawRotatedText(number, x1 + 13, (h - 6 - th) / 2 + (tabNumber < 10 ? 2 : 0), 270);
    dc.SetFont(normal);
    dc.SetPen(wxPen(wxColour("blue"), 2, wxPENSTYLE_SOLID));
    dc.DrawLine(0, h - 6, x1, h - 6);
    dc.DrawLine(x1, h - 6, x1, half + TabHeightPx - 1);
    dc.DrawLine(x1, half + TabHeightPx, x1 + TabWidthPx, half + TabHeightPx);
    dc.DrawLine(x1 + TabWidthPx, half + TabHeightPx, x1 + TabWidthPx, half);
    dc.DrawLine(x1 + TabWidthPx, half, x1, half);
    dc.DrawLine(x1, half, x1, 0);
}

void JPUITabText::DrawTabTextAttributes(wxDC& dc, UITabText* row)
{
    const int x0 = m_columnWidths[0] + m_columnWidths[1];
    const int labelX = x0 + 4;
    const int valueX = labelX + m_nLabelWidth + 4;
    const int ch = dc.GetCharHeight();
    const int step = ch + 4;
    // Equals 4 + i * (ch + 4), the formula OnLButtonDown uses to find the clicked line; a change
    // here must be made there too.
    const int lines[4] = {4, ch + 8, ch + 8 + step, ch + 8 + 2 * step};
    for (int i = FontAttr; i <= AlignmentAttr; ++i)
        dc.DrawText(GetUIName(i), labelX, lines[i]);
    dc.DrawText(row->GetFontName(), valueX, lines[FontAttr]);
    dc.DrawText(row->GetFontSize(), valueX, lines[SizeAttr]);
    const wxBitmap& alignment = GetTextAlignmentBitmap(row->GetAlignment());
    if (alignment.IsOk())
        dc.DrawBitmap(alignment, valueX, lines[AlignmentAttr] + 2, true);
    // Restores the normal font before it returns, which DrawArrows relies on for its line spacing.
    DrawTextRotText(dc, valueX, lines[RotationAttr], row->GetRotation());
    const int a = GetArrowXPos(row);
    DrawArrows(dc, x0 + a);
    const wxBitmap& preview = GetPreviewBitmap(row);
    if (preview.IsOk()) {
        const int w2 = m_columnWidths[2];
        // Flush with the right column edge, but at least 12 pixels right of the marks. With x0 =
        // 200, a third column of 200, a 60-pixel preview and a = 100, it starts at 340 and ends at
        // 400; in a column of 150 the marks win and it starts at 312.
        dc.DrawBitmap(preview, labelX + std::max(w2 - preview.GetWidth() - 4, a + 8), -8, true);
    }
}

int JPUITabText::GetArrowXPos(UITabText* row) const
{
    const int bitmapWidth = m_alignBitmaps.empty() ? 0 : m_alignBitmaps.front().GetWidth();
    return TabTextGeometry::ArrowXPos(row->GetValueWidth(), bitmapWidth, m_nLabelWidth,
                                      m_columnWidths.size() > 2 ? m_columnWidths[2] : 0);
}

void JPUITabText::DrawArrows(wxDC& dc, int x)
{
    const int ch = dc.GetCharHeight();
    dc.SetPen(wxPen(wxColour(170, 170, 170), 1, wxPENSTYLE_SOLID));
    // One mark for each attribute line, 6 pixels below the line's top: at 10, 30, 50 and 70 for a
    // character height of 16.
    for (int i = 0; i < 4; ++i)
        CNArrowBitmap::DrawArrow(dc, ArrowDirectionDown, wxSize(ArrowSizePx, ArrowSizePx), ArrowLines,
                                 wxPoint(x, 10 + i * (ch + 4)), false);
}

void JPUITabText::DrawTextRotText(wxDC& dc, int x, int y, int rotation)
{
    const wxFont normal = UIBase::GetUIFont(this);
    dc.SetFont(Bold(normal));
    const int cw = dc.GetCharWidth();
    const int ch = dc.GetCharHeight();
    double angle = 0;
    // Rotated text turns around its starting corner. At 270 degrees its height extends to the
    // left, so x moves right by one character height.
    if (rotation == 0) {
        x += ch;
        angle = 270;
    } else if (rotation == 1) {
        // At 90 degrees the text runs upwards, so it starts two character widths lower. The limit
        // of 0 matters for GetTextRotationBitmap, which passes x = 0 and would otherwise lose the
        // left edge.
        y += 2 + 2 * cw;
        x = std::max(x - 4, 0);
        angle = 90;
    } else {
        y += 2;
    }
    dc.DrawRotatedText(RotationSample, x, y, angle);
    dc.SetFont(normal);
}

wxBitmap JPUITabText::GetTextRotationBitmap(int rotation)
{
    wxMemoryDC measure;
    measure.SetFont(Bold(UIBase::GetUIFont(this)));
    const wxSize text = measure.GetTextExtent(RotationSample);
    // High enough for the sample both upright and turned, plus the 2-pixel offset: a text of 20 by
    // 16 gives a bitmap of 20 by 22.
    wxBitmap bitmap(text.x, std::max(text.y, text.x) + 2);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    DrawTextRotText(dc, 0, 0, rotation);
    // The bitmap must be released from the device context before others can use it.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

const wxBitmap& JPUITabText::GetTextAlignmentBitmap(int alignment) const
{
    if (alignment < 0 || alignment >= static_cast<int>(m_alignBitmaps.size()))
        return NullBitmap();
    return m_alignBitmaps[static_cast<std::size_t>(alignment)];
}

const wxBitmap& JPUITabText::GetPreviewBitmap(UITabText* row) const
{
    // Rotation 2 with alignment 1 gives 7. A result outside the loaded bitmaps yields the empty
    // one, and the caller draws no preview.
    const int index = row->GetRotation() * 3 + row->GetAlignment();
    if (index < 0 || index >= static_cast<int>(m_previewBitmaps.size()))
        return NullBitmap();
    return m_previewBitmaps[static_cast<std::size_t>(index)];
}
