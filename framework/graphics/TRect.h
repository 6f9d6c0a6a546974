#pragma once

#include "platform/Geometry.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

namespace Plox
{

// A rectangle in edge form: left, top, right and bottom (exclusive) edges.
struct EdgeRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr bool operator==(const EdgeRect&) const = default;
};

// A rectangle of x, y, width and height of type T (width and height are sizes, not
// edges). Used with float, int and double. Archived as x, y, width, height.
template <typename T> struct TRect
{
    T mX = T();
    T mY = T();
    T mWidth = T();
    T mHeight = T();

    constexpr TRect() = default;
    constexpr TRect(T x, T y, T width, T height) : mX(x), mY(y), mWidth(width), mHeight(height) {}

    // The overlap of the two rectangles: the larger origins, the extents running to the
    // smaller right and bottom edges, all in T's own precision. A negative width or height
    // gives (0, 0, 0, 0); a width or height of exactly 0 is kept (touching rectangles).
    constexpr TRect Intersection(const TRect& other) const
    {
        // Integer edges are summed in 64 bits so large rectangles cannot overflow.
        using Edge = std::conditional_t<std::is_integral_v<T>, std::int64_t, T>;
        const Edge x = std::max<Edge>(mX, other.mX);
        const Edge y = std::max<Edge>(mY, other.mY);
        const Edge right = std::min<Edge>(Edge(mX) + Edge(mWidth), Edge(other.mX) + Edge(other.mWidth));
        const Edge bottom = std::min<Edge>(Edge(mY) + Edge(mHeight), Edge(other.mY) + Edge(other.mHeight));
        const Edge width = right - x;
        const Edge height = bottom - y;
        if (width < Edge(0) || height < Edge(0))
        {
            return TRect();
        }
        return TRect(T(x), T(y), T(width), T(height));
    }

    // The smallest rectangle holding both; an empty one (a width or height of 0 or less)
    // adds nothing. The platform's rectangle holds the one rule every layer uses.
    constexpr TRect Union(const TRect& other) const requires std::is_same_v<T, int>
    {
        const Platform::Rect both = Platform::Rect{mX, mY, mWidth, mHeight}.Union(
            Platform::Rect{other.mX, other.mY, other.mWidth, other.mHeight});
        return TRect(both.x, both.y, both.width, both.height);
    }

    // Left = x, top = y, right = x + width, bottom = y + height.
    constexpr EdgeRect ToRECT() const requires std::is_integral_v<T>
    {
        const std::int64_t right = std::int64_t(mX) + std::int64_t(mWidth);
        const std::int64_t bottom = std::int64_t(mY) + std::int64_t(mHeight);
        return EdgeRect{int(mX), int(mY), int(right), int(bottom)};
    }

    constexpr bool operator==(const TRect&) const = default;

    template <class Archive> void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar& mX;
        ar& mY;
        ar& mWidth;
        ar& mHeight;
    }
};

} // namespace Plox
