/*
 * Turns the rectangles of the colour options into pipe point lists, filler panels and caption
 * places. CreateArrowMap runs a throwaway builder whose steps append to shared lists, and a pipe
 * begun beside one item is often finished by the step of a later one. Running coordinates pass
 * from step to step, so the order of the steps is part of the result. Points are laid down in
 * pairs to suit WalkPointList, which is why many appear twice: once as a segment's end, once as
 * the next one's start.
 */
#include "TintwellArrowMap.h"

#include "ArrowShape.h"
#include "TintwellExpertKeys.h"

namespace TintwellPipeline {

namespace {

namespace Keys = TintwellExpertKeys;

const wxSize ArrowBox(6, 6);
constexpr int ArrowLength = 6;

// What the geometry reads of an item: x and width of the whole item, y and height of its
// control.
wxRect ItemRect(const ArrowMapItem& item)
{
    return wxRect(item.whole.x, item.part0.y, item.whole.width, item.part0.height);
}

int RightOf(const wxRect& rect)
{
    return rect.x + rect.width;
}

int MidOf(const wxRect& rect)
{
    return rect.y + rect.height / 2;
}

void Add(PointList& list, int x, int y, int kind = PlainPoint)
{
    list.push_back({x, y, kind});
}

// Walks the items in a fixed order, from the RGB row down to the black overprint, keeping the
// running places the later items' pipes join.
class ArrowMapBuilder
{
public:
    explicit ArrowMapBuilder(const ArrowMapInput& input) : m_input(input) {}

    // Meant for one call: the lists and running places are not reset, so a second call would
    // append the pipes again. The step of a hidden option can still leave places for those after
    // it, as AddRGBSeparation does when it sets m_d to 0.
    ArrowMap Build()
    {
        AddRGBSource();
        AddColorRendering();
        AddRGBSeparation();
        AddSimulation();
        AddSimulationSpeed();
        AddSpotColors();
        AddOutputProfile();
        AddPureBlack();
        AddBlackOverprint();
        return m_map;
    }

private:
    const ArrowMapItem* Find(const std::wstring& key) const
    {
        const auto found = m_input.items.find(key);
        return found != m_input.items.end() ? &found->second : nullptr;
    }

    // The item becomes the last one taken: its y and height always, its x and width only for
    // the items of the RGB source, colour rendering and simulation.
    wxRect Take(const ArrowMapItem& item, bool withX)
    {
        const wxRect rect = ItemRect(item);
        if (withX) {
            m_last.x = rect.x;
            m_last.width = rect.width;
        }
        m_last.y = rect.y;
        m_last.height = rect.height;
        return rect;
    }

    // The filler's index, added to `list` when one is given; -1 when the item gets none.
    int AddFiller(PointList* list, const std::wstring& key, const ArrowMapItem& item,
                  int position, int kind)
    {
        wxRect place;
        if (!PlaceFiller(item, position, kind, place))
            return -1;
        // The index is taken before the push so that it names the new entry; the reference stored
        // in the pipe carries it in x and the position in y.
        const int index = static_cast<int>(m_map.fillers.size());
        m_map.fillers.push_back({key, position, kind, place});
        if (list != nullptr)
            Add(*list, index, position, kind);
        return index;
    }

    int PipeStart() const { return m_input.rowBitmapWidth + 44; } // M: RGB, Spot and Black
    int CMYKPipeStart() const { return m_input.rowBitmapWidth + 45; }

    void AddRGBSource()
    {
        const ArrowMapItem* item = Find(Keys::RGBOverride);
        if (item == nullptr)
            return;
        const wxRect r = Take(*item, /*withX=*/true);
        m_y = MidOf(r);
        Add(m_map.mainPipe, PipeStart(), m_y);
        Add(m_map.mainPipe, r.x - 10, m_y, ArrowRightPoint);
        AddFiller(&m_map.mainPipe, Keys::RGBOverride, *item, m_y, HorizontalFiller);
        // Only the start of this pipe; AddColorRendering adds the end. With that option hidden the
        // point has no partner and WalkPointList reports no segment for it.
        Add(m_map.rgbRenderingPipe, RightOf(r) + 4, m_y);
        m_map.rgbLinkTextPos = wxPoint(RightOf(r) + 4, m_y - item->charHeight - 4);
        // The bridge becomes two upright segments, one rising here to y 30 and one coming down at
        // the colour rendering; no segment joins them in the list.
        Add(m_map.rgbSourceNoneBridge, RightOf(r) + 14, m_y - 7);
        Add(m_map.rgbSourceNoneBridge, RightOf(r) + 14, 30);
    }

