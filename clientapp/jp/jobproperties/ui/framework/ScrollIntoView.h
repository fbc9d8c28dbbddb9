#pragma once

#include <wx/gdicmn.h>

#include <optional>

// Where a container scrolled in units of 10 pixels must scroll so that a child shows: the new
// positions in pixels along each axis, none where the child already shows along that axis.
// Rectangles are in one coordinate system (the screen's); the positions are the container's
// present ones in pixels. A child below or right of the visible area is brought in by the
// least whole number of units, but never past its top or left edge.
struct ScrollPositions
{
    std::optional<int> horizontal;
    std::optional<int> vertical;
};

ScrollPositions PositionsToShow(const wxRect& child, const wxRect& visible, int horizontalPx,
                                int verticalPx);
