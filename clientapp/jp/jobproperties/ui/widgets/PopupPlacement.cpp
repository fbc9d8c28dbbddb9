/*
 * Computes drop-down positions by pure integer arithmetic on the given rectangles.
 */
#include "PopupPlacement.h"

int PlacePopupX(int x, int width, const wxRect& display)
{
    const int left = display.GetLeft();
    const int right = left + display.GetWidth();
    if (x < left)
        return left;
    if (x + width < right)
        return x;
    // On a display from 0 to 1920, a pop-up 200 wide wanted at 1800 goes to 1920 - 200 - 1 = 1719.
    const int pushed = right - width - 1;
    return pushed < left ? left : pushed;
}

int PlacePopupY(int y, int controlHeight, int& popupHeight, const wxRect& clientArea)
{
    const int top = clientArea.GetTop();
    const int bottom = top + clientArea.GetHeight();
    const int below = y + controlHeight;
    if (below + popupHeight <= bottom)
        return below;
    // `popupHeight` changes only when the pop-up is shortened.
    if (y + controlHeight / 2 < top + clientArea.GetHeight() / 2) {
        popupHeight = bottom - below;
        return below;
    }
    if (y - popupHeight >= top)
        return y - popupHeight;
    popupHeight = y - top;
    return top;
}