    void AddColorRendering()
    {
        const ArrowMapItem* item = Find(Keys::ColorRendDict);
        if (item == nullptr) {
            m_b = 0;
            return;
        }
        const wxRect r = Take(*item, /*withX=*/true);
        Add(m_map.rgbRenderingPipe, r.x - 10, m_y, ArrowRightPoint);
        AddFiller(&m_map.mainPipe, Keys::ColorRendDict, *item, m_y, HorizontalFiller);
        Add(m_map.deviceLinkPipe, RightOf(r) + 4, m_y);
        Add(m_map.rgbSourceNoneBridge, RightOf(r) + 14, 30);
        Add(m_map.rgbSourceNoneBridge, RightOf(r) + 14, m_y - 7);
        m_b = r.y + r.height;
    }

    void AddRGBSeparation()
    {
        const ArrowMapItem* item = Find(Keys::RGBSep);
        if (item == nullptr) {
            // With the colour rendering shown, the first of the three equal points ends the
            // segment that starts there. The other two form an upright one of no length, whose
            // lower end AddCMYKRowWithoutSimulation pulls down to the CMYK row.
            const int x = RightOf(m_last) + 34;
            for (int i = 0; i < 3; ++i)
                Add(m_map.deviceLinkPipe, x, m_y);
            // Zero stands for no branch; later steps test m_d for it.
            m_d = m_e = 0;
            return;
        }
        if (item->isDropDown)
            AddSeparationList(*item);
        else
            AddSeparationRadios(*item);
    }

    // The separation as a drop-down list below the colour rendering: the branch passes right of
    // both.
    void AddSeparationList(const ArrowMapItem& item)
    {
        const ArrowMapItem* rendering = Find(Keys::ColorRendDict);
        if (rendering == nullptr) {
            m_d = m_e = 0;
            return;
        }
        const int separationRight = RightOf(item.whole);
        const int renderingRight = RightOf(rendering->whole);
        // The branch has to clear both items: with the colour rendering ending at 300, a
        // separation ending at 280 gives 336 and one ending at 350 gives 366.
        m_d = separationRight < renderingRight ? renderingRight + 36 : separationRight + 16;
        Add(m_map.deviceLinkPipe, m_d, m_y);
        Add(m_map.deviceLinkPipe, m_d, m_y);
        const wxRect& g = item.whole;
        m_e = g.x + 6;
        Add(m_map.rgbSeparationPipe, m_e, m_y + 4);
        Add(m_map.rgbSeparationPipe, m_e, g.y + g.height);
        m_y = g.y + g.height + 6;
    }

    // The separation as radio buttons: the device-link branch enters through the second button,
    // the separation path through the first.
    void AddSeparationRadios(const ArrowMapItem& item)
    {
        const wxRect& p1 = item.part1;
        m_d = p1.x + 6;
        Add(m_map.deviceLinkPipe, m_d, m_y);
        // Either way the point at m_y comes twice, once closing the horizontal segment and once
        // opening the drop to the button; a filler reference between them stands alone and upsets
        // no pair.
        if (AddFiller(&m_map.deviceLinkPipe, Keys::RGBSep, item, m_d, VerticalFiller) >= 0) {
            Add(m_map.deviceLinkPipe, m_d, m_y);
            Add(m_map.deviceLinkPipe, m_d, p1.y - 8);
        } else {
            Add(m_map.deviceLinkPipe, m_d, m_y);
            Add(m_map.deviceLinkPipe, m_d, p1.y - 6, ArrowDownPoint);
        }
        const wxRect& p0 = item.part0;
        m_e = p0.x + 6;
        if (AddFiller(&m_map.rgbSeparationPipe, Keys::RGBSep, item, m_e, VerticalFiller) < 0) {
            Add(m_map.rgbSeparationPipe, m_e, m_b + 4);
            Add(m_map.rgbSeparationPipe, m_e, p0.y - 6, ArrowDownPoint);
        }
        m_y = p0.y + p0.height + 6;
        // Added twice so that the second can be moved: AddSimulation sets its y to just above the
        // simulation item, which stretches the pair into a segment.
        Add(m_map.rgbSeparationPipe, m_e, m_y);
        Add(m_map.rgbSeparationPipe, m_e, m_y);
    }

