#pragma once

#include "platform/Geometry.h"

#include <optional>

namespace Platform
{

// Where a framed window of `outerWidth` x `outerHeight` goes in the usable
// desktop area `workArea` (the desktop without panels and task bars).
// With a preferred position, that position is kept at least 4 pixels inside the
// work area's left and top edges and then moved so that the window ends at least
// 4 pixels before its right and bottom edges. Without one, the window is centred
// horizontally and its top edge placed at 0.382 of the free height (cut to an int).
Point PlaceWindow(const Rect& workArea, int outerWidth, int outerHeight, std::optional<Point> preferred);

} // namespace Platform
