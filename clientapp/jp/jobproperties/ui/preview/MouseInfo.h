#pragma once

#include <wx/gdicmn.h>

// What lies under a point of a thumbnail view: the answer of a group's hit test
// (GroupInfo::GetMouseInfo). Reset it before each test; the test sets only what it finds.
struct MouseInfo
{
    // No item, an empty rectangle, every flag clear.
    void Reset() { *this = MouseInfo(); }

    int m_iIndex = -1;           // the item hit, or the item before which the point lies
    wxRect m_rect;               // the part hit
    bool m_bOnBitmap = false;    // on an item's bitmap
    bool m_bInGap = false;       // in the space around bitmaps: m_iIndex is the cell's item or
                                 // the insertion point after a row's last item
    bool m_bOnHeader = false;    // in the header band at the top of the group
    bool m_bOnTitle = false;     // on an item's title
    bool m_bOnMediaName = false; // on an item's media name
    bool m_bOnHeaderIcon = false;
    bool m_bOnHeaderBox = false; // the small box at the right end of the header band
    bool m_bOnExtra = false;     // on the extra area of an item's bitmap
    bool m_bOnRowEdge = false;   // on the last pixel line of a row
};
