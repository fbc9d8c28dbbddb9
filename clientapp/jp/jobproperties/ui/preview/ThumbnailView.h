#pragma once

#include "SheetInfo.h"

class BitmapInfo;
class LayoutInfo;

// What the thumbnail layout reads of its view: the items' sizes, the layout's spacing, the
// client width and whether sheets are printed on both sides. The grid view implements it; the
// layout needs no window. The two sheet rules answer from those alone. GUI thread only.
class ThumbnailView
{
public:
    virtual ~ThumbnailView() = default;

    virtual const BitmapInfo& GetBitmapInfo() const = 0;
    virtual const LayoutInfo& GetLayoutInfo() const = 0;
    virtual int GetClientWidth() const = 0;
    virtual bool GetDuplex() const = 0;

    // The width of a sheet's two sides with the gap between them; a blank side is as wide as
    // its neighbouring item, a side not shown takes no room.
    int GetSheetWidth(const SheetInfo& sheet) const;
    // The space left of the bitmap of item `index` of the sheet: the gap for the back of a
    // two-page sheet, room for the blank front before a back, else the layout's cell space.
    int GetBitmapHSpace(int index, const SheetInfo& sheet) const;
};
