#pragma once

#include <vector>

// Where the two-column layouts of the feature-group controls put things, computed from sizes
// alone so that the rules hold without a display. Widths and heights are in pixels.

// A control's size and whether it shows an option icon, as the layout reads them.
struct ControlExtent
{
    int widthPx = 0;
    int heightPx = 0;
    bool hasIcon = false;
};

// One control's place: its row (from 0), its column in that row, and its top border.
struct ControlPlacement
{
    int row = 0;
    int column = 0;
    int topBorderPx = 0;
};

// The rows of a run of controls: each row's column count, then every control's place in order.
// A 10-pixel gap separates consecutive rows.
struct ControlRowsPlan
{
    std::vector<int> rowColumns;
    std::vector<ControlPlacement> placements;
};

// Controls wider than this get a row of their own.
constexpr int WideControlPx = 271;
// A wide control narrower than the icon width plus this may share its row (see below).
constexpr int SharedRowAllowancePx = 272;
// Column 1 takes the next control once column 0 is this much taller.
constexpr int ColumnImbalancePx = 22;
constexpr int ControlGapPx = 10;
constexpr int RowGapPx = 10;

// Two narrow controls share a row of two columns, the next control going to the shorter column;
// a wide control stands alone unless it is narrower than the icon width + 272 and the control
// after it has no icon, in which case it opens a row of two columns.
ControlRowsPlan PlanControlRows(const std::vector<ControlExtent>& controls, int iconWidthPx);

// A box group's column (0 left, 1 right) and the height of the spacer above it.
struct BoxPlacement
{
    int column = 0;
    int spacerPx = 0;
};

constexpr int BoxGapPx = 10;

// Boxes stand alternately left and right; each pair starts at the same height, the shorter
// column's box getting the difference as extra space above it.
std::vector<BoxPlacement> PlanBoxColumns(const std::vector<int>& boxHeightsPx);