    void AddSimulation()
    {
        const ArrowMapItem* item = Find(Keys::Simulation);
        if (item == nullptr) {
            AddCMYKRowWithoutSimulation();
            return;
        }
        PointList& separation = m_map.rgbSeparationPipe;
        const int top = item->whole.y - 12;
        // More than two points mean radio buttons, which leave three or four; the drop-down list
        // leaves two. With radios the device link starts again under the buttons, at the height
        // saved in separationEnd before the last point is moved.
        const std::size_t separationCount = separation.size();
        int separationEnd = 0;
        if (!separation.empty()) {
            separationEnd = separation.back().y;
            separation.back().y = top;
        }
        const wxRect r = Take(*item, /*withX=*/true);
        if (separationCount > 2)
            Add(m_map.deviceLinkPipe, m_d, separationEnd);
        Add(m_map.deviceLinkPipe, m_d, r.y, ArrowDownPoint);
        const int x1 = r.x - 20;
        const int x2 = r.x - 10;
        Add(separation, x1, top);
        Add(separation, m_e, top);
        Add(separation, x1, top);
        Add(separation, x1, r.y - 2);
        Add(separation, x1, r.y - 2);
        Add(separation, x2, r.y - 2, ArrowRightPoint);
        m_b = r.y + 21;
        Add(m_map.spotPipe, x1, m_b);
        Add(m_map.spotPipe, x2, m_b, ArrowRightPoint);
        m_y = item->part0.y + item->part0.height / 2;
        Add(m_map.mainPipe, CMYKPipeStart(), m_y);
        Add(m_map.mainPipe, x2, m_y, ArrowRightPoint);
        AddFiller(&m_map.mainPipe, Keys::Simulation, *item, m_y, HorizontalFiller);
        Add(m_map.simSpeedPipe, RightOf(r) + 4, m_y);
        m_map.cmykLinkTextPos = wxPoint(RightOf(r) + 4, m_y - item->charHeight - 4);
        m_e = x1;
    }

    // Without a simulation the device-link branch turns into the CMYK row and carries its pipe.
    void AddCMYKRowWithoutSimulation()
    {
        PointList& link = m_map.deviceLinkPipe;
        if (link.empty())
            return;
        const int h = m_input.rowBitmapHeight;
        // The middle of the second picture in the dialog's layout: 20 above the columns, h + 60
        // down to the picture and half its height, so 170 for h = 60.
        m_y = h + h / 2 + 80;
        link.back().y = m_y;
        // Copied by value, since Add may reallocate the list. The corner is needed again as the
        // end of the segment that comes in from the start of the row.
        const xyPoint end = link.back();
        Add(link, CMYKPipeStart(), m_y);
        link.push_back(end);
    }

    void AddSimulationSpeed()
    {
        const ArrowMapItem* item = Find(Keys::SimSpeed);
        if (item == nullptr) {
            if (m_d != 0) {
                Add(m_map.simSpeedPipe, m_d - 10, m_y);
                Add(m_map.mainPipe, RightOf(m_last) + 4, m_y);
                Add(m_map.mainPipe, m_d - 11, m_y, ArrowRightPoint);
            }
            return;
        }
        const wxRect r = Take(*item, /*withX=*/false);
        Add(m_map.simSpeedPipe, r.x - 10, m_y, ArrowRightPoint);
        AddFiller(&m_map.simSpeedPipe, Keys::SimSpeed, *item, m_y, HorizontalFiller);
        Add(m_map.mainPipe, RightOf(r) + 4, m_y);
        // Zero is also below a positive right edge, so a layout that had no branch so far gets one
        // here, 30 pixels past the item.
        if (m_d < RightOf(r))
            MoveDeviceLinkBranch(RightOf(r) + 30);
        if (m_d != 0)
            Add(m_map.mainPipe, m_d - 11, m_y, ArrowRightPoint);
    }

