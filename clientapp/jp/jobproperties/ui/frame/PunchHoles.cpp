/*
 * Turns the icon id of a punch option into hole positions. A table gives the punched edge for the
 * front and the back and, for some ids, a fixed number of holes. GetHoleCentres picks the edge,
 * forms its two inset corners and lets GetHolesAlong add the points between them.
 */
#include "PunchHoles.h"

#include <algorithm>

namespace {

enum class Edge
{
    Left,
    Top,
    Right,
    Bottom,
};

constexpr int HoleCountOfIcon = 0; // the row takes the page's hole count

// One group of icon ids that share their edges and their hole count.
struct PunchRow
{
    std::vector<int> iconIds;
    Edge front;
    Edge back;
    int count;
};

const std::vector<PunchRow>& PunchTable()
{
    static const std::vector<PunchRow> rows = {
        {{3211, 3215, 3230, 3233, 3240}, Edge::Left, Edge::Right, HoleCountOfIcon},
        {{3220}, Edge::Left, Edge::Right, 3},
        {{3212, 3216, 3231, 3234, 3242}, Edge::Top, Edge::Top, HoleCountOfIcon},
        {{3221}, Edge::Top, Edge::Top, 3},
        {{3213, 3217, 3232, 3235, 3241}, Edge::Right, Edge::Left, HoleCountOfIcon},
        {{3222}, Edge::Right, Edge::Left, 3},
        {{3214, 3218, 3236}, Edge::Bottom, Edge::Bottom, HoleCountOfIcon},
    };
    return rows;
}

} // namespace

std::vector<wxPoint> PunchHoles::GetHoleCentres(int iconId, int holeCount, bool back,
                                                const wxSize& side)
{
    const auto& rows = PunchTable();
    // The first matching row wins, so an id should stand in one row only.
    const auto row = std::find_if(rows.begin(), rows.end(), [iconId](const PunchRow& r) {
        return std::find(r.iconIds.begin(), r.iconIds.end(), iconId) != r.iconIds.end();
    });
    if (row == rows.end())
        return {};
    const int right = side.GetWidth() - InsetPx;
    const int bottom = side.GetHeight() - InsetPx;
    const wxPoint topLeft(InsetPx, InsetPx);
    const wxPoint topRight(right, InsetPx);
    const wxPoint bottomLeft(InsetPx, bottom);
    const wxPoint bottomRight(right, bottom);
    // Icon 3220 gives 3 holes whatever the page says, while 3211 uses the page's count.
    const int count = row->count == HoleCountOfIcon ? holeCount : row->count;
    switch (back ? row->back : row->front) {
    case Edge::Left:
        return GetHolesAlong(topLeft, bottomLeft, count);
    case Edge::Top:
        return GetHolesAlong(topLeft, topRight, count);
    case Edge::Right:
        return GetHolesAlong(topRight, bottomRight, count);
    case Edge::Bottom:
        return GetHolesAlong(bottomLeft, bottomRight, count);
    }
    return {};
}

std::vector<wxPoint> PunchHoles::GetHolesAlong(const wxPoint& first, const wxPoint& last,
                                               int count)
{
    // The two ends come first and any holes between them follow, so the result is not in order
    // along the edge.
    std::vector<wxPoint> holes = {first, last};
    if (count == 3) {
        holes.emplace_back((first.x + last.x) / 2, (first.y + last.y) / 2);
    } else if (count == 4) {
        // Whole-number division drops the remainder. From 8 to 50 a third is 14, which puts the
        // inner holes at 22 and 36.
        const wxPoint third((last.x - first.x) / 3, (last.y - first.y) / 3);
        holes.push_back(first + third);
        holes.push_back(first + third + third);
    }
    return holes;
}
