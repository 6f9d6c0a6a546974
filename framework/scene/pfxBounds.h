#pragma once

namespace PFX
{

// A box around points, empty until the first point is added.
struct pfxBounds
{
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    bool empty = true;

    void Clear() { empty = true; }
    void AddPoint(float x, float y);
    // x1 <= x < x2 and y1 <= y < y2.
    bool Contains(float x, float y) const;
    // The boxes overlap on both axes (sum of widths against the distance of the
    // doubled centres).
    bool Overlaps(const pfxBounds& other) const;
};

} // namespace PFX
