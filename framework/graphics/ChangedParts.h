#pragma once
// A short list of the rectangles where a frame changed, as paints and presents pass it on.
#include "framework/graphics/TRect.h"

#include <cstddef>
#include <vector>

namespace Plox
{

// Past this many rectangles a list becomes the one rectangle round all it holds.
constexpr std::size_t kMaxChangedParts = 64;

// Adds `part` to the list: nothing when it is empty or lies inside a rectangle the list holds
// (a glow's rim asked again at every update before a paint).
inline void AddChangedPart(std::vector<TRect<int>>& parts, const TRect<int>& part)
{
    if (part.mWidth <= 0 || part.mHeight <= 0)
    {
        return;
    }
    for (const TRect<int>& held : parts)
    {
        if (part.Intersection(held) == part)
        {
            return;
        }
    }
    if (parts.size() >= kMaxChangedParts)
    {
        TRect<int> around = part;
        for (const TRect<int>& held : parts)
        {
            around = around.Union(held);
        }
        parts.assign(1, around);
        return;
    }
    parts.push_back(part);
}

// The pixels of `parts` as rectangles apart from each other (each pixel in one), for draws
// that blend and so must not be made twice over a pixel.
std::vector<TRect<int>> PartsApart(const std::vector<TRect<int>>& parts);

} // namespace Plox