    // The branch passes right of the simulation speed item.
    void MoveDeviceLinkBranch(int x)
    {
        for (xyPoint& point : m_map.deviceLinkPipe) {
            // A filler reference holds an index in x, which could happen to equal m_d and must not
            // be moved.
            if (!IsArrowFiller(point) && point.x == m_d)
                point.x = x;
        }
        m_d = x;
    }

    void AddSpotColors()
    {
        if (const ArrowMapItem* item = Find(Keys::SpotColors)) {
            const wxRect r = Take(*item, /*withX=*/false);
            const int s = MidOf(r);
            PointList& spot = m_map.spotPipe;
            // Four segments of two points each: down from the simulation's left, across to
            // PipeStart, right into the item, and on from its right edge to the device-link
            // branch. The two points from AddSimulation already make a pair of their own.
            Add(spot, m_e, m_b);
            Add(spot, m_e, s);
            Add(spot, m_e, s);
            Add(spot, PipeStart(), s);
            Add(spot, PipeStart(), s);
            Add(spot, r.x - 10, s, ArrowRightPoint);
            Add(spot, RightOf(r) + 4, s);
            Add(spot, m_d - 11, s, ArrowRightPoint);
            // The lower y moves to the spot row: the main pipe then stops 5 pixels above it, and
            // the pure black arrow ends 5 pixels under it.
            m_b = s;
        }
        if (m_d != 0) {
            Add(m_map.mainPipe, m_d, m_y);
            Add(m_map.mainPipe, m_d, m_b - 5);
        }
    }

    void AddOutputProfile()
    {
        const ArrowMapItem* item = Find(Keys::OutProfile);
        if (item == nullptr)
            return;
        Take(*item, /*withX=*/false);
        const wxRect& p0 = item->part0;
        const int o = p0.y + 8;
        int start = 9;
        if (m_d != 0) {
            start = m_d + 9;
        } else if (!m_map.deviceLinkPipe.empty()) {
            const int linkEnd = m_map.deviceLinkPipe.back().x;
            // Here too start ends up 9 pixels past m_d: a link ending at x 300 gives start 303 and
            // m_d 294.
            start = linkEnd + 3;
            m_d = linkEnd - 6;
        }
        Add(m_map.mainPipe, start, o);
        Add(m_map.mainPipe, p0.x - 10, o, ArrowRightPoint);
    }

    void AddPureBlack()
    {
        const ArrowMapItem* item = Find(Keys::PureBlack);
        if (item == nullptr) {
            m_k = m_b;
            m_pbr = m_b;
            return;
        }
        const wxRect r = Take(*item, /*withX=*/false);
        m_k = MidOf(r);
        m_map.pureBlackFiller = AddFiller(nullptr, Keys::PureBlack, *item, m_k, HorizontalFiller);
        m_pbr = RightOf(r);
        PointList& black = m_map.pureBlackPipe;
        // These five points do not pair up yet. AddBlackOverprint inserts the missing end of the
        // first segment at index 1, after which the walk yields the way out of the item, the way
        // from the row's start into it, and the rise at m_d.
        Add(black, RightOf(r) + 4, m_k);
        Add(black, PipeStart(), m_k);
        Add(black, r.x - 10, m_k, ArrowRightPoint);
        Add(black, m_d, m_k);
        Add(black, m_d, m_b + 5, ArrowUpPoint);
        m_e = r.x - 25;
    }

