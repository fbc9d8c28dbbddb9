#include "ArrowShape.h"

#include <algorithm>

namespace {

constexpr int StemPx = 6;

// Where the tip's line stands and which way the following lines move.
struct ArrowStart
{
    int x, y;
    int dx, dy;
};

ArrowStart StartOf(int direction, const wxSize& size, int length)
{
    const int w = size.GetWidth();
    const int h = size.GetHeight();
    switch (direction) {
    case ArrowLeft:
        return {(w - length) / 2 - 1, h / 2 - 1, 1, 0};
    case ArrowRight:
        return {w - (w - length) / 2 - 1, h / 2 - 1, -1, 0};
    case ArrowDown:
        return {w / 2 - 1, h - (h - length) / 2 - 1, 0, -1};
    default:
        return {w / 2 - 1, (h - length) / 2 - 1, 0, 1};
    }
}

// The pixels from `from` up to, not including, `from` + `steps` * (dx, dy).
wxRect StraightRun(int x, int y, int dx, int dy, int steps)
{
    const int endX = x + steps * dx;
    const int endY = y + steps * dy;
    if (dy == 0)
        return wxRect(dx > 0 ? x : endX + 1, y, steps, 1);
    return wxRect(x, dy > 0 ? y : endY + 1, 1, steps);
}

} // namespace

std::vector<wxRect> ArrowShape(int direction, const wxSize& size, int length, const wxPoint& offset,
                               bool stem)
{
    std::vector<wxRect> lines;
    if (direction == ArrowNone)
        return lines;
    ArrowStart at = StartOf(direction, size, length);
    at.x = std::max(at.x, 0);
    at.y = std::max(at.y, 0);
    const bool horizontal = direction == ArrowLeft || direction == ArrowRight;
    for (int i = 1; i <= length; ++i) {
        // The line from (x, y + i) to (x, y - i), or from (x + i, y) to (x - i, y).
        if (horizontal)
            lines.emplace_back(at.x + offset.x, at.y - i + 1 + offset.y, 1, 2 * i);
        else
            lines.emplace_back(at.x - i + 1 + offset.x, at.y + offset.y, 2 * i, 1);
        at.x += at.dx;
        at.y += at.dy;
    }
    if (stem)
        lines.push_back(StraightRun(at.x + offset.x, at.y + offset.y, at.dx, at.dy, StemPx));
    return lines;
}
