#pragma once

#include <cstdint>
#include <limits>

// Conversions to int that stay defined for any input. A bare int(x) of a
// double outside the int range (or NaN) is undefined behaviour; coordinates,
// sizes and offsets here come from files and user input, so every such
// conversion goes through these.
namespace Plox
{

// Truncates toward zero, held to the int range; NaN gives 0.
constexpr int TruncateToInt(double value)
{
    if (!(value == value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// A wide integer held to the int range.
constexpr int SaturateToInt(std::int64_t value)
{
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace Plox
