// The AVX-512 forms of RasterSimd.h: the blended span onto 32-bit RGB, sixteen
// pixels at a time. This file alone is compiled for AVX-512 (F and BW) and runs
// only after the processor was asked; it uses nothing but intrinsics and its
// own functions, so no shared inline function is ever emitted here with
// AVX-512 instructions in it. Each step is the eight-lane step of
// RasterSimdAvx2.cpp on sixteen lanes, the same integer arithmetic in the same
// order; lane conditions are mask registers instead of all-ones lanes.
#include "framework/raster/RasterSimd.h"

#if defined(__AVX512F__) && defined(__AVX512BW__)
#include <immintrin.h>
#endif

namespace Plox
{

#if defined(__AVX512F__) && defined(__AVX512BW__)

namespace
{

using V = __m512i;
using Lanes = __mmask16;

constexpr Lanes kAllLanes = 0xFFFF;

V Splat(std::uint32_t x)
{
    return _mm512_set1_epi32(static_cast<int>(x));
}

V LaneNumbers()
{
    return _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}

// ReadTexel: the texel at index, 0 when index is not below the texel count.
V ReadTexels(const RasterTexture& texture, V index, V count)
{
    return _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), _mm512_cmplt_epu32_mask(index, count), index,
                                       texture.texels, 4);
}

V LoadRow(const std::uint32_t* at)
{
    return _mm512_loadu_si512(at);
}

// Whether the sixteen lanes' texel indices run first, first + 1, ... first + 15 with first below
// limit: then every texel the lanes read lies within the texture, one row of consecutive words,
// and a plain load reads exactly what the gather would.
[[gnu::always_inline]] inline bool ConsecutiveIndices(V index, std::uint32_t limit, std::uint32_t* first)
{
    *first = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm512_castsi512_si128(index)));
    return *first < limit &&
           _mm512_cmpeq_epi32_mask(index, _mm512_add_epi32(Splat(*first), LaneNumbers())) == kAllLanes;
}

// The first index below which sixteen consecutive texels, plus reach more words past them, lie
// within the texture (0 when none do).
inline std::uint32_t ConsecutiveLimit(const RasterTexture& texture, std::uint32_t reach)
{
    const auto count = static_cast<std::uint32_t>(texture.texelCount);
    return count > reach + 15u ? count - reach - 15u : 0u;
}

// The filtered colour from the sums of the taps' red and blue (one word, each times its tap's
// alpha weight) and green: the top byte of each channel's sum, in its place.
[[gnu::always_inline]] inline V WeightedColour(V rb, V g)
{
    return _mm512_srli_epi32(
        _mm512_or_si512(_mm512_and_si512(rb, Splat(0xFF00FF00u)), _mm512_and_si512(g, Splat(0x00FF0000u))),
        8);
}

// Whether, in every lane, three of the four taps weigh nothing (OneTapEnough of the eight-lane
// form: the smaller weight of each axis at most 258).
[[gnu::always_inline]] inline bool OneTapEnough(V fx, V gx, V fy, V gy)
{
    const V smaller = _mm512_max_epu32(_mm512_min_epu32(fx, gx), _mm512_min_epu32(fy, gy));
    return _mm512_cmplt_epi32_mask(smaller, Splat(259)) == kAllLanes;
}

