#pragma once

#include <wx/gdicmn.h>

// Where a drop-down goes so that it stays on the screen, without a display: the rectangles are
// given in screen coordinates. A display need not start at the origin.

// The left edge for a pop-up of `width` wanted at `x` on `display`: x while the pop-up ends
// before the display's right edge, else pushed left to end one pixel before it, never left of
// the display.
int PlacePopupX(int x, int width, const wxRect& display);

// The top edge for a pop-up of `popupHeight` that belongs to a control at `y`, `controlHeight`
// high, in the screen's `clientArea`: below the control when it fits; else, when the control's
// middle is in the area's upper half, below it and shortened to the area's bottom; else above
// the control, shortened to the area's top when it does not fit there either. Integer halves.
int PlacePopupY(int y, int controlHeight, int& popupHeight, const wxRect& clientArea);
