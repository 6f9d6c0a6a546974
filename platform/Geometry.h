#pragma once

#include <vector>

namespace Platform
{

// A point in pixels.
struct Point
{
    int x = 0;
    int y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

// An axis-aligned rectangle in pixels: left, top, width and height. A rectangle
// with a width or height of 0 or less is empty.
struct Rect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
    constexpr int Right() const { return x + width; }
    constexpr int Bottom() const { return y + height; }

    // The common part of two rectangles; empty (0 x 0 at the origin of this
    // one) when they do not overlap.
    constexpr Rect Intersect(const Rect& other) const
    {
        const int left = x > other.x ? x : other.x;
        const int top = y > other.y ? y : other.y;
        const int right = Right() < other.Right() ? Right() : other.Right();
        const int bottom = Bottom() < other.Bottom() ? Bottom() : other.Bottom();
        if (right <= left || bottom <= top)
        {
            return Rect{x, y, 0, 0};
        }
        return Rect{left, top, right - left, bottom - top};
    }

    // The smallest rectangle holding both; an empty one adds nothing.
    constexpr Rect Union(const Rect& other) const
    {
        if (other.IsEmpty())
        {
            return *this;
        }
        if (IsEmpty())
        {
            return other;
        }
        const int left = x < other.x ? x : other.x;
        const int top = y < other.y ? y : other.y;
        const int right = Right() > other.Right() ? Right() : other.Right();
        const int bottom = Bottom() > other.Bottom() ? Bottom() : other.Bottom();
        return Rect{left, top, right - left, bottom - top};
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

// The parts of `from` outside `cut`: up to four rectangles (the rows above and below the cut,
// then the columns left and right of it between those rows), written to `out`; returns how many.
int Outside(const Rect& from, const Rect& cut, Rect out[4]);

// Adds to `parts` what of `area` none of its rectangles holds yet, as rectangles apart from them
// and from each other: a list built so covers every pixel once.
void AddUncovered(std::vector<Rect>& parts, const Rect& area);

} // namespace Platform