    void AddBlackOverprint()
    {
        PointList& black = m_map.pureBlackPipe;
        const ArrowMapItem* item = Find(m_input.blackOverprintKey);
        if (item == nullptr) {
            if (!black.empty())
                black.insert(black.begin() + 1, xyPoint{m_d, black.front().y, PlainPoint});
            return;
        }
        const int top = m_last.y + m_last.height;
        const wxRect r = ItemRect(*item);
        const int o = MidOf(r);
        m_map.blackOverprintFiller =
            AddFiller(nullptr, m_input.blackOverprintKey, *item, o, HorizontalFiller);
        const int x5 = m_e + 5;
        // Keeps the upright clear of both items: with pure black ending at 400, an overprint
        // ending at 300 gives 410 and one ending at 380 gives 414.
        const int xr = m_pbr > RightOf(r) + 34 ? m_pbr + 10 : RightOf(r) + 34;
        PointList& overprint = m_map.blackOverprintPipe;
        Add(overprint, x5, top);
        Add(overprint, x5, o);
        Add(overprint, x5, o);
        Add(overprint, r.x - 10, o, ArrowRightPoint);
        Add(overprint, RightOf(r) + 4, o);
        Add(overprint, xr, o);
        Add(overprint, xr, o);
        Add(overprint, xr, m_k);
        if (black.empty())
            return;
        // Here the first black segment ends at xr, where the overprint pipe meets it, and the two
        // points added last carry both on to m_d.
        black.insert(black.begin() + 1, xyPoint{xr, m_k, PlainPoint});
        Add(black, xr, m_k);
        Add(black, m_d, m_k);
    }

    const ArrowMapInput& m_input;
    ArrowMap m_map;
    wxRect m_last; // x and width, y and height each of the item that last set them
    int m_y = 0;   // the current row's y
    int m_b = 0;   // a running lower y
    int m_d = 0;   // x of the device-link branch
    int m_e = 0;   // x of a second branch
    int m_k = 0;   // y of the black row
    int m_pbr = 0; // right edge of the pure black item
};

} // namespace

bool PlaceFiller(const ArrowMapItem& item, int position, int kind, wxRect& place)
{
    const wxRect& control = item.part0;
    const wxRect& whole = item.whole;
    if (kind == HorizontalFiller) {
        if (!item.isDropDown)
            return false;
        // A control ending at 180 in an item ending at 220 gives start 186 and end 224; the panel
        // then runs from 181 to 224, where the outgoing pipe begins.
        const int start = control.x + control.width + 6;
        const int end = whole.x + whole.width + 4;
        place = wxRect(start - 5, position - 2, end - start + 5, 5);
        return start < end;
    }
    const int start = whole.y;
    const int end = control.y - 2;
    // Written before the room is checked, so place means something only when the result is true.
    place = wxRect(position - 5, start, 12, end - start);
    return start < end;
}

ArrowMap CreateArrowMap(const ArrowMapInput& input)
{
    return ArrowMapBuilder(input).Build();
}

PointList SpeedPipeToDraw(const ArrowMap& map, bool speedItemShown)
{
    PointList speed = map.simSpeedPipe;
    speed.push_back(xyPoint{});
    if (speedItemShown)
        return speed;
    // The count includes the point just appended, so only an empty speed pipe fails the first
    // test.
    if (speed.size() < 2 || map.deviceLinkPipe.size() < 2)
        return {};
    speed[1].x = map.deviceLinkPipe[1].x - 15;
    return speed;
}

wxPoint SolidArrowOrigin(int x, int y, int direction)
{
    switch (direction) {
    case ArrowLeft:
    case ArrowRight:
        return wxPoint(x, y - 2);
    case ArrowUp:
        return wxPoint(x - 2, y - 5);
    case ArrowDown:
        return wxPoint(x - 2, y);
    default:
        return wxPoint(x, y);
    }
}

std::vector<wxRect> SolidArrowShape(int x, int y, int direction)
{
    if (direction < ArrowLeft || direction > ArrowDown)
        return {};
    return ArrowShape(direction, ArrowBox, ArrowLength, SolidArrowOrigin(x, y, direction),
                      /*stem=*/false);
}

} // namespace TintwellPipeline
