#pragma once

#include <cstdint>

namespace PFX
{

// A colour of the particle engine: float channels, 0 to 1 in use, never clamped.
struct pfxColor
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    bool operator==(const pfxColor&) const = default;

    // Each channel times 255, truncated toward zero, summed as a << 24 + r << 16
    // + g << 8 + b: out-of-range channels spill into their neighbours (the sum
    // wraps in 32 bits; channels beyond the int range are held to it).
    std::uint32_t ToARGB() const;

    template <class Archive> void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar& r;
        ar& g;
        ar& b;
        ar& a;
    }
};

} // namespace PFX
