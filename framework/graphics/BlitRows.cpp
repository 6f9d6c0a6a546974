// The one-pixel forms of the blit rows (the reference every vector form is
// tested against) and the choice of form.
#include "framework/graphics/BlitRows.h"

#include "framework/graphics/PixelBlend.h"
#include "framework/raster/RasterSimd.h"

#include <cstdint>

namespace Plox::BlitRows
{

using namespace PixelBlend;

namespace
{

// Direct pixels win whenever bits is set; otherwise palette and indices must both be set, since
// neither is tested.
std::uint32_t SourceAt(const SourceRow& source, int i)
{
    return source.bits != nullptr ? source.bits[i] : source.palette[source.indices[i]];
}

// Keep the walk left to right: overlapping rows come here through UseVectors and read pixels
// already written. A count of 0 or less does nothing.
template <typename Op> void ForEachPixel(std::uint32_t* dest, const SourceRow& source, int count, Op op)
{
    for (int i = 0; i < count; ++i)
    {
        dest[i] = op(SourceAt(source, i), dest[i]);
    }
}

// The tinted blits: the source alpha scaled by the colour's alpha, skipped at
// 0, then mixed with the weights of a source-over draw.
template <typename Mix>
void OverTinted(std::uint32_t* dest, const SourceRow& source, int count, std::uint32_t colourAlpha, Mix mix)
{
    ForEachPixel(dest, source, count,
                 [&](std::uint32_t s, std::uint32_t d)
                 {
                     // A source alpha of 200 under a colour alpha of 128 gives 25600 / 255 = 100.
                     // The division truncates, so 1 under 254 gives 0 and the pixel stays as it
                     // was.
                     const std::uint32_t t = (Alpha(s) * colourAlpha) / 255;
                     if (t == 0)
                     {
                         return d;
                     }
                     const OverWeights o = Weights(Alpha(d), t);
                     return mix(s, d, o.alpha, o.weight, 256 - o.weight);
                 });
}

// Red and green add both products before dropping the fraction, while blue drops it from each
// half: 3 over 3 at alpha 128 stays 3 in red but becomes 1 + 1 = 2 in blue. A vector form must
// keep this difference to match. At alpha 0 the weight 256 returns the destination's colour
// exactly.
std::uint32_t BlendOwnAlpha(std::uint32_t s, std::uint32_t d)
{
    const std::uint32_t a = Alpha(s);
    const std::uint32_t inv = 256 - a;
    const std::uint32_t rb = ((((s & 0xFF00FF) * a) >> 8) + (((d & 0xFF00FF) * inv) >> 8)) & 0xFF00FF;
    const std::uint32_t g = ((((s & 0xFF00) * a) >> 8) + (((d & 0xFF00) * inv) >> 8)) & 0xFF00;
    return rb | g | 0xFF000000u;
}

bool UseVectors(const std::uint32_t* dest, const SourceRow& source, int count)
{
    return HaveVectorForms() && ActiveRasterSimd() != RasterSimd::kScalar &&
           !RowsOverlap(dest, source.bits, count);
}

} // namespace

// Compares half-open byte ranges, so rows that merely touch do not overlap: 4 pixels at 0x1000 end
// at 0x1010, and a source may start there. A count below 1 must leave first, before the cast turns
// a negative one into a huge size.
bool RowsOverlap(const std::uint32_t* dest, const std::uint32_t* source, int count)
{
    if (source == nullptr || count <= 0)
    {
        return false;
    }
    const auto d = reinterpret_cast<std::uintptr_t>(dest);
    const auto s = reinterpret_cast<std::uintptr_t>(source);
    const std::uintptr_t bytes = std::uintptr_t(count) * sizeof(std::uint32_t);
    return s < d + bytes && d < s + bytes;
}

bool HaveVectorForms()
{
#if defined(__SSE2__)
    return true;
#else
    return false;
#endif
}

bool HaveAvx512Forms()
{
    // The rows want the same extensions (F and BW) as the rasterizer's sixteen-pixel spans.
    return HaveAvx512Spans();
}

// A kind outside the four cases leaves the row untouched. kWhite and kOwnAlpha read none of the
// colour fields.
void OverRowScalar(std::uint32_t* dest, const SourceRow& source, int count, const OverParams& params)
{
    switch (params.kind)
    {
    case OverParams::kWhite:
        ForEachPixel(dest, source, count,
                     [](std::uint32_t s, std::uint32_t d)
                     { return Alpha(s) == 0 ? d : OverBlit(d, s, Alpha(s)); });
        break;
    case OverParams::kOwnAlpha:
        ForEachPixel(dest, source, count,
                     [](std::uint32_t s, std::uint32_t d) { return BlendOwnAlpha(s, d); });
        break;
    case OverParams::kGrey:
    {
        const std::uint32_t k = params.red;
        OverTinted(
            dest, source, count, params.alpha,
            [k](std::uint32_t s, std::uint32_t d, std::uint32_t alpha, std::uint32_t w, std::uint32_t inv)
            {
                // The channels truncate at different steps: a source channel of 101 with k 128 and
                // w 255 over 0 gives 49 in red and blue but 50 in green. Writing them alike would
                // break equality with the vector forms.
                return Pack(alpha, (((Red(s) * k) >> 8) * w + Red(d) * inv) >> 8,
                            (((Green(s) * w * k) >> 8) + Green(d) * inv) >> 8,
                            ((((Blue(s) * k) >> 8) * w) >> 8) + ((Blue(d) * inv) >> 8));
            });
        break;
    }
    case OverParams::kTint:
        OverTinted(dest, source, count, params.alpha,
                   [&params](std::uint32_t s, std::uint32_t d, std::uint32_t alpha, std::uint32_t w,
                             std::uint32_t inv)
                   {
                       // Red keeps all 16 fraction bits to the end, so the destination side is
                       // multiplied by 256 to match; the sum stays within 255 x 256 x 256. Green
                       // drops 8 bits early and blue truncates each side by itself.
                       return Pack(alpha, (Red(s) * w * params.red + Red(d) * inv * 256) >> 16,
                                   (((Green(s) * w * params.green) >> 8) + Green(d) * inv) >> 8,
                                   ((Blue(s) * w * params.blue) >> 16) + ((Blue(d) * inv) >> 8));
                   });
        break;
    }
}

void AddRowScalar(std::uint32_t* dest, const SourceRow& source, int count, const AddParams& params)
{
    // The table stands in for a clamp and is indexed by sums up to 255 + 255 = 510.
    const std::uint8_t* table = SaturationTable();
    const std::uint32_t rf = params.red;
    const std::uint32_t gf = params.green;
    const std::uint32_t bf = params.blue;
    if (!params.tinted && params.sourceAlpha)
    {
        ForEachPixel(dest, source, count,
                     [table](std::uint32_t s, std::uint32_t d)
                     {
                         const std::uint32_t a = Alpha(s);
                         return Pack(Alpha(d), table[Red(d) + ((Red(s) * a) >> 8)],
                                     table[Green(d) + ((Green(s) * a) >> 8)],
                                     table[Blue(d) + ((Blue(s) * a) >> 8)]);
                     });
    }
    else if (!params.tinted)
    {
        ForEachPixel(dest, source, count,
                     [table](std::uint32_t s, std::uint32_t d) {
                         return Pack(Alpha(d), table[Red(d) + Red(s)], table[Green(d) + Green(s)],
                                     table[Blue(d) + Blue(s)]);
                     });
    }
    else if (params.sourceAlpha)
    {
        ForEachPixel(dest, source, count,
                     [&](std::uint32_t s, std::uint32_t d)
                     {
                         const std::uint32_t a = Alpha(s);
                         // Red and green truncate once in effect, blue twice: a channel of 3 with
                         // factor 128 and alpha 255 adds 1 in red but 0 in blue.
                         return Pack(Alpha(d), table[Red(d) + ((Red(s) * rf * a) >> 16)],
                                     table[Green(d) + (((Green(s) * gf * a) >> 8) >> 8)],
                                     table[Blue(d) + ((((Blue(s) * bf) >> 8) * a) >> 8)]);
                     });
    }
    else
    {
        ForEachPixel(dest, source, count,
                     [&](std::uint32_t s, std::uint32_t d)
                     {
                         return Pack(Alpha(d), table[Red(d) + ((Red(s) * rf) >> 8)],
                                     table[Green(d) + ((Green(s) * gf) >> 8)],
                                     table[Blue(d) + ((Blue(s) * bf) >> 8)]);
                     });
    }
}

void TurnRowScalar(std::uint32_t* dest, int count, const TurnWalk& walk)
{
    long long u = walk.u;
    long long v = walk.v;
    for (int i = 0; i < count; ++i, u += walk.su, v += walk.sv)
    {
        // The position 0x18000 lies halfway between columns 1 and 2. The taps reach one column
        // right and one row down, and a negative position would become a huge index.
        const std::uint32_t* at = walk.bits + std::size_t(v >> 16) * walk.pitch + std::size_t(u >> 16);
        const std::uint32_t taps[4] = {at[0], at[1], at[walk.pitch], at[walk.pitch + 1]};
        const TurnSums sums = SumTaps(taps, u, v, 256);
        // This must come before TurnOnto: a total of 0 onto a transparent pixel would make f 256
        // and the divisor 0.
        if (sums.total == 0)
        {
            continue;
        }
        dest[i] = TurnOnto(dest[i], sums.total, sums.red >> 8, sums.green >> 8, sums.blue >> 8);
    }
}

// Makes no overlap test, unlike OverRow and AddRow.
void TurnRow(std::uint32_t* dest, int count, const TurnWalk& walk)
{
    if (!HaveVectorForms() || ActiveRasterSimd() == RasterSimd::kScalar)
    {
        TurnRowScalar(dest, count, walk);
    }
    else if (ActiveRasterSimd() == RasterSimd::kAvx2)
    {
        TurnRowAvx2(dest, count, walk);
    }
    else
    {
        TurnRowSse2(dest, count, walk);
    }
}

void OverRow(std::uint32_t* dest, const SourceRow& source, int count, const OverParams& params)
{
    if (!UseVectors(dest, source, count))
    {
        OverRowScalar(dest, source, count, params);
    }
    else if (ActiveRasterSimd() == RasterSimd::kAvx2)
    {
        // The sixteen-pixel form is reached only under the AVX2 choice, so choosing a narrower
        // form turns it off too.
        Avx512SpansActive() ? OverRowAvx512(dest, source, count, params) : OverRowAvx2(dest, source, count, params);
    }
    else
    {
        OverRowSse2(dest, source, count, params);
    }
}

void AddRow(std::uint32_t* dest, const SourceRow& source, int count, const AddParams& params)
{
    if (!UseVectors(dest, source, count))
    {
        AddRowScalar(dest, source, count, params);
    }
    else if (ActiveRasterSimd() == RasterSimd::kAvx2)
    {
        // There is no sixteen-pixel additive form, so this one runs even while the AVX-512 spans
        // are active.
        AddRowAvx2(dest, source, count, params);
    }
    else
    {
        AddRowSse2(dest, source, count, params);
    }
}

} // namespace Plox::BlitRows
