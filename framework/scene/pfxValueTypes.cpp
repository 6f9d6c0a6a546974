/*
 * Implements the small maths behind the particle engine's colour, vector and rectangle values:
 * packing, turning, normalising, growing and overlap tests, each working only on its own object
 * and arguments.
 */
#include "framework/base/SaturatingCast.h"
#include "framework/scene/PfxRandom.h"
#include "framework/scene/pfxBounds.h"
#include "framework/scene/pfxColor.h"
#include "framework/scene/pfxVector.h"

#include <cmath>

namespace PFX
{

std::uint32_t pfxColor::ToARGB() const
{
    const auto channel = [](float value)
    { return static_cast<std::uint32_t>(Plox::TruncateToInt(static_cast<double>(value * 255.0f))); };
    // The channels are added without masking, so each component must lie in 0 to 1: 0.5 gives 127,
    // but a red of 2.0 would give 510 and carry into alpha.
    return (channel(a) << 24) + (channel(r) << 16) + (channel(g) << 8) + channel(b);
}

void pfxVector::Normalize()
{
    const float n = InverseSqrt(x * x + y * y);
    x *= n;
    y *= n;
}

void pfxVector::Rotate(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float nx = x * c - y * s;
    const float ny = x * s + y * c;
    x = nx;
    y = ny;
}

float pfxVector::Angle() const
{
    return std::atan2(y, x);
}

float pfxVector::Angle(const pfxVector& other) const
{
    pfxVector a = *this;
    pfxVector b = other;
    a.Normalize();
    b.Normalize();
    return std::acos(a.x * b.x + a.y * b.y);
}

void pfxBounds::AddPoint(float x, float y)
{
    if (empty)
    {
        x1 = x2 = x;
        y1 = y2 = y;
        empty = false;
        return;
    }
    if (x < x1)
        x1 = x;
    if (x > x2)
        x2 = x;
    if (y < y1)
        y1 = y;
    if (y > y2)
        y2 = y;
}

bool pfxBounds::Contains(float x, float y) const
{
    return x1 <= x && x < x2 && y1 <= y && y < y2;
}

bool pfxBounds::Overlaps(const pfxBounds& other) const
{
    // Compares the summed sizes with twice the distance between the centres, so touching is no
    // overlap: 0 to 10 against 10 to 20 gives 20 > 20, false.
    return (x2 - x1) + (other.x2 - other.x1) > std::fabs(x2 + x1 - other.x1 - other.x2) &&
           (y2 - y1) + (other.y2 - other.y1) > std::fabs(y2 + y1 - other.y1 - other.y2);
}

} // namespace PFX
