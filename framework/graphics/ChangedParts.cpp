/*
 * Makes overlapping rectangles disjoint by feeding them one by one to Platform::AddUncovered,
 * which builds up the list, then converts that list back to TRect in the same order.
 */
#include "framework/graphics/ChangedParts.h"

#include "platform/Geometry.h"

namespace Plox
{

std::vector<TRect<int>> PartsApart(const std::vector<TRect<int>>& parts)
{
    std::vector<Platform::Rect> apart;
    for (const TRect<int>& part : parts)
    {
        Platform::AddUncovered(apart, Platform::Rect{part.mX, part.mY, part.mWidth, part.mHeight});
    }
    std::vector<TRect<int>> out;
    out.reserve(apart.size());
    for (const Platform::Rect& rect : apart)
    {
        out.emplace_back(rect.x, rect.y, rect.width, rect.height);
    }
    return out;
}

} // namespace Plox
