/*
 * Keeps running left edges, heights and the total size of a strip, all updated together by Append.
 * The queries derive everything from these, so pictures must be appended in display order after a
 * Clear.
 */
#include "MediaStripLayout.h"

#include <algorithm>

namespace {

constexpr int MinFreeHeightPx = 2;

} // namespace

void MediaStripLayout::Clear()
{
    m_positions.assign(1, StartPx);
    m_heights.clear();
    m_stripSize = wxSize(0, 0);
}

void MediaStripLayout::Append(const wxSize& picture)
{
    if (m_positions.empty())
        Clear();
    // A first picture 100 wide puts the next position at 10 + 100 + 20 = 130 and makes the strip
    // 120 wide, trailing gap included.
    const int x = m_positions.back() + picture.GetWidth() + GapPx;
    m_positions.push_back(x);
    m_heights.push_back(picture.GetHeight());
    m_stripSize = wxSize(x - StartPx, std::max(m_stripSize.GetHeight(), picture.GetHeight()));
}

int MediaStripLayout::GetEntryCount() const
{
    return static_cast<int>(m_heights.size());
}

int MediaStripLayout::GetPosition(int index) const
{
    // A negative index turns into a huge unsigned value, so at() throws for it too.
    return m_positions.at(static_cast<std::size_t>(index));
}

int MediaStripLayout::GetIndexFromScrollPos(int scrollX) const
{
    if (m_positions.size() < 2 || scrollX < m_positions[1] - GapPx)
        return 0;
    int index = 0;
    // An entry counts as passed once its right edge is reached. Scrolled past the last picture,
    // the result equals the entry count, for which GetBitmapRect returns false.
    for (std::size_t i = 1; i < m_positions.size() && m_positions[i] - GapPx <= scrollX; ++i)
        index = static_cast<int>(i);
    return index;
}

bool MediaStripLayout::GetBitmapRect(int index, const wxPoint& origin, wxRect& rect) const
{
    if (index < 0 || index >= GetEntryCount())
        return false;
    const std::size_t i = static_cast<std::size_t>(index);
    rect = wxRect(origin.x + m_positions[i], origin.y,
                  m_positions[i + 1] - m_positions[i] - GapPx, m_heights[i]);
    return true;
}

wxPoint MediaStripLayout::GetExtraSpace(const wxSize& client, int scrollBarPx) const
{
    const int left =
        client.GetWidth() > m_stripSize.GetWidth() ? (client.GetWidth() - m_stripSize.GetWidth()) / 2
                                                   : 0;
    const int free = client.GetHeight() - m_stripSize.GetHeight() - 2 - scrollBarPx;
    return wxPoint(left, std::max(free, MinFreeHeightPx));
}