// The four-tap filter where OneTapEnough holds: the heavier tap of each axis alone. i is the
// upper left tap's index.
[[gnu::always_inline]] inline V FetchOneTap(const RasterTexture& texture, V i, V fx, V gx, V fy, V gy,
                                            std::uint32_t limit, V* alpha)
{
    const Lanes right = _mm512_cmpgt_epi32_mask(fx, gx); // the right-hand column weighs more
    const Lanes below = _mm512_cmpgt_epi32_mask(fy, gy); // the lower row weighs more
    const V column = _mm512_mask_add_epi32(i, right, i, Splat(1));
    const V index =
        _mm512_mask_add_epi32(column, below, column, Splat(static_cast<std::uint32_t>(texture.width)));
    std::uint32_t first;
    const V texel = ConsecutiveIndices(index, limit, &first)
                        ? LoadRow(texture.texels + first)
                        : ReadTexels(texture, index, Splat(static_cast<std::uint32_t>(texture.texelCount)));
    const V wx = _mm512_max_epu32(fx, gx);
    const V wy = _mm512_max_epu32(fy, gy);
    const V a = _mm512_srli_epi32(
        _mm512_mullo_epi32(_mm512_srli_epi32(_mm512_mullo_epi32(wx, wy), 16), _mm512_srli_epi32(texel, 24)),
        16);
    *alpha = a;
    if (_mm512_test_epi32_mask(a, a) == 0)
        return _mm512_setzero_si512();
    return WeightedColour(_mm512_mullo_epi32(_mm512_and_si512(texel, Splat(0x00FF00FFu)), a),
                          _mm512_mullo_epi32(_mm512_and_si512(texel, Splat(0x0000FF00u)), a));
}

// FetchBilinear on sixteen lanes; returns the colour, alpha in *alpha. limit is
// ConsecutiveLimit(texture, width + 1), the reach of the lower right tap.
[[gnu::always_inline]] inline V FetchBilinear16(const RasterTexture& texture, V u, V v, std::uint32_t limit,
                                                V* alpha)
{
    const V width = Splat(static_cast<std::uint32_t>(texture.width));
    const V count = Splat(static_cast<std::uint32_t>(texture.texelCount));
    const V us = _mm512_sub_epi32(u, Splat(0x8000u));
    const V vs = _mm512_sub_epi32(v, Splat(0x8000u));
    const V column = _mm512_srai_epi32(us, 16);
    const V row = _mm512_srai_epi32(vs, 16);
    const V i = _mm512_add_epi32(_mm512_mullo_epi32(row, width), column);
    const V one = Splat(1);
    const V fraction = Splat(0xFFFEu);
    const V full = Splat(0x10000u);
    const V fx = _mm512_add_epi32(_mm512_and_si512(us, fraction), one);
    const V fy = _mm512_add_epi32(_mm512_and_si512(vs, fraction), one);
    const V gx = _mm512_sub_epi32(full, fx);
    const V gy = _mm512_sub_epi32(full, fy);
    if (OneTapEnough(fx, gx, fy, gy))
        return FetchOneTap(texture, i, fx, gx, fy, gy, limit, alpha);
    V t00, t10, t01, t11;
    std::uint32_t first;
    if (ConsecutiveIndices(i, limit, &first))
    {
        const std::uint32_t* top = texture.texels + first;
        const std::uint32_t* below = top + static_cast<std::uint32_t>(texture.width);
        t00 = LoadRow(top);
        t10 = LoadRow(top + 1);
        t01 = LoadRow(below);
        t11 = LoadRow(below + 1);
    }
    else
    {
        t00 = ReadTexels(texture, i, count);
        t10 = ReadTexels(texture, _mm512_add_epi32(i, one), count);
        t01 = ReadTexels(texture, _mm512_add_epi32(i, width), count);
        t11 = ReadTexels(texture, _mm512_add_epi32(_mm512_add_epi32(i, width), one), count);
    }
    // Four clear taps in every lane make a clear sample: a glow's empty middle costs no
    // arithmetic. (0xFE: or of the four, then and with the alpha byte.)
    const V anyTap = _mm512_ternarylogic_epi32(t00, t10, t01, 0xFE);
    if (_mm512_test_epi32_mask(_mm512_or_si512(anyTap, t11), Splat(0xFF000000u)) == 0)
    {
        *alpha = _mm512_setzero_si512();
        return _mm512_setzero_si512();
    }

    auto weight = [](V a, V b) { return _mm512_srli_epi32(_mm512_mullo_epi32(a, b), 16); };
    auto tapAlpha = [](V w, V t)
    { return _mm512_srli_epi32(_mm512_mullo_epi32(w, _mm512_srli_epi32(t, 24)), 16); };
    const V a00 = tapAlpha(weight(gx, gy), t00);
    const V a10 = tapAlpha(weight(fx, gy), t10);
    const V a01 = tapAlpha(weight(gx, fy), t01);
    const V a11 = tapAlpha(weight(fx, fy), t11);

    const V rbMask = Splat(0x00FF00FFu);
    const V gMask = Splat(0x0000FF00u);
    auto sum = [&](V mask)
    {
        return _mm512_add_epi32(_mm512_add_epi32(_mm512_mullo_epi32(_mm512_and_si512(t00, mask), a00),
                                                 _mm512_mullo_epi32(_mm512_and_si512(t10, mask), a10)),
                                _mm512_add_epi32(_mm512_mullo_epi32(_mm512_and_si512(t01, mask), a01),
                                                 _mm512_mullo_epi32(_mm512_and_si512(t11, mask), a11)));
    };
    const V rb = sum(rbMask);
    const V g = sum(gMask);
    *alpha = _mm512_add_epi32(_mm512_add_epi32(a00, a10), _mm512_add_epi32(a01, a11));
    return WeightedColour(rb, g);
}

