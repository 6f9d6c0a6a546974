#pragma once

#include "framework/raster/BlendQuad.h"
#include "framework/raster/DrawnTexels.h"
#include "framework/raster/OpaqueRows.h"
#include "framework/raster/PixelOps.h"
#include "framework/raster/RasterSimd.h"
#include "framework/raster/RasterTypes.h"
#include "framework/raster/TexelFetch.h"
#include "framework/raster/TriangleWalk.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

// The pixel operations of the scan converters. A converter is the shared walk
// parameterised by one operation: what it fetches, how it modulates, and how it
// stores into its destination layout.
namespace Plox
{

// The colour word of the whole parts of three 16.16 channels (each below 256.0).
inline std::uint32_t WholeColour(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return (r & 0xFF0000u) | ((g >> 8) & 0xFF00u) | (b >> 16);
}

// How a destination layout stores a colour word (red 16-23, green 8-15, blue 0-7).
struct DestArgb32
{
    using Pixel = std::uint32_t;
    static Pixel Opaque(std::uint32_t c) { return c | 0xFF000000u; }
    static Pixel Mix(Pixel d, std::uint32_t c, std::uint32_t s, bool premultiplied)
    {
        if (premultiplied)
        {
            return BlendOverArgb(d, s, (c >> 16) & 0xFFu, (c >> 8) & 0xFFu, c & 0xFFu);
        }
        return BlendOverArgb(d, s, (((c >> 16) & 0xFFu) * s) >> 8, (((c >> 8) & 0xFFu) * s) >> 8,
                             ((c & 0xFFu) * s) >> 8);
    }
    // The untextured fill blends with the fraction of red and green kept.
    static Pixel Fill(Pixel d, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t s)
    {
        return BlendOverArgb(d, s, (r * s) >> 24, ((g >> 8) * s) >> 16, ((b >> 16) * s) >> 8);
    }
};

struct DestRgb32
{
    using Pixel = std::uint32_t;
    static Pixel Opaque(std::uint32_t c) { return c | 0xFF000000u; }
    static Pixel Mix(Pixel d, std::uint32_t c, std::uint32_t s, bool premultiplied)
    {
        return MixRgb32(c, d, s, premultiplied);
    }
    static Pixel Fill(Pixel d, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t s)
    {
        return MixRgb32(WholeColour(r, g, b), d, s, false);
    }
};

struct Dest565
{
    using Pixel = std::uint16_t;
    static Pixel Opaque(std::uint32_t c) { return Pack565(c); }
    static Pixel Mix(Pixel d, std::uint32_t c, std::uint32_t s, bool premultiplied)
    {
        return Mix565(c, d, s, premultiplied);
    }
    static Pixel Fill(Pixel d, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t s)
    {
        return Mix565(WholeColour(r, g, b), d, s, false);
    }
};

struct Dest555
{
    using Pixel = std::uint16_t;
    static Pixel Opaque(std::uint32_t c) { return Pack555(c); }
    static Pixel Mix(Pixel d, std::uint32_t c, std::uint32_t s, bool premultiplied)
    {
        return Mix555(c, d, s, premultiplied);
    }
    static Pixel Fill(Pixel d, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t s)
    {
        return Mix555(WholeColour(r, g, b), d, s, false);
    }
};

// Interpolated colour channels are kept within 0 .. 255 + 255/256 before use:
// the truncated steps of the walk can carry them a little past either end.
inline std::uint32_t ClampChannel(std::uint32_t value)
{
    const auto signedValue = static_cast<std::int32_t>(value);
    return signedValue < 0 ? 0u : (value > 0xFFFFFFu ? 0xFFFFFFu : value);
}

inline std::uint32_t ClampTintChannel(std::int32_t value)
{
    return static_cast<std::uint32_t>(std::clamp(value, 0, 255));
}

enum class Modulation
{
    None,
    Tint,
    Vertex,
    VertexTint
};

// The tint as unsigned factors 0-255, and the per-triangle scaling of the
// vertex colours by it.
struct TintFactors
{
    std::uint32_t a, r, g, b;

