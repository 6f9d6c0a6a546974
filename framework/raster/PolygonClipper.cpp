/*
 * Cuts a triangle to a box by running its vertex list past the four sides in turn; each pass keeps
 * the vertices not beyond its side and adds one where an edge crosses it. The lists hold pointers
 * only: kept vertices stay the caller's own, and new ones come from the pool, which each clip
 * starts afresh. The passes alternate between a local list and the caller's output, and stop once
 * fewer than three vertices remain.
 */
#include "framework/raster/PolygonClipper.h"

#include "framework/base/SaturatingCast.h"
#include "framework/raster/FixedMath.h"

#include <cstdint>

namespace Plox
{
namespace
{

enum class Side
{
    Left,
    Right,
    Top,
    Bottom
};

float Coordinate(const RasterVertex& vertex, Side side)
{
    return side == Side::Left || side == Side::Right ? vertex.x : vertex.y;
}

// Strictly beyond the side; a vertex on it, or with a NaN coordinate, is inside.
bool Outside(const RasterVertex& vertex, Side side, float bound)
{
    switch (side)
    {
    case Side::Left:
        return vertex.x < bound;
    case Side::Right:
        return vertex.x > bound;
    case Side::Top:
        return vertex.y < bound;
    default:
        return vertex.y > bound;
    }
}

float Lerp(float from, float to, float t)
{
    return static_cast<float>(static_cast<double>(from) +
                              static_cast<double>(t) * (static_cast<double>(to) - static_cast<double>(from)));
}

// Interpolates the one byte at shift and puts it back there; the mask keeps the result from
// spilling into a neighbouring channel. From 0 to 200 at t = 0.25 gives 50.
std::uint32_t LerpChannel(std::uint32_t from, std::uint32_t to, int shift, float t)
{
    const auto a = static_cast<double>((from >> shift) & 0xFFu);
    const auto b = static_cast<double>((to >> shift) & 0xFFu);
    const std::int32_t value = TruncateToInt(a + static_cast<double>(t) * (b - a));
    return (static_cast<std::uint32_t>(value) & 0xFFu) << shift;
}

// The point where the edge from outside vertex o to inside vertex k crosses the side.
const RasterVertex* Cross(const RasterVertex& o, const RasterVertex& k, Side side, float bound,
                          ClipVertexPool& pool)
{
    if (pool.used >= ClipVertexPool::kCapacity)
    {
        return nullptr;
    }
    RasterVertex& p = pool.records[pool.used++];
    // o is strictly beyond the bound and k is not, so for finite coordinates the divisor is not
    // zero. With bound 0, o at -10 and k at 30, t is 10 / 40 = 0.25.
    const double oc = Coordinate(o, side);
    const auto t = static_cast<float>((static_cast<double>(bound) - oc) / (Coordinate(k, side) - oc));
    p.x = Lerp(o.x, k.x, t);
    p.y = Lerp(o.y, k.y, t);
    p.u = Lerp(o.u, k.u, t);
    p.v = Lerp(o.v, k.v, t);
    p.colour = LerpChannel(o.colour, k.colour, 24, t) | LerpChannel(o.colour, k.colour, 16, t) |
               LerpChannel(o.colour, k.colour, 8, t) | LerpChannel(o.colour, k.colour, 0, t);
    return &p;
}

// One Sutherland-Hodgman pass; returns the number of vertices written.
int ClipPass(const RasterVertex* const* input, int count, const RasterVertex** output, Side side, float bound,
             ClipVertexPool& pool)
{
    int written = 0;
    auto emit = [&](const RasterVertex* vertex)
    {
        // A null from a full pool is dropped here, and the last slot is held back for the closing
        // null.
        if (vertex != nullptr && written < kClipListCapacity - 1)
        {
            output[written++] = vertex;
        }
    };
    for (int i = 0; i < count; ++i)
    {
        const RasterVertex* s = input[i];
        // The last vertex pairs with the first, which closes the polygon.
        const RasterVertex* n = input[i + 1 < count ? i + 1 : 0];
        const bool sOut = Outside(*s, side, bound);
        const bool nOut = Outside(*n, side, bound);
        // An edge emits its start when that is inside, then any crossing; its end is left to the
        // next edge, so no vertex is written twice.
        if (!sOut)
        {
            emit(s);
            if (nOut)
            {
                // The ends are swapped because n is the outside one here, and Cross measures from
                // the outside vertex.
                emit(Cross(*n, *s, side, bound, pool));
            }
        }
        else if (!nOut)
        {
            emit(Cross(*s, *n, side, bound, pool));
        }
    }
    output[written] = nullptr;
    return written;
}

} // namespace

int ClipPolygonToRect(const RasterVertex* const triangle[3], const RasterVertex* output[kClipListCapacity],
                      float left, float right, float top, float bottom, ClipVertexPool& pool)
{
    pool.used = 0;
    // A triangle inside every side comes out as it went in (each pass would emit it unchanged).
    const auto inside = [&](const RasterVertex& vertex)
    {
        return !Outside(vertex, Side::Left, left) && !Outside(vertex, Side::Right, right) &&
               !Outside(vertex, Side::Top, top) && !Outside(vertex, Side::Bottom, bottom);
    };
    if (inside(*triangle[0]) && inside(*triangle[1]) && inside(*triangle[2]))
    {
        output[0] = triangle[0];
        output[1] = triangle[1];
        output[2] = triangle[2];
        output[3] = nullptr;
        return 3;
    }
    // A pass may emit two vertices for one it reads, so it cannot write over its own input; with
    // two lists taking turns, the fourth pass ends in output.
    const RasterVertex* work[kClipListCapacity];
    const RasterVertex* const first[4] = {triangle[0], triangle[1], triangle[2], nullptr};
    int count = ClipPass(first, 3, work, Side::Left, left, pool);
    if (count < 3)
    {
        output[0] = nullptr;
        return 0;
    }
    count = ClipPass(work, count, output, Side::Right, right, pool);
    if (count < 3)
    {
        output[0] = nullptr;
        return 0;
    }
    count = ClipPass(output, count, work, Side::Top, top, pool);
    if (count < 3)
    {
        output[0] = nullptr;
        return 0;
    }
    count = ClipPass(work, count, output, Side::Bottom, bottom, pool);
    return count >= 3 ? count : 0;
}

} // namespace Plox
