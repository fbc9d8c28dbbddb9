#pragma once

#include "SheetInfo.h"

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

#include <memory>
#include <vector>

class BitmapInfo;
class GroupInfo;
class LayoutInfo;
class UIInfo;

// The groups of a thumbnail view in item order; the view owns them and always holds one.
using GroupList = std::vector<std::unique_ptr<GroupInfo>>;

// What the thumbnail geometry reads of its view: the items' sizes, the layout's spacing, the
// metrics, the client size, whether sheets are printed on both sides, the groups, placeholders
// and the sizes of titles and media names. The grid view implements it; the geometry needs no
// window. The two sheet rules answer from the sizes and the spacing alone. GUI thread only,
// except GetBitmap(int, bool), which a group calls under its lock (GroupInfo.h).
class ThumbnailView
{
public:
    virtual ~ThumbnailView() = default;

    virtual const BitmapInfo& GetBitmapInfo() const = 0;
    virtual const LayoutInfo& GetLayoutInfo() const = 0;
    virtual const UIInfo& GetUIInfo() const = 0;
    virtual int GetClientWidth() const = 0;
    virtual int GetClientHeight() const = 0;
    virtual bool GetDuplex() const = 0;
    virtual GroupList& GetGroups() = 0;

    // The placeholder of an item whose bitmap is not loaded; `side` tells which side of a sheet
    // a blank-side placeholder stands for. Called while a group holds its lock: it must not
    // call back into that group.
    virtual wxBitmap GetBitmap(int index, bool side) = 0;
    // The size of an item's title and media name as drawn under a bitmap of that width.
    virtual wxSize GetBitmapTitleSize(int index, int width) = 0;
    virtual wxSize GetBitmapMediaNameSize(int index, int width) = 0;
    // An extra area on an item's bitmap, relative to the bitmap's top right corner; empty here.
    virtual wxRect GetBitmapExtraRect(int index);

    // The width of a sheet's two sides with the gap between them; a blank side is as wide as
    // its neighbouring item, a side not shown takes no room.
    int GetSheetWidth(const SheetInfo& sheet) const;
    // The space left of the bitmap of item `index` of the sheet: the gap for the back of a
    // two-page sheet, room for the blank front before a back, else the layout's cell space.
    int GetBitmapHSpace(int index, const SheetInfo& sheet) const;
};
