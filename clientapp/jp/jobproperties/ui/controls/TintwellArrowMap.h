#pragma once

#include <wx/gdicmn.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The geometry of the expert colour dialog's colour pipeline, computed once from the places of
// the dialog's option items: the pipes as point lists, the filler panels that carry pipes across
// the items' own areas, and where the device-link captions stand. Pure: no windows, no drawing.
namespace TintwellPipeline {

enum PointKind : int32_t
{
    PlainPoint = 0,
    ArrowLeftPoint = 1, // an arrowhead at the point when it ends a segment
    ArrowRightPoint = 2,
    ArrowUpPoint = 3,
    ArrowDownPoint = 4,
    HorizontalFiller = 5, // a filler reference: x is the filler's index
    VerticalFiller = 6,
};

// One entry of a pipe, in dialog client coordinates (y grows downwards).
struct xyPoint
{
    int32_t x = 0;    // for a filler reference, the filler's index
    int32_t y = 0;
    int32_t kind = 0; // PointKind
    bool operator==(const xyPoint& other) const
    {
        return x == other.x && y == other.y && kind == other.kind;
    }
};

// Read front to back: a filler reference stands alone, any other entry pairs with the next one
// into a segment whose arrowhead is the second point's kind.
using PointList = std::vector<xyPoint>;

inline bool IsArrowFiller(const xyPoint& point)
{
    return point.kind == HorizontalFiller || point.kind == VerticalFiller;
}

// Reads the list front to back, calling onSegment (from, to) for each segment and onFiller
// (index) for each filler reference. A filler reference in the last place is never reached,
// and a point followed by a filler reference ends nothing: a filler's index is no place.
template <typename OnSegment, typename OnFiller>
void WalkPointList(const PointList& list, OnSegment&& onSegment, OnFiller&& onFiller)
{
    std::size_t i = 0;
    while (i + 1 < list.size()) {
        if (IsArrowFiller(list[i])) {
            onFiller(list[i].x);
            ++i;
        } else if (IsArrowFiller(list[i + 1])) {
            ++i;
        } else {
            onSegment(list[i], list[i + 1]);
            i += 2;
        }
    }
}

// The places of one option item of the dialog.
struct ArrowMapItem
{
    wxRect whole;             // the whole item
    wxRect part0;             // its control (a radio item: its first button)
    wxRect part1;             // a radio item's second button
    bool isDropDown = false;  // a drop-down list item
    int charHeight = 0;       // the item's UI character height
};

struct ArrowMapInput
{
    std::map<std::wstring, ArrowMapItem> items; // by option key; a hidden option has none
    int rowBitmapWidth = 0;                     // W
    int rowBitmapHeight = 0;                    // H
    std::wstring blackOverprintKey;
};

// A filler panel to create: a piece of pipe across the item of `key`.
struct FillerRequest
{
    std::wstring key;
    int position = 0; // y of a horizontal filler, x of a vertical one
    int kind = HorizontalFiller;
    wxRect place;     // in dialog client coordinates
};

struct ArrowMap
{
    PointList mainPipe;
    PointList rgbRenderingPipe;
    PointList simSpeedPipe;
    PointList rgbSourceNoneBridge;
    PointList deviceLinkPipe;
    PointList rgbSeparationPipe;
    PointList spotPipe;
    PointList pureBlackPipe;
    PointList blackOverprintPipe;
    std::vector<FillerRequest> fillers; // in creation order: a reference's x is an index here
    int pureBlackFiller = -1;           // index in fillers, -1 for none
    int blackOverprintFiller = -1;
    wxPoint rgbLinkTextPos;
    wxPoint cmykLinkTextPos;
};

ArrowMap CreateArrowMap(const ArrowMapInput& input);

// The simulation-speed pipe as a paint draws it: a plain point appended, so that the filler in
// its last place is reached. Without the speed item shown, the pipe ends 15 pixels before the
// device-link branch's second point instead (none when either list is too short for that).
PointList SpeedPipeToDraw(const ArrowMap& map, bool speedItemShown);

// The filler the item gets at `position`, or none (false) when the item is not a drop-down list
// (horizontal fillers only) or leaves no room between its control and its edge.
bool PlaceFiller(const ArrowMapItem& item, int position, int kind, wxRect& place);

// The box origin of the 6 x 6 arrowhead of `direction` at (x, y): left and right arrows are
// centred on y, up and down arrows on x; a left arrow's tip and an up arrow's tip lie at the
// point's side away from the base.
wxPoint SolidArrowOrigin(int x, int y, int direction);
// The one-pixel rectangles of that arrowhead; none for a kind that is no direction (0, 5, 6).
std::vector<wxRect> SolidArrowShape(int x, int y, int direction);

} // namespace TintwellPipeline
