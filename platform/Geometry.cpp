/*
 * Cuts rectangles into pieces that do not overlap. AddUncovered cuts a new area around each
 * rectangle already in the list, using Outside, and appends only what remains.
 */
#include "platform/Geometry.h"

namespace Platform
{

int Outside(const Rect& from, const Rect& cut, Rect out[4])
{
    const Rect inside = from.Intersect(cut);
    if (inside.IsEmpty())
    {
        out[0] = from;
        return from.IsEmpty() ? 0 : 1;
    }
    int n = 0;
    const auto add = [&](int x, int y, int width, int height)
    {
        if (width > 0 && height > 0)
        {
            out[n++] = Rect{x, y, width, height};
        }
    };
    // With from 10 x 10 at (0, 0) and cut 4 x 5 at (2, 3), the pieces are 10 x 3, 10 x 2, 2 x 5
    // and 4 x 5: 80 pixels, the 100 less the 20 cut.
    add(from.x, from.y, from.width, inside.y - from.y);
    add(from.x, inside.Bottom(), from.width, from.Bottom() - inside.Bottom());
    add(from.x, inside.y, inside.x - from.x, inside.height);
    add(inside.Right(), inside.y, from.Right() - inside.Right(), inside.height);
    return n;
}

namespace
{

// Adds what of `area` none of parts[first, count) holds, as rectangles apart from those.
void AddOutside(std::vector<Rect>& parts, const Rect& area, std::size_t first, std::size_t count)
{
    for (std::size_t i = first; i < count; ++i)
    {
        if (!area.Intersect(parts[i]).IsEmpty())
        {
            Rect pieces[4];
            const int n = Outside(area, parts[i], pieces);
            for (int k = 0; k < n; ++k)
            {
                // Pieces already lie apart from parts up to i, so checking resumes at i + 1.
                AddOutside(parts, pieces[k], i + 1, count);
            }
            return;
        }
    }
    parts.push_back(area);
}

} // namespace

void AddUncovered(std::vector<Rect>& parts, const Rect& area)
{
    if (!area.IsEmpty())
    {
        AddOutside(parts, area, 0, parts.size());
    }
}

} // namespace Platform
