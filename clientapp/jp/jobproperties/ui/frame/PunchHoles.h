#pragma once

#include <wx/gdicmn.h>

#include <vector>

// Where a job page picture shows punched holes, by the icon id of the punch option: holes
// along one edge of a side, 8 pixels in from its corners; the back side mirrors left and right.
// Pure arithmetic in pixels; any thread.
namespace PunchHoles {

constexpr int InsetPx = 8;

// The hole centres of the icon id with `holeCount` holes (some ids always have three); none for
// an id without holes.
std::vector<wxPoint> GetHoleCentres(int iconId, int holeCount, bool back, const wxSize& side);
// `count` holes from `first` to `last`: both ends, with 3 the middle as well, with 4 two more at
// a third and two thirds of the way. Any other count gives the two ends.
std::vector<wxPoint> GetHolesAlong(const wxPoint& first, const wxPoint& last, int count);

} // namespace PunchHoles
