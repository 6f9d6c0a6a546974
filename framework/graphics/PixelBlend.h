#pragma once

#include "framework/base/SaturatingCast.h"
#include "framework/graphics/Color.h"

#include <algorithm>
#include <cstdint>

// Per-pixel arithmetic shared by the software drawing routines of memory
// images. Pixels are 0xAARRGGBB.
namespace Plox::PixelBlend
{

// The saturating add table: entry i = min(i, 255) for i from 0 to 511, so
// that table[d + s] adds two channels without comparing.
const std::uint8_t* SaturationTable();

constexpr std::uint32_t Red(std::uint32_t p)
{
    return (p >> 16) & 0xFF;
}
constexpr std::uint32_t Green(std::uint32_t p)
{
    return (p >> 8) & 0xFF;
}
constexpr std::uint32_t Blue(std::uint32_t p)
{
    return p & 0xFF;
}
constexpr std::uint32_t Alpha(std::uint32_t p)
{
    return p >> 24;
}
constexpr std::uint32_t Pack(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// The result alpha and the source weight of a source-over draw with the
// effective alpha t (1 to 255) over a destination of alpha da.
struct OverWeights
{
    std::uint32_t alpha;
    std::uint32_t weight;
};
inline OverWeights Weights(std::uint32_t da, std::uint32_t t)
{
    const std::uint32_t a = da + ((255 - da) * t) / 255;
    return {a, (t * 255) / a};
}

// Source-over of (sR, sG, sB) with effective alpha t onto d, with the fills'
// and lines' rounding (blue like red and green).
inline std::uint32_t OverFill(std::uint32_t d, std::uint32_t sR, std::uint32_t sG, std::uint32_t sB,
                              std::uint32_t t)
{
    const OverWeights o = Weights(Alpha(d), t);
    const std::uint32_t inv = 256 - o.weight;
    return Pack(o.alpha, (sR * o.weight + Red(d) * inv) >> 8, (sG * o.weight + Green(d) * inv) >> 8,
                (sB * o.weight + Blue(d) * inv) >> 8);
}

// The same with the blits' rounding: blue is shifted in two halves.
inline std::uint32_t OverBlit(std::uint32_t d, std::uint32_t s, std::uint32_t t)
{
    const OverWeights o = Weights(Alpha(d), t);
    const std::uint32_t inv = 256 - o.weight;
    return Pack(o.alpha, (Red(s) * o.weight + Red(d) * inv) >> 8, (Green(s) * o.weight + Green(d) * inv) >> 8,
                ((Blue(s) * o.weight) >> 8) + ((Blue(d) * inv) >> 8));
}

// A colour's channels held to 0..255, for the paths that index the saturation
// table with them (a colour is not range-checked anywhere else).
struct ClampedColor
{
    std::uint32_t r;
    std::uint32_t g;
    std::uint32_t b;
    std::uint32_t a;
};
inline ClampedColor Clamp(const Color& c)
{
    auto hold = [](int v) { return std::uint32_t(std::clamp(v, 0, 255)); };
    return {hold(c.mRed), hold(c.mGreen), hold(c.mBlue), hold(c.mAlpha)};
}

inline bool IsOpaqueWhite(const Color& c)
{
    return c == Color::White;
}

} // namespace Plox::PixelBlend
