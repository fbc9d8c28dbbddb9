/*
 * Works out sheet widths and left spacing from item widths and the layout's gaps, treating a side
 * of 0 or more as an item index and testing the other values as markers.
 */
#include "ThumbnailView.h"

#include "BitmapInfo.h"
#include "LayoutInfo.h"

wxRect ThumbnailView::GetBitmapExtraRect(int)
{
    return wxRect();
}

int ThumbnailView::GetSheetWidth(const SheetInfo& sheet) const
{
    const BitmapInfo& items = GetBitmapInfo();
    const int gap = GetLayoutInfo().m_iSheetGap;
    const int front = sheet.m_iFront;
    const int back = sheet.m_iBack;
    if (front >= 0 && back >= 0)
        return items.GetWidth(front) + items.GetWidth(back) + gap;
    if (back >= 0) {
        if (front == SheetInfo::BlankSide)
            return items.GetWidth(back - 1) + gap + items.GetWidth(back);
        return front == SheetInfo::HiddenSide ? items.GetWidth(back) : 0;
    }
    if (front >= 0) {
        // A blank back copies the front's width: a front of 100 with a gap of 10 gives 210.
        if (back == SheetInfo::BlankSide)
            return 2 * items.GetWidth(front) + gap;
        return back == SheetInfo::HiddenSide ? items.GetWidth(front) : 0;
    }
    return 0;
}

int ThumbnailView::GetBitmapHSpace(int index, const SheetInfo& sheet) const
{
    const LayoutInfo& layout = GetLayoutInfo();
    if (sheet.GetPageCount() == 2)
        return index == sheet.m_iBack ? layout.m_iSheetGap : layout.m_iHSpace;
    // The back keeps its place as if a front were drawn: cell space 20, previous item 100 wide and
    // gap 10 put it at 130.
    if (sheet.m_iFront == SheetInfo::BlankSide && sheet.m_iBack > 0)
        return layout.m_iHSpace + GetBitmapInfo().GetWidth(sheet.m_iBack - 1) + layout.m_iSheetGap;
    return layout.m_iHSpace;
}
