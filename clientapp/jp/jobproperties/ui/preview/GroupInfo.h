#pragma once

#include "SheetInfo.h"

#include <wx/bitmap.h>
#include <wx/dynarray.h>
#include <wx/gdicmn.h>

#include <memory>
#include <mutex>
#include <vector>

class BufferInfo;
class LayoutInfo;
class ThumbnailView;
struct MouseInfo;

// One group of consecutive items of a thumbnail view: its place in the view, its rows as the
// layout broke them, the part of it on screen (its draw range), the bitmap slots of a window of
// items around that range with their loaded flags, and the geometry the view asks about (where
// an item's bitmap lies, what lies under a point). Item indexes are the view's unless a name
// says relative (counted from the group's first item). Created and owned by the view.
//
// Threads: everything runs on the GUI thread except SetBitmap, which the bitmap loader may call
// on its own thread. m_busyLock guards the window and the slots between the two: it is held for
// the whole of UpdateBitmaps (which asks the view for placeholders meanwhile), for each slot that
// GetRequestedBitmaps examines, for the whole of SetBitmap and for the copy in GetBitmap. The
// other operations that change the window or the slots take no lock and run only while the
// loader stores nothing into this view. IsVisible and GetBitmapRect read the draw range and the
// rows without the lock: the view calls them from its bitmap callback, which the loader hands to
// the GUI thread, so they never meet the GUI thread's changes. The toolkit's bitmaps count their
// references without atomics: a bitmap handed to SetBitmap from another thread must not be
// copied or released there while the group may hold it.
class GroupInfo
{
public:
    static constexpr int ClosedHeight = 16; // a closed group's height; an open one's header band

    GroupInfo(ThumbnailView* view, int count, int first, bool open);
    virtual ~GroupInfo();
    GroupInfo(const GroupInfo&) = delete;
    GroupInfo& operator=(const GroupInfo&) = delete;

    // Rows, height, first row and top 0, no draw range, an empty window and no bitmaps; the
    // items stay.
    void Reset(bool open);
    // Lays out the group's items and keeps the rows (and sheets) of that layout.
    void LayoutUI(LayoutInfo& layout);

    // The row that holds a relative index; -1 without rows or beyond the last row.
    int GetIndexRow(int index) const;
    // The view's row number of an item.
    int GetRowFromIndex(int item) const;
    // Draw range (first and last relative item) and its rows.
    void SetDrawStartEnd(const wxSize& range);
    // The whole group is on screen.
    void ResetDrawStartEnd();
    // Nothing of the group is on screen: no draw range, as after Reset.
    void ClearDrawStartEnd();
    // Draw start from the distance of the screen's top below the group's top: the first item of
    // the row the screen's top falls in. Answers the draw start's row.
    int SetDrawStart(int above, int rowHeight);
    // Draw end from the distance of the group's bottom below the screen's bottom: the last item
    // of the last row that reaches into the screen.
    void SetDrawEnd(int below, int rowHeight);
    // The item lies in the draw range.
    bool IsVisible(int item) const;
    // Appends the item counts of the rows to draw; answers the first of them.
    int GetDrawInfo(wxArrayInt& rows) const;
    // The sheet of row `row` (within the group) that holds the item; false in the normal view.
    bool GetSheetInfo(int item, int row, SheetInfo& sheet) const;
    // Where the item's bitmap lies in the view; an empty rectangle for an item outside the group.
    wxRect GetBitmapRect(int item) const;

    // Hit test of the group at `origin` (its top left) in an area `width` wide; the header's
    // icon box is `iconSize` large. Sets what lies under the point; callers reset the answer.
    void GetMouseInfo(const wxPoint& point, const wxPoint& origin, int width, MouseInfo& answer,
                      const wxSize& iconSize) const;
    // Hit test of one row at `origin` holding `count` items from `first`.
    void GetMouseRowInfo(const wxPoint& point, const wxPoint& origin, int count, int first, int row,
                         MouseInfo& answer) const;

    // The slot of an item, or -1 outside the window.
    int GetBufferIndex(int item) const;
    // The item of a slot, or -1 for a slot outside the window.
    int GetItemIndex(int slot) const;
    int GetBufferSize() const;
    int GetBufferStart() const;
    // Tells the window how many items the group has.
    void SetBufferNumber(int count);
    bool InsideBuffer(int item) const;
    // Moves or grows the window over a relative range; false when it already covered it. New
    // slots hold the null bitmap.
    bool UpdateBuffer(const wxSize& range);
    // Adds n slots after the window's last item, holding the null bitmap.
    void ExpandBuffer(int n);
    // Empties the window; the bitmaps stay.
    void ResetBuffer();
    bool GetItemLoaded(int slot) const;
    void SetItemLoaded(int slot, bool loaded);

