#pragma once

#include "framework/raster/FixedMath.h"
#include "framework/raster/RasterTypes.h"

#include <algorithm>
#include <cstdint>

// Texel fetches at 16.16 texel coordinates. Coordinates are never clamped or
// wrapped: an index is row x width + column in 32-bit wrapping arithmetic, and
// an index not below the texel count reads as 0.
namespace Plox
{

inline std::uint32_t ReadTexel(const RasterTexture& texture, std::uint32_t index)
{
    return index < static_cast<std::uint32_t>(texture.texelCount) ? texture.texels[index] : 0u;
}

// The texel whose column is u >> 16 and row v >> 16 (logical shifts).
inline std::uint32_t FetchNearest(const RasterTexture& texture, std::uint32_t u, std::uint32_t v)
{
    return ReadTexel(texture, (v >> 16) * static_cast<std::uint32_t>(texture.width) + (u >> 16));
}

// How many pixels from one at 16.16 texel coordinates (u, v), stepping by
// (du, dv) per pixel, fetch the texels of one row left to right with no gap
// (the nearest texel of pixel k is that of pixel 0 plus k), at most `count`
// and at least 1. A move without rotation or scale steps by about one texel
// across and none down: the rasterizer's truncated steps (65535 for 65536)
// then break a row into a run or two, each a plain copy of texels.
inline std::int64_t ConsecutiveTexels(std::uint32_t u, std::uint32_t v, std::int32_t du, std::int32_t dv,
                                      std::int64_t count)
{
    std::int64_t run = std::min<std::int64_t>(count, 0x10000 - std::int64_t{u >> 16}); // no wrap at 2^32
    const std::int64_t uFraction = u & 0xFFFFu;
    const std::int64_t uDrift = std::int64_t{du} - 0x10000;
    if (uDrift > 0)
    {
        run = std::min(run, (0xFFFF - uFraction) / uDrift + 1);
    }
    else if (uDrift < 0)
    {
        run = std::min(run, uFraction / -uDrift + 1);
    }
    const std::int64_t vFraction = v & 0xFFFFu;
    if (dv > 0)
    {
        run = std::min(run, (0xFFFF - vFraction) / dv + 1);
    }
    else if (dv < 0)
    {
        run = std::min(run, vFraction / -std::int64_t{dv} + 1);
    }
    return std::max<std::int64_t>(run, 1);
}

// Result of the four-tap filter: the filtered colour, already weighted by the
// taps' alphas (red in bits 16-23, green 8-15, blue 0-7), and the filtered alpha.
struct BilinearSample
{
    std::uint32_t colour;
    std::uint32_t alpha;
};

// The four-tap filter. Texel centres lie at half-integer coordinates; the
// sub-texel fractions have their lowest bit forced to 1, so the weights never
// add up to a full 65536 and an opaque sample reaches an alpha of 254 at most.
inline BilinearSample FetchBilinear(const RasterTexture& texture, std::uint32_t u, std::uint32_t v)
{
    const std::uint32_t us = u - 0x8000u;
    const std::uint32_t vs = v - 0x8000u;
    const auto column = static_cast<std::int32_t>(us) >> 16;
    const auto row = static_cast<std::int32_t>(vs) >> 16;
    const auto width = static_cast<std::uint32_t>(texture.width);
    const std::uint32_t i = static_cast<std::uint32_t>(row) * width + static_cast<std::uint32_t>(column);
    const std::uint32_t t00 = ReadTexel(texture, i);
    const std::uint32_t t10 = ReadTexel(texture, i + 1u);
    const std::uint32_t t01 = ReadTexel(texture, i + width);
    const std::uint32_t t11 = ReadTexel(texture, i + width + 1u);

    const std::uint32_t fx = (us & 0xFFFEu) + 1u;
    const std::uint32_t fy = (vs & 0xFFFEu) + 1u;
    const std::uint32_t w00 = ((0x10000u - fx) * (0x10000u - fy)) >> 16;
    const std::uint32_t w10 = (fx * (0x10000u - fy)) >> 16;
    const std::uint32_t w01 = ((0x10000u - fx) * fy) >> 16;
    const std::uint32_t w11 = (fx * fy) >> 16;

    const std::uint32_t a00 = (w00 * (t00 >> 24)) >> 16;
    const std::uint32_t a10 = (w10 * (t10 >> 24)) >> 16;
    const std::uint32_t a01 = (w01 * (t01 >> 24)) >> 16;
    const std::uint32_t a11 = (w11 * (t11 >> 24)) >> 16;

    // Red and blue share one running sum, green has its own; no channel sum
    // reaches 65536, so the fields never touch.
    const std::uint32_t rb = (t00 & 0x00FF00FFu) * a00 + (t10 & 0x00FF00FFu) * a10 +
                             (t01 & 0x00FF00FFu) * a01 + (t11 & 0x00FF00FFu) * a11;
    const std::uint32_t g =
        (t00 & 0xFF00u) * a00 + (t10 & 0xFF00u) * a10 + (t01 & 0xFF00u) * a01 + (t11 & 0xFF00u) * a11;
    const std::uint32_t colour = ((rb & 0xFF00FF00u) | (g & 0x00FF0000u)) >> 8;
    return {colour, a00 + a10 + a01 + a11};
}

} // namespace Plox