// FetchNearest on sixteen lanes. limit is ConsecutiveLimit(texture, 0).
[[gnu::always_inline]] inline V FetchNearest16(const RasterTexture& texture, V u, V v, std::uint32_t limit)
{
    const V width = Splat(static_cast<std::uint32_t>(texture.width));
    const V count = Splat(static_cast<std::uint32_t>(texture.texelCount));
    const V index =
        _mm512_add_epi32(_mm512_mullo_epi32(_mm512_srli_epi32(v, 16), width), _mm512_srli_epi32(u, 16));
    std::uint32_t first;
    if (ConsecutiveIndices(index, limit, &first))
        return LoadRow(texture.texels + first);
    return ReadTexels(texture, index, count);
}

// The tint of TexturedPixel::Store on sixteen lanes: each channel of the fetched colour times its
// factor, shifted down by 8 (after a bilinear fetch also times the alpha factor); the weight is
// the alpha factor times the fetched alpha, shifted down by 8. Every product is of two values
// below 256, exact in one 16-bit multiply-add per lane.
[[gnu::always_inline]] inline V Tint16(V colour, V alpha, const SpanTint& tint, bool bilinear, V* weight)
{
    const V byte = Splat(0xFFu);
    const V ka = Splat(tint.a);
    auto channel = [&](int shift, std::uint32_t factor)
    {
        V x = _mm512_srli_epi32(
            _mm512_madd_epi16(_mm512_and_si512(_mm512_srli_epi32(colour, static_cast<unsigned>(shift)), byte),
                              Splat(factor)),
            8);
        if (bilinear)
            x = _mm512_srli_epi32(_mm512_madd_epi16(x, ka), 8);
        return _mm512_slli_epi32(x, static_cast<unsigned>(shift));
    };
    *weight = _mm512_srli_epi32(_mm512_madd_epi16(ka, alpha), 8);
    return _mm512_or_si512(channel(16, tint.r), _mm512_or_si512(channel(8, tint.g), channel(0, tint.b)));
}

// The mix of StoreBlendedRgbQuad on sixteen lanes: the destination weighted by 255 - s plus the
// colour weighted by s (or as it is, premultiplied), each channel product exact in a 16-bit lane;
// the alpha bytes carried along touch only the top byte, which is set.
template <bool kPremultiplied> [[gnu::always_inline]] inline V MixRgb16(V d, V c, V s)
{
    const V evenBytes = Splat(0x00FF00FFu);
    const V oddBytes = Splat(0xFF00FF00u);
    auto weigh = [&](V x, V k)
    {
        const V low = _mm512_srli_epi16(_mm512_mullo_epi16(_mm512_and_si512(x, evenBytes), k), 8);
        const V high = _mm512_and_si512(_mm512_mullo_epi16(_mm512_srli_epi16(x, 8), k), oddBytes);
        return _mm512_or_si512(low, high);
    };
    const V ks = _mm512_or_si512(s, _mm512_slli_epi32(s, 16));
    const V kd = _mm512_sub_epi16(evenBytes, ks);
    const V colour = kPremultiplied ? c : weigh(c, ks);
    return _mm512_or_si512(_mm512_add_epi32(weigh(d, kd), colour), Splat(0xFF000000u));
}

