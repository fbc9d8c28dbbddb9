/*
 * Maps a sliding window of items onto a ring of slots, so that scrolling reuses slots and keeps
 * the loaded flags of items still covered. Item m_iFirst + k lives in slot (m_iStart + k) modulo
 * m_iSize, and m_vLoaded holds one flag per slot. UpdateBuffer moves or enlarges the window to
 * cover a visible range, while InsertBitmap and DeleteBitmap change single slots. Ranges are
 * passed as a wxSize with the first item in x and the last, inclusive, in y.
 */
#include "BufferInfo.h"

#include <algorithm>
#include <cstdint>

namespace {

// The remainder of a signed division as a ring position: 0 to size - 1 (size > 0).
int Wrap(int64_t value, int size)
{
    // The C++ remainder takes the sign of the dividend: -1 % 5 is -1, which becomes 4.
    const int64_t remainder = value % size;
    return static_cast<int>(remainder < 0 ? remainder + size : remainder);
}

} // namespace

int BufferInfo::GetItemIndex(int slot) const
{
    if (!IsSlot(slot))
        return -1;
    // With size 5, start 2 and first item 10, slot 0 gives 3 + 10 = 13. GetBufferIndex is the
    // inverse and turns 13 back into slot 0.
    return Wrap(int64_t{m_para.m_iSize} + slot - m_para.m_iStart, m_para.m_iSize) + m_para.m_iFirst;
}

int BufferInfo::GetBufferIndex(int item) const
{
    if (!IsInside(item))
        return -1;
    return Wrap(int64_t{item} - m_para.m_iFirst + m_para.m_iSize + m_para.m_iStart, m_para.m_iSize);
}

int BufferInfo::GetNewBufferSize(int visible)
{
    // Five times the visible count, capped by the number of items, but not below the current size:
    // 4 visible of 100 ask for 20. As the buffer does not shrink here, UpdateBuffer only ever has
    // to expand it.
    const int64_t wanted = std::min<int64_t>(int64_t{5} * visible, m_iItems);
    return static_cast<int>(std::max<int64_t>(m_para.m_iSize, wanted));
}

wxSize BufferInfo::UpdateBufferRange(const wxSize& range)
{
    const int visible = range.y - range.x + 1;
    const int size = GetNewBufferSize(visible);
    // Leaves one visible page before the range and the rest after it, then slides back if that
    // passes the last item. With 100 items and size 20, 10 to 13 gives 6 to 25, and 90 to 93 gives
    // 86 to 105, moved to 80 to 99.
    int start = std::max(range.x - visible, 0);
    int end = start + size - 1;
    const int excess = end - (m_iItems - 1);
    if (excess > 0) {
        start -= excess;
        end -= excess;
    }
    return wxSize(start, end);
}

void BufferInfo::InitBuffer(const wxSize& range)
{
    // An inverted range such as (0, -1) makes the empty buffer.
    const int size = std::max(range.y - range.x + 1, 0);
    m_para.m_vLoaded.assign(static_cast<std::size_t>(size), false);
    m_para.m_iSize = size;
    m_para.m_iFirst = size > 0 ? range.x : 0;
    m_para.m_iStart = 0;
}

void BufferInfo::ExpandBuffer(int n)
{
    if (n < 1)
        return;
    if (m_para.m_iStart == 0) {
        m_para.m_vLoaded.insert(m_para.m_vLoaded.end(), static_cast<std::size_t>(n), false);
    } else {
        // In ring order the new slots follow the last item's slot, which stands before the start.
        m_para.m_vLoaded.insert(m_para.m_vLoaded.begin() + m_para.m_iStart,
                                static_cast<std::size_t>(n), false);
        // With size 5, start 2 and n 3, the new slots are 2 to 4 and the start becomes 5. The
        // remainder turns a start equal to the old size into 0.
        m_para.m_iStart = (m_para.m_iStart + n) % (m_para.m_iSize + n);
    }
    m_para.m_iSize += n;
}