    explicit TintFactors(const RasterTint& tint)
        : a(ClampTintChannel(tint.a)), r(ClampTintChannel(tint.r)), g(ClampTintChannel(tint.g)),
          b(ClampTintChannel(tint.b))
    {
    }

    void Scale(FixedVertex& vertex) const
    {
        vertex.a = static_cast<std::int32_t>((static_cast<std::uint32_t>(vertex.a) * a) >> 8);
        vertex.r = static_cast<std::int32_t>((static_cast<std::uint32_t>(vertex.r) * r) >> 8);
        vertex.g = static_cast<std::int32_t>((static_cast<std::uint32_t>(vertex.g) * g) >> 8);
        vertex.b = static_cast<std::int32_t>((static_cast<std::uint32_t>(vertex.b) * b) >> 8);
    }
};

// A textured pixel: fetch (nearest or bilinear), modulation, and the store.
// Unblended operations write every pixel; blended ones leave a pixel whose
// fetched alpha is 8 or less. A weight of 240 or more stores the colour opaque,
// below that it is mixed, in the premultiplied form after a bilinear fetch.
template <class Dest, bool kBilinear, Modulation kModulation, bool kBlended> struct TexturedPixel
{
    using Pixel = typename Dest::Pixel;
    static constexpr bool kTexture = true;
    static constexpr bool kColour =
        kModulation == Modulation::Vertex || kModulation == Modulation::VertexTint;

    RasterTexture texture;
    TintFactors tint;

    TexturedPixel(const RasterTexture& textureIn, const RasterTint& tintIn) : texture(textureIn), tint(tintIn)
    {
    }

    void ScaleVertex(FixedVertex& vertex) const
    {
        if constexpr (kModulation == Modulation::VertexTint)
        {
            tint.Scale(vertex);
        }
        (void)vertex;
    }

    // The blended 32-bit store (ARGB or RGB) without modulation or with a
    // tint, the common case of drawing a picture with an alpha channel, goes
    // eight pixels at a time with AVX2 (fetched, tinted and blended together,
    // the last few as one partial block); without AVX2 four at a time with
    // SSE2 (the texels fetched and tinted one by one, then blended together),
    // then one by one.
    static constexpr bool kRgbSpan = std::is_same_v<Dest, DestRgb32>;
    static constexpr bool kQuadSpan = kHaveBlendQuad && (std::is_same_v<Dest, DestArgb32> || kRgbSpan) &&
                                      kBlended &&
                                      (kModulation == Modulation::None || kModulation == Modulation::Tint);

    // The blended 16-bit store without modulation or with a tint goes eight pixels at a time with
    // AVX2 (as the 32-bit one, mixing into the 16-bit fields); without AVX2 one by one.
    static constexpr bool kSixteenSpan = (std::is_same_v<Dest, Dest565> || std::is_same_v<Dest, Dest555>) &&
                                         kBlended &&
                                         (kModulation == Modulation::None || kModulation == Modulation::Tint);

    void Span(Pixel* pixel, Pixel* stop, std::uint32_t* attr,
              const std::int32_t* step) const requires kSixteenSpan
    {
        AroundClearStretch(pixel, stop, attr, step,
                           [this](Pixel* from, Pixel* to, std::uint32_t* at, const std::int32_t* steps)
                           { SixteenSpan(from, to, at, steps); });
    }

    void SixteenSpan(Pixel* pixel, Pixel* stop, std::uint32_t* attr,
                     const std::int32_t* step) const requires kSixteenSpan
    {
        const auto du = static_cast<std::uint32_t>(step[kAttrU]);
        const auto dv = static_cast<std::uint32_t>(step[kAttrV]);
        if (ActiveRasterSimd() == RasterSimd::kAvx2)
        {
            const SpanTint spanTint{tint.a, tint.r, tint.g, tint.b};
            pixel = Blended16SpanAvx2(pixel, stop, attr[kAttrU], attr[kAttrV], du, dv, texture, kBilinear,
                                      kModulation == Modulation::Tint ? &spanTint : nullptr,
                                      std::is_same_v<Dest, Dest565>);
        }
        for (; pixel != stop; ++pixel, attr[kAttrU] += du, attr[kAttrV] += dv)
        {
            (*this)(pixel, attr);
        }
    }

    // The unblended store without modulation or with a tint, nearest fetches:
    // where a span reads consecutive texels of one row (a picture moved without
    // rotation or scale), those are read as a row, a blit; the rest goes pixel
    // by pixel.
    static constexpr bool kRunSpan =
        !kBilinear && !kBlended && (kModulation == Modulation::None || kModulation == Modulation::Tint);

    void Span(Pixel* pixel, Pixel* stop, std::uint32_t* attr,
              const std::int32_t* step) const requires kRunSpan
    {
        const std::int64_t count = stop - pixel;
        // Row copies only where the steps stay within a texel or two of a
        // whole one across the span: anything rotated or scaled is not
        // worth splitting.
        const std::int64_t uDrift = std::int64_t{step[kAttrU]} - 0x10000;
        const std::int64_t vDrift = step[kAttrV];
        const RasterSimd simd = ActiveRasterSimd();
        if (simd == RasterSimd::kScalar || std::abs(uDrift) * count > 0x20000 || std::abs(vDrift) * count > 0x20000)
        {
            if constexpr (sizeof(Pixel) == 4 && kModulation == Modulation::None)
            {
                // A turned or scaled opaque picture: eight texels gathered and stored at a time.
                if (simd == RasterSimd::kAvx2)
                {
                    pixel = OpaqueSpanAvx2(pixel, stop, attr[kAttrU], attr[kAttrV],
                                           static_cast<std::uint32_t>(step[kAttrU]),
                                           static_cast<std::uint32_t>(step[kAttrV]), texture);
                }
            }
            OnePixelAtATime(pixel, stop, attr, step);
            return;
        }
        const auto width = static_cast<std::uint32_t>(texture.width);
        const auto texels = static_cast<std::uint32_t>(texture.texelCount);
        std::uint32_t u = attr[kAttrU];
        std::uint32_t v = attr[kAttrV];
        while (pixel != stop)
        {
            const std::int64_t run = ConsecutiveTexels(u, v, step[kAttrU], step[kAttrV], stop - pixel);
            const std::uint32_t first = (v >> 16) * width + (u >> 16);
            if (first < texels && static_cast<std::uint64_t>(run) <= texels - first)
            {
                const std::uint32_t* from = texture.texels + first;
                StoreRun(pixel, from, run, attr);
            }
            else
            {
                // Reaching past the texture: the fetch decides pixel by pixel.
                std::uint32_t at[kAttrCount] = {u, v};
                OnePixelAtATime(pixel, pixel + run, at, step);
            }
            pixel += run;
            u += static_cast<std::uint32_t>(run) * static_cast<std::uint32_t>(step[kAttrU]);
            v += static_cast<std::uint32_t>(run) * static_cast<std::uint32_t>(step[kAttrV]);
        }
    }

    // Stores a run of consecutive texels: into 32-bit pixels as whole rows
    // where every pixel comes out opaque, else pixel by pixel.
    void StoreRun(Pixel* pixel, const std::uint32_t* from, std::int64_t run, const std::uint32_t* attr) const
        requires kRunSpan
    {
        if constexpr (sizeof(Pixel) == 4)
        {
            // A moved picture's next row of pixels reads the texture's next row: asked for
            // now, it is on its way while this one is copied (a hint, never a read).
            PrefetchRow(from + texture.width, run);
            if constexpr (kModulation == Modulation::None)
            {
                StoreOpaqueRow32(pixel, from, run);
                return;
            }
            else if (((tint.a * 255u) >> 8) >= 240u)
            {
                StoreTintedOpaqueRow32(pixel, from, run, tint.r, tint.g, tint.b);
                return;
            }
        }
        for (std::int64_t k = 0; k < run; ++k)
        {
            Store(pixel + k, from[k], from[k] >> 24, attr);
        }
    }

    void OnePixelAtATime(Pixel* pixel, Pixel* stop, std::uint32_t* attr, const std::int32_t* step) const
    {
        for (; pixel != stop; ++pixel)
        {
            (*this)(pixel, attr);
            attr[kAttrU] += static_cast<std::uint32_t>(step[kAttrU]);
            attr[kAttrV] += static_cast<std::uint32_t>(step[kAttrV]);
        }
    }

    // A span passes over the stretch that reads only the picture's clear box, when it has one;
    // the rest, or all of it, goes by the picture's drawn texels when those are known.
    void Span(Pixel* pixel, Pixel* stop, std::uint32_t* attr,
              const std::int32_t* step) const requires kQuadSpan
    {
        AroundClearStretch(pixel, stop, attr, step,
                           [this](Pixel* from, Pixel* to, std::uint32_t* at, const std::int32_t* steps)
                           { DrawnStretchesSpan(from, to, at, steps); });
    }

    // A span across a picture whose drawn texels are known (a picture moved or scaled, not
    // turned) draws only its stretches that may read one: the rest would leave every pixel.
    void DrawnStretchesSpan(Pixel* pixel, Pixel* stop, std::uint32_t* attr,
                            const std::int32_t* step) const requires kQuadSpan
    {
        if (texture.drawnRuns != nullptr && step[kAttrV] == 0 && step[kAttrU] > 0 &&
            stop - pixel >= kShortestSplitSpan)
        {
            const std::uint32_t u = attr[kAttrU];
            const std::uint32_t v = attr[kAttrV];
            const auto du = static_cast<std::uint32_t>(step[kAttrU]);
            const std::int64_t count = stop - pixel;
            const bool split = ForEachDrawnStretch(texture, u, v, du, count, kBilinear,
                                                   [&](std::int64_t first, std::int64_t end)
                                                   {
                                                       std::uint32_t at[kAttrCount] = {
                                                           u + static_cast<std::uint32_t>(first) * du, v};
                                                       PrefetchNextTexelRow(at[kAttrU], v, end - first);
                                                       QuadSpan(pixel + first, pixel + end, at, step);
                                                   });
            if (split)
            {
                attr[kAttrU] = u + static_cast<std::uint32_t>(count) * du;
                return;
            }
        }
        QuadSpan(pixel, stop, attr, step);
    }

    // A blended span across a picture with a clear box (a glow's empty middle, turned or not)
    // draws the pixels before and after the stretch that reads only the box's texels: each of
    // those would be left as it is. The pixels drawn take the coordinates they take in the whole
    // span (the attributes advanced by the pixels passed over), so they come out the same.
    template <class Draw>
    void AroundClearStretch(Pixel* pixel, Pixel* stop, std::uint32_t* attr, const std::int32_t* step,
                            const Draw& draw) const requires kBlended
    {
        std::int64_t first = 0;
        std::int64_t end = 0;
        const std::int64_t count = stop - pixel;
        if (!ClearStretchOfSpan(texture, attr[kAttrU], attr[kAttrV], step[kAttrU], step[kAttrV], count, kBilinear,
                                first, end))
        {
            draw(pixel, stop, attr, step);
            return;
        }
        const std::uint32_t u = attr[kAttrU];
        const std::uint32_t v = attr[kAttrV];
        const auto du = static_cast<std::uint32_t>(step[kAttrU]);
        const auto dv = static_cast<std::uint32_t>(step[kAttrV]);
        if (first > 0)
        {
            draw(pixel, pixel + first, attr, step);
        }
        attr[kAttrU] = u + static_cast<std::uint32_t>(end) * du;
        attr[kAttrV] = v + static_cast<std::uint32_t>(end) * dv;
        if (end < count)
        {
            draw(pixel + end, stop, attr, step);
        }
        attr[kAttrU] = u + static_cast<std::uint32_t>(count) * du;
        attr[kAttrV] = v + static_cast<std::uint32_t>(count) * dv;
    }

    // The texels the next row of pixels reads past those this one reads (a picture drawn at
    // its size reads one texture row further down), from u, v on for count pixels: asked for
    // now, they are on their way while this row is drawn.
    void PrefetchNextTexelRow(std::uint32_t u, std::uint32_t v, std::int64_t count) const
    {
        const std::int64_t width = texture.width;
        const std::int64_t row = kBilinear ? (static_cast<std::int32_t>(v - 0x8000u) >> 16) + 2 : (v >> 16) + 1;
        const std::int64_t column = kBilinear ? static_cast<std::int32_t>(u - 0x8000u) >> 16 : u >> 16;
        const std::int64_t first = std::max<std::int64_t>(row * width + column, 0);
        const std::int64_t last = std::min<std::int64_t>(row * width + column + count + 1, texture.texelCount);
        if (first < last)
        {
            PrefetchRow(texture.texels + first, last - first);
        }
    }

    void QuadSpan(Pixel* pixel, Pixel* stop, std::uint32_t* attr,
                  const std::int32_t* step) const requires kQuadSpan
    {
        const auto du = static_cast<std::uint32_t>(step[kAttrU]);
        const auto dv = static_cast<std::uint32_t>(step[kAttrV]);
        std::uint32_t u = attr[kAttrU];
        std::uint32_t v = attr[kAttrV];
        const RasterSimd simd = ActiveRasterSimd();
        if (simd == RasterSimd::kAvx2)
        {
            const SpanTint spanTint{tint.a, tint.r, tint.g, tint.b};
            const SpanTint* tinted = kModulation == Modulation::Tint ? &spanTint : nullptr;
            if constexpr (kRgbSpan)
                pixel = Avx512SpansActive()
                            ? BlendedRgbSpanAvx512(pixel, stop, u, v, du, dv, texture, kBilinear, tinted)
                            : BlendedRgbSpanAvx2(pixel, stop, u, v, du, dv, texture, kBilinear, tinted);
            else
                pixel = BlendedArgbSpanAvx2(pixel, stop, u, v, du, dv, texture, kBilinear, tinted);
        }
        for (; simd != RasterSimd::kScalar && stop - pixel >= 4; pixel += 4)
        {
            // Lanes are built from registers: four narrow stores read back as
            // one wide load would stall the store forwarding.
            std::uint32_t colour[4];
            std::uint32_t alpha[4];
            std::uint32_t weight[4];
            for (int i = 0; i < 4; ++i, u += du, v += dv)
            {
                if constexpr (kBilinear)
                {
                    const BilinearSample sample = FetchBilinear(texture, u, v);
                    colour[i] = sample.colour;
                    alpha[i] = sample.alpha;
                }
                else
                {
                    colour[i] = FetchNearest(texture, u, v);
                    alpha[i] = colour[i] >> 24;
                }
                colour[i] = Modulate(colour[i], alpha[i], attr, weight[i]);
            }
            if constexpr (kRgbSpan)
            {
                StoreBlendedRgbQuad<kBilinear>(pixel, LanesOf(colour), LanesOf(weight), LanesOf(alpha));
            }
            else
            {
                StoreBlendedArgbQuad<kBilinear>(pixel, LanesOf(colour), LanesOf(weight), LanesOf(alpha));
            }
        }
        attr[kAttrU] = u;
        attr[kAttrV] = v;
        for (; pixel != stop; ++pixel, attr[kAttrU] += du, attr[kAttrV] += dv)
        {
            (*this)(pixel, attr);
        }
    }

    void operator()(Pixel* pixel, const std::uint32_t* attr) const
    {
        std::uint32_t colour;
        std::uint32_t alpha;
        if constexpr (kBilinear)
        {
            const BilinearSample sample = FetchBilinear(texture, attr[kAttrU], attr[kAttrV]);
            colour = sample.colour;
            alpha = sample.alpha;
        }
        else
        {
            colour = FetchNearest(texture, attr[kAttrU], attr[kAttrV]);
            alpha = colour >> 24;
        }
        Store(pixel, colour, alpha, attr);
    }

    // The pixel of a fetched colour and alpha: modulated, then stored or mixed.
    void Store(Pixel* pixel, std::uint32_t colour, std::uint32_t alpha, const std::uint32_t* attr) const
    {
        if constexpr (kBlended)
        {
            if (alpha <= 8u)
            {
                return;
            }
        }

        if constexpr (kModulation == Modulation::None && !kBlended)
        {
            *pixel = Dest::Opaque(colour);
            return;
        }
        std::uint32_t weight;
        colour = Modulate(colour, alpha, attr, weight);
        if (weight >= 240u)
        {
            *pixel = Dest::Opaque(colour);
        }
        else
        {
            *pixel = Dest::Mix(*pixel, colour, weight, kBilinear);
        }
    }

    // The fetched colour modulated, and the weight it is stored with.
    std::uint32_t Modulate(std::uint32_t colour, std::uint32_t alpha, const std::uint32_t* attr,
                           std::uint32_t& weight) const
    {
        if constexpr (kModulation == Modulation::None)
        {
            weight = kBlended ? alpha : 255u;
            (void)attr;
            return colour;
        }
        else
        {
            std::uint32_t ka, kr, kg, kb;
            if constexpr (kModulation == Modulation::Tint)
            {
                ka = tint.a;
                kr = tint.r;
                kg = tint.g;
                kb = tint.b;
            }
            else if constexpr (kModulation == Modulation::Vertex)
            {
                ka = ClampChannel(attr[kAttrA]) >> 16;
                kr = ClampChannel(attr[kAttrR]) >> 16;
                kg = ClampChannel(attr[kAttrG]) >> 16;
                kb = ClampChannel(attr[kAttrB]) >> 16;
            }
            else
            {
                ka = (tint.a * ClampChannel(attr[kAttrA])) >> 24;
                kr = (tint.r * ClampChannel(attr[kAttrR])) >> 24;
                kg = (tint.g * ClampChannel(attr[kAttrG])) >> 24;
                kb = (tint.b * ClampChannel(attr[kAttrB])) >> 24;
            }
            std::uint32_t mr = ((((colour >> 16) & 0xFFu) * kr) >> 8) & 0xFFu;
            std::uint32_t mg = ((((colour >> 8) & 0xFFu) * kg) >> 8) & 0xFFu;
            std::uint32_t mb = (((colour & 0xFFu) * kb) >> 8) & 0xFFu;
            if constexpr (kBilinear)
            {
                // The filtered colour is premultiplied: keep it weighted by the alpha factor.
                mr = ((mr * ka) >> 8) & 0xFFu;
                mg = ((mg * ka) >> 8) & 0xFFu;
                mb = ((mb * ka) >> 8) & 0xFFu;
            }
            weight = kBlended ? (ka * alpha) >> 8 : (ka * 255u) >> 8;
            return (mr << 16) | (mg << 8) | mb;
        }
    }
};

// An untextured pixel filled with the interpolated vertex colour: opaque above
// an alpha of 240.0, blended above 8.0, left alone at 8.0 or less. The tinted
// fill scales the vertex colours once per triangle.
template <class Dest, bool kTinted> struct FillPixel
{
    using Pixel = typename Dest::Pixel;
    static constexpr bool kTexture = false;
    static constexpr bool kColour = true;

    TintFactors tint;

    FillPixel(const RasterTexture&, const RasterTint& tintIn) : tint(tintIn) {}

    void ScaleVertex(FixedVertex& vertex) const
    {
        if constexpr (kTinted)
        {
            tint.Scale(vertex);
        }
        (void)vertex;
    }

    void operator()(Pixel* pixel, const std::uint32_t* attr) const
    {
        const std::uint32_t a = ClampChannel(attr[kAttrA]);
        if (a <= 0x80000u)
        {
            return;
        }
        const std::uint32_t r = ClampChannel(attr[kAttrR]);
        const std::uint32_t g = ClampChannel(attr[kAttrG]);
        const std::uint32_t b = ClampChannel(attr[kAttrB]);
        if (a > 0xF00000u)
        {
            *pixel = Dest::Opaque(WholeColour(r, g, b));
        }
        else
        {
            *pixel = Dest::Fill(*pixel, r, g, b, a >> 16);
        }
    }
};

// A scan converter: the walk with one pixel operation.
template <class Op>
void ScanConvert(const FixedVertex* vertices, const RasterTarget& target, const RasterTexture& texture,
                 const RasterTint& tint)
{
    const Op op(texture, tint);
    WalkTriangle(vertices, target, op);
}

// The empty scan converter: draws nothing.
inline void ScanConvertNothing(const FixedVertex*, const RasterTarget&, const RasterTexture&,
                               const RasterTint&)
{
}

} // namespace Plox
