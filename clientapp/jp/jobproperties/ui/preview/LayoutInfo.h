#pragma once

#include "SheetInfo.h"

#include <wx/gdicmn.h>

#include <vector>

class ThumbnailView;

// The spacing, orientation and view mode of a thumbnail view, and the row breaking that splits
// one group's items (or sheets) into rows. The rows of the last layout are scratch results that
// each group copies right after its own layout. Owned by its view; GUI thread only.
class LayoutInfo
{
public:
    static constexpr int Vertical = 8; // the toolkit's wxVERTICAL; any other value: horizontal
    enum View : int
    {
        NormalView = 0, // one item per cell
        SheetView = 1,  // cells are sheets, front and back side by side
        SpreadView = 2, // cells pair the back of one sheet with the front of the next
    };

    LayoutInfo(int orientation, int view, const wxSize& spacing);

    // Width, height and the rows of the last layout cleared; the view's sheets stay.
    void Reset();
    // Lays out one group: `count` items from item `first`. Vertically rows wrap at the view's
    // client width; horizontally the group is one row.
    void LayoutUI(const ThumbnailView& view, int count, int first);
    void LayoutVertical(const ThumbnailView& view, int count, int first);
    void LayoutNormalView(const ThumbnailView& view, int count, int first);
    void LayoutSheetView(const ThumbnailView& view);
    // The group's sheets out of the view's: from the sheet that holds `first` to the one that
    // holds the group's last item. With `duplex`, a side that belongs to the group before or
    // after is not shown.
    void SetLayoutSheetInfo(int count, int first, bool duplex);
    // Stores the view's sheets; the spread view pairs each back with the next sheet's front.
    void SetSheetInfo(const ThumbnailView& view, const std::vector<SheetInfo>& sheets);
    // The space left of cell `index`: the sheet gap between the two sides of a sheet.
    int GetHSpace(int index) const;

    int m_iOrient;
    int m_iView;
    int m_iHSpace;   // left of every cell
    int m_iVSpace;   // above the bitmaps of a row
    int m_iSheetGap; // between the two sides of a sheet
    int m_iWidth = 0;
    int m_iHeight = 0;                     // set by the view after all groups are laid out
    std::vector<SheetInfo> m_vSheets;      // the view's sheets in display order
    std::vector<int> m_vRowItems;          // last layout: items of each row
    std::vector<int> m_vRowSheets;         // last sheet layout: sheets of each row
    std::vector<SheetInfo> m_vGroupSheets; // last sheet layout: the group's sheets

private:
    // Closes a row: records its items (and sheets) and widens the laid-out area.
    void CloseRow(int width, int items, int sheets, bool withSheets);
};