// StoreBlendedRgbQuad on sixteen pixels: the pixels whose gate (the fetched alpha) is 8 or less
// are kept; of the others, a weight of 240 or more stores the colour opaque, anything between
// mixes it (made only when some lane needs it). Only the lanes of live are read and written.
template <bool kPremultiplied>
[[gnu::always_inline]] inline void StoreBlended16(std::uint32_t* out, V c, V s, V gate, Lanes live)
{
    const Lanes skip = _mm512_cmplt_epi32_mask(gate, Splat(9));
    if (skip == kAllLanes)
        return;
    const V d = live == kAllLanes ? _mm512_loadu_si512(out) : _mm512_maskz_loadu_epi32(live, out);
    const V solid = _mm512_or_si512(c, Splat(0xFF000000u));
    const Lanes opaque = _mm512_cmpgt_epi32_mask(s, Splat(239));
    V result = opaque == kAllLanes
                   ? solid
                   : _mm512_mask_blend_epi32(opaque, MixRgb16<kPremultiplied>(d, c, s), solid);
    // A lane skipped or past the span stores nothing.
    _mm512_mask_storeu_epi32(out, static_cast<Lanes>(live & ~skip), result);
}

// Sixteen fetched samples (colour and alpha) stored as TexturedPixel::Store stores them, tinted or
// not; only the lanes of live are stored, and sixteen clear samples store nothing.
template <bool kBilinear, bool kTint>
[[gnu::always_inline]] inline void StoreSample16(std::uint32_t* pixel, V colour, V alpha, const SpanTint& tint,
                                                 Lanes live)
{
    if (_mm512_test_epi32_mask(alpha, alpha) == 0)
        return;
    if constexpr (kTint)
    {
        V weight;
        const V tinted = Tint16(colour, alpha, tint, kBilinear, &weight);
        StoreBlended16<kBilinear>(pixel, tinted, weight, alpha, live);
    }
    else
        StoreBlended16<kBilinear>(pixel, colour, alpha, alpha, live);
}

// A coordinate of sixteen consecutive pixels: start for the first, then a step more each.
inline V Steps(std::uint32_t start, std::uint32_t step)
{
    return _mm512_add_epi32(Splat(start), _mm512_mullo_epi32(LaneNumbers(), Splat(step)));
}

template <bool kBilinear, bool kTint>
std::uint32_t* Span(std::uint32_t* pixel, std::uint32_t* stop, std::uint32_t& u, std::uint32_t& v,
                    std::uint32_t du, std::uint32_t dv, const RasterTexture& textureIn,
                    const SpanTint& tintIn)
{
    // Copies the stores to the pixels cannot change: read once, not once a block.
    const RasterTexture texture = textureIn;
    const SpanTint tint = tintIn;
    V us = Steps(u, du);
    V vs = Steps(v, dv);
    const V du16 = Splat(du * 16u);
    const V dv16 = Splat(dv * 16u);
    const std::uint32_t limit =
        ConsecutiveLimit(texture, kBilinear ? static_cast<std::uint32_t>(texture.width) + 1u : 0u);
    // Sixteen pixels from pixel on; only the lanes of live are stored. The lanes past the span
    // fetch like the others (their texels are read only where they lie in the texture) and are
    // thrown away.
    auto block = [&](Lanes live) __attribute__((always_inline))
    {
        V alpha;
        V colour;
        if constexpr (kBilinear)
            colour = FetchBilinear16(texture, us, vs, limit, &alpha);
        else
        {
            colour = FetchNearest16(texture, us, vs, limit);
            alpha = _mm512_srli_epi32(colour, 24);
        }
        StoreSample16<kBilinear, kTint>(pixel, colour, alpha, tint, live);
    };
    for (; stop - pixel >= 16; pixel += 16)
    {
        block(kAllLanes);
        us = _mm512_add_epi32(us, du16);
        vs = _mm512_add_epi32(vs, dv16);
        u += du * 16u;
        v += dv * 16u;
    }
    // The last one to fifteen pixels as one partial block.
    const auto left = static_cast<std::uint32_t>(stop - pixel);
    if (left > 0)
    {
        block(static_cast<Lanes>((1u << left) - 1u));
        pixel = stop;
        u += du * left;
        v += dv * left;
    }
    return pixel;
}

