#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Plox
{

// Font sizes, offsets and widths come from descriptor files, so their sums and products
// are taken in wider types and brought back to int by these instead of overflowing.

// Truncates toward zero, held to the int range; NaN gives 0.
inline int TruncateToInt(double value)
{
    if (std::isnan(value))
    {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
    {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
    {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

// Held to the int range.
inline int SaturateToInt(std::int64_t value)
{
    if (value > std::numeric_limits<int>::max())
    {
        return std::numeric_limits<int>::max();
    }
    if (value < std::numeric_limits<int>::min())
    {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

} // namespace Plox
