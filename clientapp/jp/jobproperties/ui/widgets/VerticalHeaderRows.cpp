/*
 * Translates between row numbers, group and sub-header pairs, pixel positions and names by walking
 * the group list from its start. Visible numbering rests on VisibleRows, which depends on which
 * groups are open, while full numbering rests on LocateFullRow and FullRowOf, which ignore that.
 * ConvertFlatIndex leads from the full numbering to the visible one. Nothing is cached, so each
 * call reflects the list as it stands, and a row number kept by a caller may go stale when a group
 * opens or closes.
 */
#include "VerticalHeaderRows.h"

#include <algorithm>

namespace {

constexpr int HeaderTextGapPx = 5;
constexpr int SubHeaderIndentPx = 26;
constexpr int ArrowInsetPx = 2;
constexpr int ArrowXPx = 3;
constexpr int ArrowYOffsetPx = 3;
constexpr int HiddenArrowYPx = -20; // above the window

} // namespace

int VerticalHeaderRows::VisibleRows(int group) const
{
    // The index is not checked here, so callers must pass an existing group.
    return 1 + m_headers[static_cast<std::size_t>(group)].VisibleSubHeaderCount();
}

int VerticalHeaderRows::GetCount() const
{
    int rows = 0;
    for (int g = 0; g < GroupCount(); ++g)
        rows += VisibleRows(g);
    return rows;
}

int VerticalHeaderRows::GetGroupHeight(int group, int rowHeight) const
{
    return rowHeight * VisibleRows(group);
}

int VerticalHeaderRows::GetTotalHeight(int rowHeight) const
{
    return GetCount() * rowHeight;
}

int VerticalHeaderRows::FindGroupEntry(int group) const
{
    int row = 0;
    // Stopping at the group count makes a group past the end yield the total number of visible
    // rows.
    for (int g = 0; g < std::min(group, GroupCount()); ++g)
        row += VisibleRows(g);
    return row;
}

int VerticalHeaderRows::FindGroupIndex(int row) const
{
    if (m_headers.empty())
        return -1;
    if (row <= 0)
        return 0;
    int rest = row;
    for (int g = 0; g < GroupCount(); ++g) {
        rest -= VisibleRows(g);
        if (rest <= 0)
            return g;
    }
    return -1;
}

void VerticalHeaderRows::GetGroupHeaderIndices(int row, int& group, int& subHeader) const
{
    int rest = row;
    for (int g = 0; g < GroupCount(); ++g) {
        // With 2 and 3 sub-headers shown, row 4 leaves 4 - 3 = 1 after the first group, which is
        // sub-header 0 of group 1.
        const int shown = m_headers[static_cast<std::size_t>(g)].VisibleSubHeaderCount();
        if (rest == 0) {
            group = g;
            return;
        }
        if (rest - 1 < shown) {
            group = g;
            subHeader = rest - 1;
            return;
        }
        rest -= 1 + shown;
    }
    group = GroupCount();
}

int VerticalHeaderRows::FindGroup(const std::wstring& name) const
{
    const auto found = std::find_if(m_headers.begin(), m_headers.end(),
                                    [&](const CNHeader& h) { return h.m_header.value == name; });
    return found == m_headers.end() ? -1 : static_cast<int>(found - m_headers.begin());
}

int VerticalHeaderRows::FindGroupControlEntry(const std::wstring& name, int group) const
{
    if (group < 0 || group >= GroupCount())
        return -1;
    // All sub-headers are searched, whether the group is open or not.
    const std::vector<KeyValue>& rows = m_headers[static_cast<std::size_t>(group)].m_subHeaders;
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&](const KeyValue& row) { return row.value == name; });
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
}

int VerticalHeaderRows::FindGroupControlEntryKey(const std::wstring& key, int group) const
{
    if (group < 0 || group >= GroupCount())
        return -1;
    const std::vector<KeyValue>& rows = m_headers[static_cast<std::size_t>(group)].m_subHeaders;
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const KeyValue& row) {
        // A row without a key of its own is matched by its shown name instead.
        return row.key.empty() ? row.value == key : row.key == key;
    });
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
}

int VerticalHeaderRows::FindControlEntry(const std::wstring& name, int& group) const
{
    int row = 0;
    // A negative start means the first group. On a miss `group` keeps the value the caller gave.
    for (int g = std::max(group, 0); g < GroupCount(); ++g) {
        const int s = FindGroupControlEntry(name, g);
        if (s >= 0) {
            group = g;
            return row + 1 + s;
        }
        row += VisibleRows(g);
    }
    return -1;
}

