/*
 * Turns pixel sizes into row, column and spacing numbers for two-column layouts. PlanControlRows
 * walks the controls once, stacking narrow ones in the open row until a wide one starts a new row;
 * PlanBoxColumns puts boxes left and right in turn. Neither keeps state between calls, and empty
 * input gives an empty plan.
 */
#include "GroupLayoutPlan.h"

#include <algorithm>
#include <cstddef>

namespace {

// A wide control whose iconless neighbour may stand beside it.
bool SharesRowWithNext(const std::vector<ControlExtent>& controls, std::size_t index,
                       int iconWidthPx)
{
    const std::size_t next = index + 1;
    return next < controls.size() && !controls[next].hasIcon &&
           controls[index].widthPx < iconWidthPx + SharedRowAllowancePx;
}

} // namespace

ControlRowsPlan PlanControlRows(const std::vector<ControlExtent>& controls, int iconWidthPx)
{
    ControlRowsPlan plan;
    bool rowOpen = false;
    int heights[2] = {0, 0};
    int counts[2] = {0, 0};
    for (std::size_t i = 0; i < controls.size(); ++i) {
        bool wide = controls[i].widthPx > WideControlPx;
        int column = 0;
        if (!rowOpen || wide) {
            int columns = 2;
            // With an icon width of 30, a control 290 wide passes 290 < 302; clearing `wide` also
            // keeps the row open for its neighbour.
            if (wide && SharesRowWithNext(controls, i, iconWidthPx))
                wide = false;
            else if (wide)
                columns = 1;
            plan.rowColumns.push_back(columns);
            heights[0] = heights[1] = 0;
            counts[0] = counts[1] = 0;
            rowOpen = true;
        } else {
            // With three controls 30 high, the second goes right because that column is empty and
            // the third left, as 30 is less than 30 + 22. The left is then 70 high, so a fourth
            // goes right.
            const bool leftTaller = heights[0] >= heights[1] + ColumnImbalancePx;
            const bool rightEmpty = counts[1] == 0 && counts[0] != 0;
            column = leftTaller || rightEmpty ? 1 : 0;
        }
        const int border = counts[column] != 0 ? ControlGapPx : 0;
        plan.placements.push_back({static_cast<int>(plan.rowColumns.size()) - 1, column, border});
        heights[column] += controls[i].heightPx + border;
        ++counts[column];
        if (wide)
            rowOpen = false;
    }
    return plan;
}

std::vector<BoxPlacement> PlanBoxColumns(const std::vector<int>& boxHeightsPx)
{
    std::vector<BoxPlacement> plan;
    int heights[2] = {0, 0};
    int difference = 0; // left minus right, as of the last box placed on the right
    for (std::size_t i = 0; i < boxHeightsPx.size(); ++i) {
        const int column = static_cast<int>(i % 2);
        // Heights 100, 60, 50 and 40 leave 110 - 70 = 40 after the first pair, so the fourth box
        // gets a spacer of 10 + 40 and starts level with the third.
        const int extra = std::max(0, column == 0 ? -difference : difference);
        plan.push_back({column, BoxGapPx + extra});
        heights[column] += extra + boxHeightsPx[i] + BoxGapPx;
        if (column == 1)
            difference = heights[0] - heights[1];
    }
    return plan;
}
