#pragma once

#include <wx/gdicmn.h>

#include <vector>

// The window of a thumbnail group's bitmap slots: the items it covers and, per slot, whether the
// slot holds its item's loaded bitmap.
struct BufferPara
{
    int m_iFirst = 0;            // first item of the window
    int m_iSize = 0;             // number of slots (items of the window); 0: no window
    int m_iStart = 0;            // physical slot of m_iFirst; the ring wraps after the last slot
    std::vector<bool> m_vLoaded; // per physical slot: holds its item's loaded bitmap
};

// Which items of a thumbnail group have bitmap slots: a window of consecutive items around the
// visible ones, kept in a ring of slots so that sliding the window reuses the slots of the
// items that drop out (only their loaded flags are cleared; no bitmap moves). The window grows
// and never shrinks. Item indexes count from the group's first item.
//
// No lock of its own: it changes only through its group, which holds the group's lock while the
// bitmap loader may store into it. Calls outside the window (or with no window) change nothing
// and answer -1 where they answer a slot or an item.
class BufferInfo
{
public:
    explicit BufferInfo(int items) : m_iItems(items) {}
    virtual ~BufferInfo() = default;

    // The item a slot holds, or -1 for a slot outside the window.
    int GetItemIndex(int slot) const;
    // The slot of an item, or -1 for an item outside the window.
    int GetBufferIndex(int item) const;
    // Window size for a visible range of that many items: five screenfuls at most, never more
    // than the group has, never smaller than the window is.
    virtual int GetNewBufferSize(int visible);
    // The window (first and last item) wanted for a visible range (first and last item): from
    // one screenful before it, moved back to end at the group's last item.
    wxSize UpdateBufferRange(const wxSize& range);
    // A fresh window over the items (first, last), every slot unloaded; last = first - 1 gives
    // no window.
    void InitBuffer(const wxSize& range);
    // Adds unloaded slots for the items after the window's last.
    void ExpandBuffer(int n);
    // Moves or grows the window to cover the visible range (first, last); false when it already
    // did.
    bool UpdateBuffer(const wxSize& range);
    // An item was inserted at `item`: a new unloaded slot for it, or -1 outside the window.
    int InsertBitmap(int item);
    // The item was removed: the slot it had, now gone, or -1 outside the window.
    int DeleteBitmap(int item);
    // Items were inserted (delta > 0) or removed (delta < 0) before the window: it follows the
    // items it covers.
    void ShiftWindow(int delta);

    int GetItems() const { return m_iItems; }
    void SetItems(int items) { m_iItems = items; }
    const BufferPara& GetPara() const { return m_para; }
    // The loaded flag of a slot; a slot outside the window is never loaded.
    bool IsLoaded(int slot) const;
    void SetLoaded(int slot, bool loaded);

private:
    bool IsSlot(int slot) const { return slot >= 0 && slot < m_para.m_iSize; }
    bool IsInside(int item) const
    {
        return m_para.m_iSize > 0 && item >= m_para.m_iFirst &&
               item - m_para.m_iFirst < m_para.m_iSize;
    }
    // Clears the loaded flags of `count` slots in ring order from `slot`, backwards or forwards.
    void ClearSlots(int slot, int count, int step);

    int m_iItems;
    BufferPara m_para;
};