    // Moves the window over the draw range and gives new slots their placeholders; true when
    // the window changed.
    bool UpdateBitmaps();
    // Appends the items whose slots are not loaded, in slot order: on screen to `shown`, else to
    // `buffered`. Their slots drop their bitmaps.
    void GetRequestedBitmaps(wxArrayInt& shown, wxArrayInt& buffered);
    // Stores a loaded bitmap and marks its slot loaded; an item outside the window is dropped,
    // and a null bitmap marks the slot loaded and keeps what it holds. Any thread.
    void SetBitmap(int item, const wxBitmap& bitmap);
    // A copy of the item's slot bitmap; the null bitmap for an item outside the window.
    wxBitmap GetBitmap(int item) const;
    // An item was inserted at `item` (within the group or right after it): true when it got a
    // slot in the window, or when there is no window yet.
    bool InsertBitmap(int item, const wxBitmap& bitmap);
    // The item was removed: true when its slot left the window.
    bool DeleteBitmap(int item);
    // A fresh window from the group's first item over the given slots.
    void SetBitmaps(const std::vector<wxBitmap>& bitmaps, const std::vector<bool>& flags);
    // Copies the slots' bitmaps and loaded flags in physical order; answers the window's first
    // item, or -1 without a window.
    int GetBufferBitmapInfo(std::vector<wxBitmap>& bitmaps, std::vector<bool>& flags) const;
    // Joins the following group's items; its slots follow this window's when the two windows
    // meet at the boundary between the groups.
    void Merge(GroupInfo* next);
    // m_iCount has been reduced to the items this group keeps: the slots of the items it gave up
    // go to the following group `next`, in item order.
    void SplitBitmaps(GroupInfo* next);

    ThumbnailView* m_pView; // not owned: the view owns the group
    bool m_bOpen = true;    // rows shown; a closed group is ClosedHeight high and shows nothing
    int m_iFirst;           // first item
    int m_iFirstRow = 0;    // the view's number of the group's first row
    int m_iCount;           // number of items
    int m_iDrawStart = -1;  // first item on screen, relative; -1 before the first visible range
    int m_iDrawEnd = -1;    // last item on screen, relative
    int m_iDrawStartRow = -1;
    int m_iDrawEndRow = -1;
    int m_iRows = 0;
    int m_iHeight = 0; // m_iRows x the view's row height
    std::vector<int> m_vRowItems;
    std::vector<int> m_vRowSheets; // sheet and spread views
    int m_iTop = 0;                // y of the group's top in the view
    std::vector<SheetInfo> m_vSheets;

private:
    // The first relative item of a row.
    int GetRowFirst(int row) const;
    // Space left of item i of the row and the width of its cell up to the next item's.
    void GetCell(int item, int row, int& space, int& cell) const;
    // Hit test in the cell of an item whose bitmap starts at x = `left`.
    void RowHitTest(const wxPoint& point, const wxPoint& origin, int item, int left,
                    MouseInfo& answer) const;
    bool IsItemOfGroup(int item) const { return item >= m_iFirst && item - m_iFirst < m_iCount; }
    // Slots as items in order: the bitmaps and flags of the window's items from `from` on.
    void TakeSlots(int from, std::vector<wxBitmap>& bitmaps, std::vector<bool>& flags);
    void AdoptSlots(int first, const std::vector<wxBitmap>& bitmaps,
                    const std::vector<bool>& flags);
    // After the window grew from `oldSize` slots at ring start `oldStart`: a bitmap for each
    // new slot, the item's placeholder or the null bitmap.
    void AddSlotBitmaps(int oldStart, int oldSize, bool placeholders);
    void AppendSlots(const std::vector<wxBitmap>& bitmaps, const std::vector<bool>& flags);
    void CollectSlots(std::vector<wxBitmap>& bitmaps, std::vector<bool>& flags) const;

    std::unique_ptr<BufferInfo> m_pBuffer; // the window over the slots, relative items
    std::vector<wxBitmap> m_vBitmaps;      // per physical slot; guarded by m_busyLock
    mutable std::mutex m_busyLock;         // not re-entrant
};