// BlendedSamplesAvx2's rows onto 32-bit RGB sixteen samples at a time, the last one to fifteen
// read and stored through the lanes that are live.
template <bool kBilinear, bool kTint>
void SampleRow(std::uint32_t* pixel, const std::uint32_t* samples, std::int64_t count, const SpanTint& tintIn)
{
    const SpanTint tint = tintIn;
    auto block = [&](V sample, Lanes live) __attribute__((always_inline))
    {
        const V colour = kBilinear ? _mm512_and_si512(sample, Splat(0x00FFFFFFu)) : sample;
        StoreSample16<kBilinear, kTint>(pixel, colour, _mm512_srli_epi32(sample, 24), tint, live);
    };
    std::int64_t k = 0;
    for (; count - k >= 16; k += 16, pixel += 16)
        block(LoadRow(samples + k), kAllLanes);
    if (k < count)
    {
        const auto live = static_cast<Lanes>((1u << static_cast<unsigned>(count - k)) - 1u);
        block(_mm512_maskz_loadu_epi32(live, samples + k), live);
    }
}

} // namespace

void BlendedRgbSamplesAvx512(std::uint32_t* pixel, const std::uint32_t* samples, std::int64_t count, bool bilinear,
                             const SpanTint* tint)
{
    static const SpanTint kNoTint{};
    if (tint != nullptr)
        bilinear ? SampleRow<true, true>(pixel, samples, count, *tint)
                 : SampleRow<false, true>(pixel, samples, count, *tint);
    else
        bilinear ? SampleRow<true, false>(pixel, samples, count, kNoTint)
                 : SampleRow<false, false>(pixel, samples, count, kNoTint);
}

std::uint32_t* BlendedRgbSpanAvx512(std::uint32_t* pixel, std::uint32_t* stop, std::uint32_t& u,
                                    std::uint32_t& v, std::uint32_t du, std::uint32_t dv,
                                    const RasterTexture& texture, bool bilinear, const SpanTint* tint)
{
    static const SpanTint kNoTint{};
    if (tint != nullptr)
        return bilinear ? Span<true, true>(pixel, stop, u, v, du, dv, texture, *tint)
                        : Span<false, true>(pixel, stop, u, v, du, dv, texture, *tint);
    return bilinear ? Span<true, false>(pixel, stop, u, v, du, dv, texture, kNoTint)
                    : Span<false, false>(pixel, stop, u, v, du, dv, texture, kNoTint);
}

#else

// Never chosen without AVX-512 (RasterSimd.cpp): the eight-pixel form stands in.
std::uint32_t* BlendedRgbSpanAvx512(std::uint32_t* pixel, std::uint32_t* stop, std::uint32_t& u,
                                    std::uint32_t& v, std::uint32_t du, std::uint32_t dv,
                                    const RasterTexture& texture, bool bilinear, const SpanTint* tint)
{
    return BlendedRgbSpanAvx2(pixel, stop, u, v, du, dv, texture, bilinear, tint);
}

void BlendedRgbSamplesAvx512(std::uint32_t* pixel, const std::uint32_t* samples, std::int64_t count, bool bilinear,
                             const SpanTint* tint)
{
    BlendedSamplesAvx2(pixel, samples, count, 1, bilinear, tint);
}

#endif

} // namespace Plox