void BufferInfo::ClearSlots(int slot, int count, int step)
{
    const int size = m_para.m_iSize;
    // The cap visits each slot at most once, and with an empty ring it keeps Wrap from dividing by
    // zero.
    for (int i = 0; i < std::min(count, size); ++i)
        m_para.m_vLoaded[static_cast<std::size_t>(Wrap(int64_t{slot} + int64_t{step} * i, size))] =
            false;
}

bool BufferInfo::UpdateBuffer(const wxSize& range)
{
    // The window already covers the range, so nothing moves and false is answered.
    if (m_para.m_iSize > 0 && range.x >= m_para.m_iFirst &&
        range.y < m_para.m_iFirst + m_para.m_iSize)
        return false;
    const wxSize wanted = UpdateBufferRange(range);
    const int first = wanted.x;
    const int last = wanted.y;
    if (last < first)
        return false; // no item to cover
    // No overlap with the old window means no flag is worth keeping, so the ring starts afresh.
    if (m_para.m_iSize == 0 || m_para.m_iFirst + m_para.m_iSize - 1 < first ||
        m_para.m_iFirst > last) {
        InitBuffer(wanted);
        return true;
    }
    const int size = last - first + 1;
    // Must come before the new start is computed, as that wraps by the new size.
    ExpandBuffer(size - m_para.m_iSize);
    const int moved = first - m_para.m_iFirst;
    // Moving from items 6 to 25 (start 0) to 20 to 39 gives moved 14 and start 14. Items 20 to 25
    // keep slots 14 to 19, and slots 13 down to 0 are cleared for 39 down to 26.
    const int start = Wrap(int64_t{moved} + m_para.m_iStart + size, size);
    // The reused slots now hold the items that came in at the end (moving forward) or at the
    // front (moving back).
    if (moved >= 0)
        ClearSlots(start - 1, moved, -1);
    else
        ClearSlots(start, -moved, 1);
    m_para.m_iFirst = first;
    m_para.m_iStart = start;
    return true;
}

int BufferInfo::InsertBitmap(int item)
{
    const int slot = GetBufferIndex(item);
    if (slot < 0)
        return -1;
    m_para.m_vLoaded.insert(m_para.m_vLoaded.begin() + slot, false);
    m_para.m_iSize += 1;
    // A slot added before the start pushes the first item's slot up by one. Added at the start
    // itself, the new slot becomes the first item's.
    if (slot < m_para.m_iStart)
        m_para.m_iStart = (m_para.m_iStart + 1) % m_para.m_iSize;
    return slot;
}

int BufferInfo::DeleteBitmap(int item)
{
    const int slot = GetBufferIndex(item);
    if (slot < 0)
        return -1;
    m_para.m_vLoaded.erase(m_para.m_vLoaded.begin() + slot);
    m_para.m_iSize -= 1;
    if (m_para.m_iSize == 0) {
        // Also resets the first item and the start, and avoids a remainder by zero below.
        InitBuffer(wxSize(0, -1));
        return slot;
    }
    // If the start was the last slot and that one is removed, the start now equals the size. The
    // index formulas here wrap it to 0.
    if (slot < m_para.m_iStart)
        m_para.m_iStart = (m_para.m_iStart - 1) % m_para.m_iSize;
    return slot;
}

void BufferInfo::ShiftWindow(int delta)
{
    // Renumbers the items without touching slots or flags: each slot now stands for an item
    // `delta` further on, with the first item held at 0 or above.
    if (m_para.m_iSize > 0)
        m_para.m_iFirst = std::max(m_para.m_iFirst + delta, 0);
}

bool BufferInfo::IsLoaded(int slot) const
{
    return IsSlot(slot) && m_para.m_vLoaded[static_cast<std::size_t>(slot)];
}

void BufferInfo::SetLoaded(int slot, bool loaded)
{
    if (IsSlot(slot))
        m_para.m_vLoaded[static_cast<std::size_t>(slot)] = loaded;
}
