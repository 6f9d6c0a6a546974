#pragma once

#include <array>
#include <cstdint>

// The per-pixel operators of the rasterizer: the ARGB source-over blend, the
// mixes onto 32-bit RGB and 16-bit pixels, and the 16-bit packing. All work on
// unsigned 32-bit values with logical shifts; every truncation is intended.
// The graphics folder's blitters and textures take their 16-bit packing from
// here too.
namespace Plox
{

namespace Detail
{

// ceil(2^32 / d) for d from 1 to 256. For a numerator below 2^24,
// (n x ceil(2^32 / d)) >> 32 is exactly n / d truncated: the error of the
// reciprocal stays below 1 / d. It spares the blend three divisions per pixel.
constexpr std::array<std::uint64_t, 257> MakeReciprocals()
{
    std::array<std::uint64_t, 257> table{};
    for (std::uint64_t d = 1; d <= 256; ++d)
    {
        table[d] = ((std::uint64_t{1} << 32) + d - 1) / d;
    }
    return table;
}

inline constexpr std::array<std::uint64_t, 257> kReciprocals = MakeReciprocals();

// x / d truncated, for d from 1 to 256.
inline std::uint32_t DivideSmall(std::uint32_t x, std::uint32_t d)
{
    return x < (1u << 24) ? static_cast<std::uint32_t>((x * kReciprocals[d]) >> 32) : x / d;
}

} // namespace Detail

// Source-over onto an ARGB pixel with an alpha of its own. s is the source
// weight in 256ths (0-240), pr pg pb the source channels already weighted by s.
// A zero weight over a fully transparent pixel leaves transparent black (the
// limit of the formula) instead of dividing by zero, and a channel quotient of
// 256 is kept at 255 instead of wrapping to 0.
inline std::uint32_t BlendOverArgb(std::uint32_t d, std::uint32_t s, std::uint32_t pr, std::uint32_t pg,
                                   std::uint32_t pb)
{
    const std::uint32_t da = d >> 24;
    const std::uint32_t total = 256u - (((256u - da) * (256u - s)) >> 8);
    if (total == 0)
    {
        return 0;
    }
    const std::uint32_t keep = 256u - s;
    auto channel = [&](std::uint32_t dc, std::uint32_t p)
    {
        const std::uint32_t q = Detail::DivideSmall(((dc * da) >> 8) * keep + (p << 8), total);
        return q > 255u ? 255u : q;
    };
    const std::uint32_t r = channel((d >> 16) & 0xFFu, pr);
    const std::uint32_t g = channel((d >> 8) & 0xFFu, pg);
    const std::uint32_t b = channel(d & 0xFFu, pb);
    return ((total - 1) << 24) | (r << 16) | (g << 8) | b;
}

// The destination part of MixRgb32: each RGB byte y of d becomes (y x (255 - s)) >> 8.
inline std::uint32_t ScaleRgb32(std::uint32_t d, std::uint32_t s)
{
    const std::uint32_t k = 255u - s;
    return ((((d & 0x00FF00FFu) * k) >> 8) & 0x00FF00FFu) | ((((d & 0x0000FF00u) * k) >> 8) & 0x0000FF00u);
}

// Each RGB byte x of c becomes (x x s) >> 8.
inline std::uint32_t WeightRgb32(std::uint32_t c, std::uint32_t s)
{
    return ((((c & 0x00FF00FFu) * s) >> 8) & 0x00FF00FFu) | ((((c & 0x0000FF00u) * s) >> 8) & 0x0000FF00u);
}

// Mix of colour c into a 32-bit RGB pixel d with weight s. The weighting form
// weights c by s; the premultiplied form takes c as already weighted.
inline std::uint32_t MixRgb32(std::uint32_t c, std::uint32_t d, std::uint32_t s, bool premultiplied)
{
    const std::uint32_t colour = premultiplied ? (c & 0x00FFFFFFu) : WeightRgb32(c, s);
    return (ScaleRgb32(d, s) + colour) | 0xFF000000u;
}

inline std::uint16_t Pack565(std::uint32_t c)
{
    return static_cast<std::uint16_t>(((c >> 8) & 0xF800u) | ((c >> 5) & 0x07E0u) | ((c >> 3) & 0x001Fu));
}

inline std::uint16_t Pack555(std::uint32_t c)
{
    return static_cast<std::uint16_t>(((c >> 9) & 0x7C00u) | ((c >> 6) & 0x03E0u) | ((c >> 3) & 0x001Fu));
}

// Each field f of a 16-bit pixel becomes (f x k) >> 5, k in 32nds (0-31).
inline std::uint16_t ScaleDest565(std::uint32_t d, std::uint32_t k)
{
    const std::uint32_t rb = (((d & 0xF81Fu) * k) >> 5) & 0xF81Fu;
    const std::uint32_t g = (((d & 0x07E0u) * k) >> 5) & 0x07E0u;
    return static_cast<std::uint16_t>(rb | g);
}

inline std::uint16_t ScaleDest555(std::uint32_t d, std::uint32_t k)
{
    const std::uint32_t rb = (((d & 0x7C1Fu) * k) >> 5) & 0x7C1Fu;
    const std::uint32_t g = (((d & 0x03E0u) * k) >> 5) & 0x03E0u;
    return static_cast<std::uint16_t>(rb | g);
}

// The colour part of the 16-bit mix in the weighting form: each channel
// weighted at 8-bit precision, then cut to its field.
inline std::uint16_t WeightPack565(std::uint32_t c, std::uint32_t s)
{
    const std::uint32_t w = (((c & 0x00FF00FFu) * s) >> 8) & 0x00FF00FFu;
    const std::uint32_t g = (((c & 0xFF00u) * s) >> 13) & 0x07E0u;
    return static_cast<std::uint16_t>(((w >> 8) & 0xF800u) | g | ((w >> 3) & 0x001Fu));
}

inline std::uint16_t WeightPack555(std::uint32_t c, std::uint32_t s)
{
    const std::uint32_t w = (((c & 0x00FF00FFu) * s) >> 8) & 0x00FF00FFu;
    const std::uint32_t g = (((c & 0xFF00u) * s) >> 14) & 0x03E0u;
    return static_cast<std::uint16_t>(((w >> 9) & 0x7C00u) | g | ((w >> 3) & 0x001Fu));
}

// The 16-bit mix of c into d with weight s (0-240): the destination scaled by
// k = (255 - s) >> 3 plus the colour part.
inline std::uint16_t Mix565(std::uint32_t c, std::uint32_t d, std::uint32_t s, bool premultiplied)
{
    const std::uint32_t colour = premultiplied ? Pack565(c) : WeightPack565(c, s);
    return static_cast<std::uint16_t>(ScaleDest565(d, (255u - s) >> 3) + colour);
}

inline std::uint16_t Mix555(std::uint32_t c, std::uint32_t d, std::uint32_t s, bool premultiplied)
{
    const std::uint32_t colour = premultiplied ? Pack555(c) : WeightPack555(c, s);
    return static_cast<std::uint16_t>(ScaleDest555(d, (255u - s) >> 3) + colour);
}

} // namespace Plox