std::optional<HeaderRowPlace> VerticalHeaderRows::LocateFullRow(int fullRow) const
{
    if (fullRow < 0)
        return std::nullopt;
    int rest = fullRow;
    for (int g = 0; g < GroupCount(); ++g) {
        // With 2 and 3 sub-headers, full row 4 passes the 3 rows of the first group and leaves 1,
        // giving group 1, sub-header 0. A remainder of 0 is the header row and gives sub-header
        // -1.
        const int rows = 1 + m_headers[static_cast<std::size_t>(g)].SubHeaderCount();
        if (rest < rows)
            return HeaderRowPlace{g, rest - 1};
        rest -= rows;
    }
    return std::nullopt;
}

// The inverse of LocateFullRow: with 2 sub-headers in group 0, group 1 and sub-header 0 give 3 + 1
// + 0 = 4.
int VerticalHeaderRows::FullRowOf(int group, int subHeader) const
{
    int row = 0;
    for (int g = 0; g < std::min(group, GroupCount()); ++g)
        row += 1 + m_headers[static_cast<std::size_t>(g)].SubHeaderCount();
    return row + 1 + subHeader;
}

KeyValue VerticalHeaderRows::GetKeyValue(int fullRow) const
{
    const std::optional<HeaderRowPlace> place = LocateFullRow(fullRow);
    if (!place)
        return KeyValue();
    // LocateFullRow returns only places that exist, so both indexes below are in range.
    const CNHeader& header = m_headers[static_cast<std::size_t>(place->group)];
    if (place->subHeader < 0)
        return header.m_header;
    return header.m_subHeaders[static_cast<std::size_t>(place->subHeader)];
}

std::wstring VerticalHeaderRows::GetHeaderName(int fullRow) const
{
    return GetKeyValue(fullRow).value;
}

int VerticalHeaderRows::ConvertFlatIndex(int fullRow) const
{
    const std::optional<HeaderRowPlace> place = LocateFullRow(fullRow);
    if (!place)
        return -1;
    // For a header row the sub-header -1 cancels the 1. If group 0 is closed with 2 sub-headers,
    // full row 4 is sub-header 0 of group 1 and becomes visible row 1 + 1 + 0 = 2.
    return FindGroupEntry(place->group) + 1 + place->subHeader;
}

int VerticalHeaderRows::GetTotalWidth(const TextFitter::Measure& headerWidth,
                                      const TextFitter::Measure& subHeaderWidth,
                                      const wxSize& button) const
{
    int widest = 0;
    for (const CNHeader& header : m_headers) {
        // A button of 20 by 18 and a name 60 wide need 20 + 18 + 60 + 5 = 103 pixels.
        widest = std::max(widest, button.GetWidth() + button.GetHeight() +
                                      headerWidth(header.m_header.value) + HeaderTextGapPx);
        // Sub-headers of a closed group do not widen the content, so the width can change when a
        // group opens or closes.
        if (!header.m_open)
            continue;
        for (const KeyValue& row : header.m_subHeaders)
            widest = std::max(widest, subHeaderWidth(row.value) + SubHeaderIndentPx);
    }
    return widest;
}

HeaderRowPlace VerticalHeaderRows::HitTest(int y, int firstRowY, int rowHeight) const
{
    int top = firstRowY;
    for (int g = 0; g < GroupCount(); ++g) {
        const int bottom = top + GetGroupHeight(g, rowHeight);
        // The bottom edge belongs to this group, in line with the rows' inclusive lower ends.
        if (y <= bottom) {
            const CNHeader& header = m_headers[static_cast<std::size_t>(g)];
            if (!header.m_open)
                return {g, -1};
            // Row k covers (top + k * rowHeight, top + (k + 1) * rowHeight]; row 0 is the header.
            const int k = rowHeight > 0 ? (y - top + rowHeight - 1) / rowHeight - 1 : -1;
            // Adding rowHeight - 1 rounds the division up: with rows 20 high and top 0, y 20 gives
            // k 0, the header, and y 21 gives k 1, returned as sub-header 0. A row height of 0 or
            // less gives k -1 and so no row.
            if (k >= 1 && k <= header.SubHeaderCount())
                return {g, k - 1};
            return {};
        }
        top = bottom;
    }
    return {};
}

wxPoint VerticalHeaderRows::ArrowPosition(int rowY, int buttonWidth, int topMargin)
{
    // With a button width of 16 and a top margin of 24, a row at 10 hides its arrow since 12 < 24,
    // while a row at 22 shows it at y 25. A row so far up that the first sum is 0 or less keeps
    // its computed place.
    if (rowY + buttonWidth + ArrowInsetPx > 0 && rowY + ArrowInsetPx < topMargin)
        return wxPoint(ArrowXPx, HiddenArrowYPx);
    return wxPoint(ArrowXPx, rowY + ArrowYOffsetPx);
}
