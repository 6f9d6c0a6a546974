/*
 * Computes a framed window's top-left corner from plain numbers, calling no window system.
 */
#include "platform/WindowPlacement.h"

namespace Platform
{

namespace
{
constexpr int kEdgeMargin = 4;
constexpr double kTopFraction = 0.382;
} // namespace

Point PlaceWindow(const Rect& workArea, int outerWidth, int outerHeight, std::optional<Point> preferred)
{
    if (!preferred)
    {
        const int x = workArea.x + (workArea.width - outerWidth) / 2;
        // A free height of 500 gives 191; an oversized window gets a negative offset, unclamped
        // here.
        const int y = workArea.y + static_cast<int>((workArea.height - outerHeight) * kTopFraction);
        return Point{x, y};
    }
    Point p = *preferred;
    if (p.x < workArea.x + kEdgeMargin)
    {
        p.x = workArea.x + kEdgeMargin;
    }
    if (p.y < workArea.y + kEdgeMargin)
    {
        p.y = workArea.y + kEdgeMargin;
    }
    // Tested after the left edge, so this side wins when both cannot hold: 1000 wide in 0 to 800
    // ends at x -204.
    if (p.x + outerWidth > workArea.Right() - kEdgeMargin)
    {
        p.x = workArea.Right() - kEdgeMargin - outerWidth;
    }
    if (p.y + outerHeight > workArea.Bottom() - kEdgeMargin)
    {
        p.y = workArea.Bottom() - kEdgeMargin - outerHeight;
    }
    return p;
}

} // namespace Platform
