/*
 * Computes sizes, positions and counts for the tab-text rows from plain numbers and keeps no state
 * between calls. PoolSize and FirstShown belong together when scrolling: one tells how many panels
 * there are, the other which record and offset they start from. The page and cut-count parsers
 * share LeadingNumber, so "12abc" reads as 12 in both.
 */
#include "TabTextGeometry.h"

#include <algorithm>
#include <cwctype>

namespace TabTextGeometry
{

namespace {

constexpr int RowLines = 4;
constexpr int RowPaddingPx = 20;
constexpr int ControlInsetPx = 4;
constexpr int ColumnMarginPx = 6;
constexpr int ArrowGapPx = 12;
constexpr int ArrowRoomPx = 20;
constexpr int ArrowMinXPx = 4;
constexpr int TotalTextWidth = 10;
constexpr long LongMax = 1000000L;

// The leading decimal number of the text after leading blanks, capped so that it cannot
// overflow; false when no digit comes first.
bool LeadingNumber(const std::wstring& text, long& number)
{
    std::size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i])))
        ++i;
    if (i == text.size() || !std::iswdigit(static_cast<wint_t>(text[i])))
        return false;
    number = 0;
    // Capping after each digit keeps the next product at 10,000,009 or less, which fits a 32-bit
    // long; larger numbers stay at the cap.
    for (; i < text.size() && std::iswdigit(static_cast<wint_t>(text[i])); ++i)
        number = std::min(LongMax, number * 10 + (text[i] - L'0'));
    return true;
}

} // namespace

int RowHeight(int lineHeight)
{
    return RowLines * lineHeight + RowPaddingPx;
}

int PoolSize(int windowHeight, int rowHeight, int records)
{
    if (records <= 0)
        return 0;
    if (rowHeight <= 0)
        return 1;
    // A window 250 high with rows of 80 gives 3 + 1 = 4 panels, or fewer when there are fewer
    // records.
    return std::min(std::max(windowHeight, 0) / rowHeight + 1, records);
}

int IndexToScrollPos(int record, int rowHeight, int viewHeight)
{
    // With rows of 80 and a view of 250, record 4 ends at 400 and so needs position 150.
    return std::max(0, rowHeight * (record + 1) - viewHeight);
}

ViewStart FirstShown(int pixels, int rowHeight)
{
    ViewStart start;
    if (rowHeight <= 0 || pixels <= 0)
        return start;
    start.record = pixels / rowHeight;
    // Zero or negative: position 150 with rows of 80 starts at record 1 with its top at -70.
    start.top = start.record * rowHeight - pixels;
    return start;
}

int PageFieldWidth(int firstColumn)
{
    return std::min(firstColumn - ColumnMarginPx, PageFieldMaxWidth);
}

RowLayout LayoutRow(int w0, int w1, int w2, int lineHeight, const wxSize& pageField,
                    const wxSize& beforeBox)
{
    RowLayout layout;
    layout.page = wxRect(ControlInsetPx, 1, PageFieldWidth(w0), pageField.y);
    layout.before =
        wxRect(ControlInsetPx, pageField.y + ControlInsetPx, w0 - ColumnMarginPx, beforeBox.y);
    layout.text = wxRect(w0, 1, w1 - TabStripWidth, RowLines * lineHeight);
    layout.panel = wxSize(w0 + w1 + w2, RowHeight(lineHeight));
    return layout;
}

int ArrowXPos(int valueWidth, int bitmapWidth, int labelWidth, int attributeColumn)
{
    const int v = std::max(valueWidth, bitmapWidth) + labelWidth;
    // With value 60, bitmap 40 and labels 50, v is 110: a column of 140 puts the mark at 122,
    // while one of 130 fails the test and gives 118.
    if (v + ArrowRoomPx < attributeColumn)
        return v + ArrowGapPx;
    return std::max(attributeColumn - ArrowGapPx, ArrowMinXPx);
}

int TabNumber(int tabIndex, int cuts)
{
    const int n = std::max(cuts, MinCuts);
    // The remainder of a negative index is negative in C++, hence the second step: with 5 cuts,
    // index 7 gives 3 and index -1 gives 5.
    return ((tabIndex % n) + n) % n + 1;
}

int PageNumber(const std::wstring& text)
{
    long number = 0;
    return LeadingNumber(text, number) ? static_cast<int>(number) : 0;
}

bool ParseCutCount(const std::wstring& text, int& cuts)
{
    long number = 0;
    // The range is checked before narrowing to int, and cuts keeps its value on failure.
    if (!LeadingNumber(text, number) || number < MinCuts || number > MaxCuts)
        return false;
    cuts = static_cast<int>(number);
    return true;
}

InsertLimit TabsToInsert(int tabs)
{
    // With 97 tabs the range is 1 to 2; at 99 all three values are 0.
    const int free = MaxTabs - tabs;
    if (free >= 1)
        return {1, free, 1};
    return {};
}

wxString TotalTabText(int tabs)
{
    wxString text = wxString::Format("%d", tabs);
    // The test also keeps the unsigned subtraction below from wrapping for long texts.
    if (text.length() < TotalTextWidth)
        text.Append(' ', TotalTextWidth - text.length());
    return text;
}

} // namespace TabTextGeometry
