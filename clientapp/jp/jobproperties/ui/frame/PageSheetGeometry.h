#pragma once

#include "PixelLine.h"

#include <wx/gdicmn.h>

#include <vector>

struct PAGEINFO;

// The shapes of one job page picture: the size of an entry and of each side, whether a side
// shows a tab, an insert or a page, where its page content goes, and the outlines of tab and
// duplex sheets. Pure arithmetic in pixels; any thread.
namespace PageSheetGeometry {

constexpr int BasePx = 58;      // long edge of the printer's smallest paper
constexpr int TabPx = 8;        // how far a tab stands out of its sheet
constexpr int SideGapPx = 4;    // between the front and the back of a duplex entry
constexpr int FoldPx = 10;      // the folded corner of a duplex sheet
constexpr int TabHeightPx = 32; // a tab spans tabTop to tabTop + 32
constexpr int DefaultTabTop = -1;
constexpr int ShiftFramePx = 3; // the image-shift frame stands this far around the content

// Width and height of an entry: front, and for duplex the gap and the back. A tab counts only
// for a tab entry; tab stock in another entry stands out into the gap after it.
wxSize GetPageBitmapSize(const PAGEINFO& page);
// Width and height of one side; tab entries and tab stock are a tab wider.
wxSize GetSideSize(const PAGEINFO& page);

// Tab entries and tab stock: a tab outline and nothing else.
bool IsTabSheet(const PAGEINFO& page);
// A blank insert: the caption range marks it with "^". No content, no image shift.
bool IsInsertSheet(const PAGEINFO& page);
// Whether the content of the side is drawn upside down: back sides bound top to bottom, or
// rotated pages, but not both.
bool IsContentTurned(const PAGEINFO& page, bool back);
// The content picture centred on the side.
wxRect GetContentRect(const wxSize& side, const wxSize& content);
// The frame the image-shift marks surround.
wxRect GetShiftFrame(const wxRect& content);

// The outline of a duplex sheet as the folded-corner border draws it: the sheet without its
// folded corner (top right on the front, top left on the back).
std::vector<wxPoint> GetDuplexSheetArea(const wxSize& side, bool back);

// A sheet with its tab: the tab at the right of the front and at the left of the back, from
// tabTop (H - 33 for DefaultTabTop) down 32 pixels. With duplex the top corner at the tab edge
// is cut and folded.
struct TabOutline
{
    std::vector<wxPoint> outline;   // 8 points, 9 with duplex
    std::vector<wxPoint> sheetArea; // the outline without the folded corner
    std::vector<PixelLine> folds;   // the two fold lines with duplex
};
TabOutline GetTabOutline(const wxSize& side, int duplex, bool back, int tabTop);

// The area a sheet's colour fills: inside its outline, without a folded corner.
std::vector<wxPoint> GetSheetArea(const wxSize& side, int duplex, bool back, bool tab);

// The stripes of transparency stock: from (1, k) to (k, 1), k = 9, 18, ... below twice the
// height.
std::vector<PixelLine> GetTransparencyLines(const wxSize& side);
// The four strokes of special or glossy stock, two at each of opposite corners.
std::vector<PixelLine> GetGlossStrokes(const wxSize& side);

} // namespace PageSheetGeometry
