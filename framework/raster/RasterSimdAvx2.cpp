// The AVX2 forms of RasterSimd.h. This file alone is compiled for AVX2 and
// runs only after the processor was asked; it uses nothing but intrinsics and
// its own functions, so no shared inline function is ever emitted here with
// AVX2 instructions in it. Each step is the SSE2 form of BlendQuad.h on eight
// lanes.
#include "framework/raster/RasterSimd.h"

#include <type_traits>

#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace Plox
{

#if defined(__AVX2__)

namespace
{

using V = __m256i;

V Splat(std::uint32_t x)
{
    return _mm256_set1_epi32(static_cast<int>(x));
}

V Select(V mask, V a, V b)
{
    return _mm256_blendv_epi8(b, a, mask);
}

// index < count, unsigned, per lane.
V Below(V index, V count)
{
    const V bias = Splat(0x80000000u);
    return _mm256_cmpgt_epi32(_mm256_xor_si256(count, bias), _mm256_xor_si256(index, bias));
}

// ReadTexel: the texel at index, 0 when index is not below the texel count.
V ReadTexels(const RasterTexture& texture, V index, V count)
{
    const V inside = Below(index, count);
    return _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), reinterpret_cast<const int*>(texture.texels),
                                       index, inside, 4);
}

// 1 / d, correctly rounded, for the quotients below: one division for the
// three channels of a pixel.
inline __m256 Reciprocal(V d)
{
    return _mm256_div_ps(_mm256_set1_ps(1.0f), _mm256_cvtepi32_ps(d));
}

// n / d truncated, or anything from 255 up where that quotient is 256 or
// more, for n below 2^17 and d from 1 to 256, given r = Reciprocal(d). Two
// roundings put n x r within a relative 2^-23 of n / d: below 2^-15 where the
// quotient is under 256. A true quotient k + j / d lies at least 1 / d >= 2^-8
// below the next whole number, so adding 2^-10 lifts an exact quotient whose
// product fell short back to k and never carries any other past a whole
// number; the sum's own rounding (2^-16 at most) changes neither.
inline V Divide(V n, __m256 r)
{
    const __m256 product = _mm256_mul_ps(_mm256_cvtepi32_ps(n), r);
    return _mm256_cvttps_epi32(_mm256_add_ps(product, _mm256_set1_ps(1.0f / 1024.0f)));
}

// BlendOverArgbQuad on eight lanes.
[[gnu::always_inline]] inline V BlendOverArgb8(V d, V s, V p)
{
    const V byte = Splat(0xFF);
    const V k256 = Splat(256);
    const V da = _mm256_srli_epi32(d, 24);
    const V keep = _mm256_sub_epi32(k256, s);
    const V total =
        _mm256_sub_epi32(k256, _mm256_srli_epi32(_mm256_madd_epi16(_mm256_sub_epi32(k256, da), keep), 8));
    const V zero = _mm256_cmpeq_epi32(total, _mm256_setzero_si256());
    const __m256 reciprocal = Reciprocal(_mm256_sub_epi32(total, zero));
    auto channel = [&](int shift)
    {
        const V dc = _mm256_and_si256(_mm256_srli_epi32(d, shift), byte);
        const V pc = _mm256_and_si256(_mm256_srli_epi32(p, shift), byte);
        const V kept = _mm256_madd_epi16(_mm256_srli_epi32(_mm256_madd_epi16(dc, da), 8), keep);
        const V q = Divide(_mm256_add_epi32(kept, _mm256_slli_epi32(pc, 8)), reciprocal);
        return _mm256_slli_epi32(_mm256_min_epi32(q, byte), shift);
    };
    const V alpha = _mm256_slli_epi32(_mm256_sub_epi32(total, Splat(1)), 24);
    const V out =
        _mm256_or_si256(_mm256_or_si256(alpha, channel(16)), _mm256_or_si256(channel(8), channel(0)));
    return _mm256_andnot_si256(zero, out);
}

// WeightRgbQuad on eight lanes: each RGB byte x of c becomes (x * s) >> 8.
[[gnu::always_inline]] inline V WeightRgb8(V c, V s)
{
    const V rb =
        _mm256_and_si256(_mm256_srli_epi32(_mm256_mullo_epi32(_mm256_and_si256(c, Splat(0x00FF00FFu)), s), 8),
                         Splat(0x00FF00FFu));
    const V g =
        _mm256_and_si256(_mm256_srli_epi32(_mm256_mullo_epi32(_mm256_and_si256(c, Splat(0x0000FF00u)), s), 8),
                         Splat(0x0000FF00u));
    return _mm256_or_si256(rb, g);
}

// BlendOverArgb of c's RGB (weighted by s, (x * s) >> 8 a byte, unless kPremultiplied) on eight
// lanes whose destination pixels are all opaque and whose weights are all 1 or more: every
// lane blends to alpha 256, so the division by it is a shift, and
// (((x * 255) >> 8) * (256 - s) + (p << 8)) >> 8 is ((x * 255) >> 8) * (256 - s) >> 8, plus p.
// Every product fits a 16-bit lane (256 - s is at most 255), so each is the high half of a
// 16-bit multiply by the other factor times 256, two channels a lane; the sum held at 255 is a
// saturating byte add, and the result's alpha is 255.
template <bool kPremultiplied> [[gnu::always_inline]] inline V BlendOntoOpaqueArgb8(V d, V c, V s)
{
    const V evenBytes = Splat(0x00FF00FFu);
    const V times255 = Splat(0xFF00FF00u);
    // s * 256 in both halves, and (256 - s) * 256 as 0 - s * 256 in 16 bits (s is at least 1).
    const V s256 = _mm256_slli_epi16(_mm256_or_si256(s, _mm256_slli_epi32(s, 16)), 8);
    const V keep256 = _mm256_sub_epi16(_mm256_setzero_si256(), s256);
    auto kept = [&](V x) { return _mm256_mulhi_epu16(_mm256_mulhi_epu16(x, times255), keep256); };
    auto join = [](V evenLanes, V oddLanes)
    { return _mm256_or_si256(evenLanes, _mm256_slli_epi16(oddLanes, 8)); };
    V colour = c;
    if constexpr (!kPremultiplied)
        colour = join(_mm256_mulhi_epu16(_mm256_and_si256(c, evenBytes), s256),
                      _mm256_mulhi_epu16(_mm256_srli_epi16(c, 8), s256));
    // The alpha byte of every term is overwritten.
    const V destination = join(kept(_mm256_and_si256(d, evenBytes)), kept(_mm256_srli_epi16(d, 8)));
    return _mm256_or_si256(_mm256_adds_epu8(destination, colour), Splat(0xFF000000u));
}

// The ARGB mix of the blended store on eight lanes: c's RGB (weighted by s unless
// kPremultiplied) over d, without division where every pixel of d is opaque and no weight is 0.
template <bool kPremultiplied> [[gnu::always_inline]] inline V MixArgb8(V d, V c, V s)
{
    if (_mm256_testc_si256(d, Splat(0xFF000000u)) &&
        _mm256_movemask_epi8(_mm256_cmpeq_epi32(s, _mm256_setzero_si256())) == 0)
        return BlendOntoOpaqueArgb8<kPremultiplied>(d, c, s);
    const V rgb = _mm256_and_si256(c, Splat(0x00FFFFFFu));
    return BlendOverArgb8(d, s, kPremultiplied ? rgb : WeightRgb8(rgb, s));
}

// The mix of StoreBlendedRgbQuad on eight lanes: the destination weighted by
// 255 - s plus the colour weighted by s (or as it is, premultiplied), each
// channel product exact in a 16-bit lane; the alpha bytes carried along touch
// only the top byte, which is set.
template <bool kPremultiplied> [[gnu::always_inline]] inline V MixRgb8(V d, V c, V s)
{
    const V evenBytes = Splat(0x00FF00FFu);
    const V oddBytes = Splat(0xFF00FF00u);
    auto weigh = [&](V x, V k)
    {
        const V low = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(x, evenBytes), k), 8);
        const V high = _mm256_and_si256(_mm256_mullo_epi16(_mm256_srli_epi16(x, 8), k), oddBytes);
        return _mm256_or_si256(low, high);
    };
    const V ks = _mm256_or_si256(s, _mm256_slli_epi32(s, 16));
    const V kd = _mm256_sub_epi16(evenBytes, ks);
    const V colour = kPremultiplied ? c : weigh(c, ks);
    return _mm256_or_si256(_mm256_add_epi32(weigh(d, kd), colour), Splat(0xFF000000u));
}

// The blended store's choice on eight lanes: a lane to skip keeps d, a weight of 240 or more
// takes solid, any other the mix (made only when some lane needs it).
template <class Mix>
[[gnu::always_inline]] inline V BlendedResult(V d, V solid, V s, V skip, int skipBits, const Mix& mix)
{
    const V opaque = _mm256_cmpgt_epi32(s, Splat(239));
    V result = _mm256_movemask_epi8(opaque) == -1 ? solid : Select(opaque, solid, mix());
    if (skipBits != 0)
        result = Select(skip, d, result);
    return result;
}

// StoreBlendedArgbQuad (or StoreBlendedRgbQuad onto 32-bit RGB) on eight pixels.
// The pixels whose gate (the fetched alpha) is 8 or less are kept; of the
// others, a weight of 240 or more stores the colour opaque, anything between
// mixes it.
// The lanes of live alone are read and written (the last pixels of a span):
// the others are neither.
template <bool kPremultiplied, bool kRgb, bool kPartial>
[[gnu::always_inline]] inline void StoreBlended8(std::uint32_t* out, V c, V s, V gate, V live)
{
    const V skip = _mm256_cmpgt_epi32(Splat(9), gate);
    const int skipBits = _mm256_movemask_epi8(skip);
    if (skipBits == -1)
        return;
    const V d = kPartial ? _mm256_maskload_epi32(reinterpret_cast<const int*>(out), live)
                         : _mm256_loadu_si256(reinterpret_cast<const V*>(out));
    // The mix inlined: as a call it would pass its vectors through the stack.
    const V result = BlendedResult(
        d, _mm256_or_si256(c, Splat(0xFF000000u)), s, skip, skipBits, [&]() __attribute__((always_inline)) {
            if constexpr (kRgb)
                return MixRgb8<kPremultiplied>(d, c, s);
            return MixArgb8<kPremultiplied>(d, c, s);
        });
    if constexpr (kPartial)
        _mm256_maskstore_epi32(reinterpret_cast<int*>(out), live, result);
    else
        _mm256_storeu_si256(reinterpret_cast<V*>(out), result);
}

// Pack565 / Pack555 on eight lanes: a colour word cut to a 16-bit pixel in the low half.
template <bool k565> [[gnu::always_inline]] inline V Pack16(V c)
{
    const int redShift = k565 ? 8 : 9;
    const int greenShift = k565 ? 5 : 6;
    const V red = _mm256_and_si256(_mm256_srli_epi32(c, redShift), Splat(k565 ? 0xF800u : 0x7C00u));
    const V green = _mm256_and_si256(_mm256_srli_epi32(c, greenShift), Splat(k565 ? 0x07E0u : 0x03E0u));
    const V blue = _mm256_and_si256(_mm256_srli_epi32(c, 3), Splat(0x001Fu));
    return _mm256_or_si256(red, _mm256_or_si256(green, blue));
}

// Mix565 / Mix555 on eight lanes (each pixel in the low half of its lane): the destination's
// fields scaled by (255 - s) >> 3 in 32nds, plus the colour weighted by s (or as it is,
// premultiplied) cut to the fields, the sum kept to 16 bits.
template <bool k565, bool kPremultiplied> [[gnu::always_inline]] inline V Mix16(V d, V c, V s)
{
    V colour;
    if constexpr (kPremultiplied)
        colour = Pack16<k565>(c);
    else
    {
        const V w = _mm256_and_si256(
            _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_and_si256(c, Splat(0x00FF00FFu)), s), 8), Splat(0x00FF00FFu));
        const V g = _mm256_and_si256(_mm256_srli_epi32(_mm256_mullo_epi32(_mm256_and_si256(c, Splat(0xFF00u)), s),
                                                       k565 ? 13 : 14),
                                     Splat(k565 ? 0x07E0u : 0x03E0u));
        const V red = _mm256_and_si256(_mm256_srli_epi32(w, k565 ? 8 : 9), Splat(k565 ? 0xF800u : 0x7C00u));
        const V blue = _mm256_and_si256(_mm256_srli_epi32(w, 3), Splat(0x001Fu));
        colour = _mm256_or_si256(red, _mm256_or_si256(g, blue));
    }
    const V k = _mm256_srli_epi32(_mm256_sub_epi32(Splat(255), s), 3);
    const std::uint32_t redBlue = k565 ? 0xF81Fu : 0x7C1Fu;
    const std::uint32_t greenField = k565 ? 0x07E0u : 0x03E0u;
    const V rb = _mm256_and_si256(_mm256_srli_epi32(_mm256_mullo_epi32(_mm256_and_si256(d, Splat(redBlue)), k), 5),
                                  Splat(redBlue));
    const V g = _mm256_and_si256(_mm256_srli_epi32(_mm256_mullo_epi32(_mm256_and_si256(d, Splat(greenField)), k), 5),
                                 Splat(greenField));
    return _mm256_and_si256(_mm256_add_epi32(_mm256_or_si256(rb, g), colour), Splat(0xFFFFu));
}

// StoreBlended8 onto eight 16-bit pixels (5:6:5 or 5:5:5): the same thresholds, Pack16 for the
// opaque store and Mix16 for the mix. Partial blocks go through a copy of the live pixels.
template <bool kPremultiplied, bool k565, bool kPartial>
[[gnu::always_inline]] inline void StoreBlended16(std::uint16_t* out, V c, V s, V gate, V live)
{
    const V skip = _mm256_cmpgt_epi32(Splat(9), gate);
    const int skipBits = _mm256_movemask_epi8(skip);
    if (skipBits == -1)
        return;
    alignas(16) std::uint16_t copy[8] = {};
    const int count = kPartial ? __builtin_popcount(static_cast<unsigned>(_mm256_movemask_epi8(live))) / 4 : 8;
    std::uint16_t* at = out;
    if constexpr (kPartial)
    {
        for (int i = 0; i < count; ++i)
            copy[i] = out[i];
        at = copy;
    }
    const V d = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
    const V result = BlendedResult(d, Pack16<k565>(c), s, skip, skipBits,
                                   [&] { return Mix16<k565, kPremultiplied>(d, c, s); });
    const V packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(result, result), 0x08);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm256_castsi256_si128(packed));
    if constexpr (kPartial)
    {
        for (int i = 0; i < count; ++i)
            out[i] = copy[i];
    }
}

// Whether the eight lanes' texel indices run first, first + 1, ... first + 7
// with first below limit: then every texel the lanes read lies within the
// texture, one row of consecutive words, and plain loads read exactly what the
// gathers would. A picture moved without rotation or scale reads so (the
// rasterizer's truncated steps, 65535 for 65536, drift by a texel only once in
// thousands of pixels); anything turned or scaled gathers.
[[gnu::always_inline]] inline bool ConsecutiveIndices(V index, std::uint32_t limit, std::uint32_t* first)
{
    *first = static_cast<std::uint32_t>(_mm256_cvtsi256_si32(index));
    const V expected = _mm256_add_epi32(Splat(*first), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    return *first < limit && _mm256_movemask_epi8(_mm256_cmpeq_epi32(index, expected)) == -1;
}

// The first index below which eight consecutive texels, plus reach more words
// past them, lie within the texture (0 when none do).
inline std::uint32_t ConsecutiveLimit(const RasterTexture& texture, std::uint32_t reach)
{
    const auto count = static_cast<std::uint32_t>(texture.texelCount);
    return count > reach + 7u ? count - reach - 7u : 0u;
}

V LoadRow(const std::uint32_t* at)
{
    return _mm256_loadu_si256(reinterpret_cast<const V*>(at));
}

// The filtered colour from the sums of the taps' red and blue (one word, each times its tap's
// alpha weight) and green: the top byte of each channel's sum, in its place.
[[gnu::always_inline]] inline V WeightedColour(V rb, V g)
{
    return _mm256_srli_epi32(
        _mm256_or_si256(_mm256_and_si256(rb, Splat(0xFF00FF00u)), _mm256_and_si256(g, Splat(0x00FF0000u))), 8);
}

// Whether, in every lane, three of the four taps weigh nothing. A tap whose weight along one
// axis is the smaller one, m (at most half of 65536), has a weight (m x M) >> 16 below m; its
// alpha (weight x texel alpha) >> 16 is 0 for every texel alpha up to 255 while that weight is
// at most 257, so for every m up to 258. A picture moved onto whole pixels samples so: a texel
// centre give or take the rasterizer's drift of a 65536th a pixel.
[[gnu::always_inline]] inline bool OneTapEnough(V fx, V gx, V fy, V gy)
{
    const V smaller = _mm256_max_epu32(_mm256_min_epu32(fx, gx), _mm256_min_epu32(fy, gy));
    return _mm256_movemask_epi8(_mm256_cmpgt_epi32(Splat(259), smaller)) == -1;
}

// The four-tap filter where OneTapEnough holds: the heavier tap of each axis alone, the others
// adding nothing to any sum, so the result is the four-tap result bit for bit. i is the upper
// left tap's index.
[[gnu::always_inline]] inline V FetchOneTap(const RasterTexture& texture, V i, V fx, V gx, V fy, V gy,
                                            std::uint32_t limit, V* alpha)
{
    const V width = Splat(static_cast<std::uint32_t>(texture.width));
    const V right = _mm256_cmpgt_epi32(fx, gx); // the right-hand column weighs more
    const V below = _mm256_cmpgt_epi32(fy, gy); // the lower row weighs more
    const V index = _mm256_add_epi32(_mm256_sub_epi32(i, right), _mm256_and_si256(below, width));
    std::uint32_t first;
    const V texel = ConsecutiveIndices(index, limit, &first)
                        ? LoadRow(texture.texels + first)
                        : ReadTexels(texture, index, Splat(static_cast<std::uint32_t>(texture.texelCount)));
    const V wx = _mm256_max_epu32(fx, gx);
    const V wy = _mm256_max_epu32(fy, gy);
    const V a = _mm256_srli_epi32(
        _mm256_mullo_epi32(_mm256_srli_epi32(_mm256_mullo_epi32(wx, wy), 16), _mm256_srli_epi32(texel, 24)), 16);
    *alpha = a;
    if (_mm256_testz_si256(a, a))
        return _mm256_setzero_si256();
    return WeightedColour(_mm256_mullo_epi32(_mm256_and_si256(texel, Splat(0x00FF00FFu)), a),
                          _mm256_mullo_epi32(_mm256_and_si256(texel, Splat(0x0000FF00u)), a));
}

// FetchBilinear on eight lanes; returns the colour, alpha in *alpha. limit is
// ConsecutiveLimit(texture, width + 1), the reach of the lower right tap.
[[gnu::always_inline]] inline V FetchBilinear8(const RasterTexture& texture, V u, V v, std::uint32_t limit,
                                               V* alpha)
{
    const V width = Splat(static_cast<std::uint32_t>(texture.width));
    const V count = Splat(static_cast<std::uint32_t>(texture.texelCount));
    const V us = _mm256_sub_epi32(u, Splat(0x8000u));
    const V vs = _mm256_sub_epi32(v, Splat(0x8000u));
    const V column = _mm256_srai_epi32(us, 16);
    const V row = _mm256_srai_epi32(vs, 16);
    const V i = _mm256_add_epi32(_mm256_mullo_epi32(row, width), column);
    const V one = Splat(1);
    const V fraction = Splat(0xFFFEu);
    const V full = Splat(0x10000u);
    const V fx = _mm256_add_epi32(_mm256_and_si256(us, fraction), one);
    const V fy = _mm256_add_epi32(_mm256_and_si256(vs, fraction), one);
    const V gx = _mm256_sub_epi32(full, fx);
    const V gy = _mm256_sub_epi32(full, fy);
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
        t10 = ReadTexels(texture, _mm256_add_epi32(i, one), count);
        t01 = ReadTexels(texture, _mm256_add_epi32(i, width), count);
        t11 = ReadTexels(texture, _mm256_add_epi32(_mm256_add_epi32(i, width), one), count);
    }
    // Four clear taps in every lane make a clear sample: a glow's empty middle costs no
    // arithmetic.
    const V tapAlphas =
        _mm256_and_si256(_mm256_or_si256(_mm256_or_si256(t00, t10), _mm256_or_si256(t01, t11)), Splat(0xFF000000u));
    if (_mm256_testz_si256(tapAlphas, tapAlphas))
    {
        *alpha = _mm256_setzero_si256();
        return _mm256_setzero_si256();
    }

    auto weight = [](V a, V b) { return _mm256_srli_epi32(_mm256_mullo_epi32(a, b), 16); };
    auto tapAlpha = [](V w, V t)
    { return _mm256_srli_epi32(_mm256_mullo_epi32(w, _mm256_srli_epi32(t, 24)), 16); };
    const V a00 = tapAlpha(weight(gx, gy), t00);
    const V a10 = tapAlpha(weight(fx, gy), t10);
    const V a01 = tapAlpha(weight(gx, fy), t01);
    const V a11 = tapAlpha(weight(fx, fy), t11);

    const V rbMask = Splat(0x00FF00FFu);
    const V gMask = Splat(0x0000FF00u);
    auto sum = [&](V mask)
    {
        return _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(_mm256_and_si256(t00, mask), a00),
                                                 _mm256_mullo_epi32(_mm256_and_si256(t10, mask), a10)),
                                _mm256_add_epi32(_mm256_mullo_epi32(_mm256_and_si256(t01, mask), a01),
                                                 _mm256_mullo_epi32(_mm256_and_si256(t11, mask), a11)));
    };
    const V rb = sum(rbMask);
    const V g = sum(gMask);
    *alpha = _mm256_add_epi32(_mm256_add_epi32(a00, a10), _mm256_add_epi32(a01, a11));
    return WeightedColour(rb, g);
}

// FetchNearest on eight lanes. limit is ConsecutiveLimit(texture, 0).
[[gnu::always_inline]] inline V FetchNearest8(const RasterTexture& texture, V u, V v, std::uint32_t limit)
{
    const V width = Splat(static_cast<std::uint32_t>(texture.width));
    const V count = Splat(static_cast<std::uint32_t>(texture.texelCount));
    const V index =
        _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(v, 16), width), _mm256_srli_epi32(u, 16));
    std::uint32_t first;
    if (ConsecutiveIndices(index, limit, &first))
        return LoadRow(texture.texels + first);
    return ReadTexels(texture, index, count);
}

// The tint of TexturedPixel::Store on eight lanes: each channel of the fetched
// colour times its factor, shifted down by 8 (after a bilinear fetch also times
// the alpha factor, keeping the colour premultiplied); the weight is the alpha
// factor times the fetched alpha, shifted down by 8. Every product is of two
// values below 256, exact in one 16-bit multiply-add per lane.
[[gnu::always_inline]] inline V Tint8(V colour, V alpha, const SpanTint& tint, bool bilinear, V* weight)
{
    const V byte = Splat(0xFFu);
    const V ka = Splat(tint.a);
    auto channel = [&](int shift, std::uint32_t factor)
    {
        V x = _mm256_srli_epi32(_mm256_madd_epi16(_mm256_and_si256(_mm256_srli_epi32(colour, shift), byte),
                                                  Splat(factor)),
                                8);
        if (bilinear)
            x = _mm256_srli_epi32(_mm256_madd_epi16(x, ka), 8);
        return _mm256_slli_epi32(x, shift);
    };
    *weight = _mm256_srli_epi32(_mm256_madd_epi16(ka, alpha), 8);
    return _mm256_or_si256(channel(16, tint.r), _mm256_or_si256(channel(8, tint.g), channel(0, tint.b)));
}

// Eight fetched samples (colour and alpha) stored as TexturedPixel::Store stores them, tinted or
// not. A pixel whose sample is clear is left as it is (as the one-pixel form leaves any alpha up
// to 8): eight clear lanes store nothing.
// The destination layouts of the spans: 32-bit ARGB and RGB, 16-bit 5:6:5 and 5:5:5.
constexpr int kArgb = 0;
constexpr int kRgb32 = 1;
constexpr int k565 = 2;
constexpr int k555 = 3;
template <int kLayout> using LayoutPixel = std::conditional_t<(kLayout >= k565), std::uint16_t, std::uint32_t>;

template <bool kBilinear, int kLayout, bool kPartial>
[[gnu::always_inline]] inline void StoreBlendedLayout(LayoutPixel<kLayout>* pixel, V c, V s, V gate, V live)
{
    if constexpr (kLayout >= k565)
        StoreBlended16<kBilinear, kLayout == k565, kPartial>(pixel, c, s, gate, live);
    else
        StoreBlended8<kBilinear, kLayout == kRgb32, kPartial>(pixel, c, s, gate, live);
}

template <bool kBilinear, int kLayout, bool kTint, bool kPartial>
[[gnu::always_inline]] inline void StoreSample8(LayoutPixel<kLayout>* pixel, V colour, V alpha, const SpanTint& tint,
                                                V live)
{
    if (_mm256_testz_si256(alpha, alpha))
        return;
    if constexpr (kTint)
    {
        V weight;
        const V tinted = Tint8(colour, alpha, tint, kBilinear, &weight);
        StoreBlendedLayout<kBilinear, kLayout, kPartial>(pixel, tinted, weight, alpha, live);
    }
    else
        StoreBlendedLayout<kBilinear, kLayout, kPartial>(pixel, colour, alpha, alpha, live);
}

// A coordinate of eight consecutive pixels: start for the first, then a step more each.
inline V Steps(std::uint32_t start, std::uint32_t step)
{
    return _mm256_add_epi32(Splat(start), _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), Splat(step)));
}

template <bool kBilinear, int kLayout, bool kTint, class Pixel = LayoutPixel<kLayout>>
Pixel* Span(Pixel* pixel, Pixel* stop, std::uint32_t& u, std::uint32_t& v, std::uint32_t du, std::uint32_t dv,
            const RasterTexture& textureIn, const SpanTint& tintIn)
{
    // Copies the stores to the pixels cannot change: read once, not once a block.
    const RasterTexture texture = textureIn;
    const SpanTint tint = tintIn;
    const V lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    V us = Steps(u, du);
    V vs = Steps(v, dv);
    const V du8 = Splat(du * 8u);
    const V dv8 = Splat(dv * 8u);
    const std::uint32_t limit =
        ConsecutiveLimit(texture, kBilinear ? static_cast<std::uint32_t>(texture.width) + 1u : 0u);
    // Eight pixels from pixel on; only the lanes of live are stored when partial. The lanes past
    // the span fetch like the others (their texels are read only where they lie in the texture)
    // and are thrown away.
    auto block = [&]<bool kPartial>(V live)
    {
        V alpha;
        V colour;
        if constexpr (kBilinear)
            colour = FetchBilinear8(texture, us, vs, limit, &alpha);
        else
        {
            colour = FetchNearest8(texture, us, vs, limit);
            alpha = _mm256_srli_epi32(colour, 24);
        }
        StoreSample8<kBilinear, kLayout, kTint, kPartial>(pixel, colour, alpha, tint, live);
    };
    for (; stop - pixel >= 8; pixel += 8)
    {
        block.template operator()<false>(lane);
        us = _mm256_add_epi32(us, du8);
        vs = _mm256_add_epi32(vs, dv8);
        u += du * 8u;
        v += dv * 8u;
    }
    // The last one to seven pixels as one partial block.
    const auto left = static_cast<std::uint32_t>(stop - pixel);
    if (left > 0)
    {
        block.template operator()<true>(_mm256_cmpgt_epi32(Splat(left), lane));
        pixel = stop;
        u += du * left;
        v += dv * left;
    }
    return pixel;
}

// The rows of BlendedRowAvx2 and BlendedSamplesAvx2: the span's blocks with the samples (each a
// fetched colour with its fetched alpha in the top byte) loaded as they lie, the last one to
// seven read and stored through the lanes that are live. A smoothed fetch gives its colour
// without the alpha byte, so that byte is cleared from the colour here.
template <bool kBilinear, int kLayout, bool kTint>
void SampleRow(LayoutPixel<kLayout>* pixel, const std::uint32_t* samples, std::int64_t count, const SpanTint& tintIn)
{
    const SpanTint tint = tintIn;
    const V lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    auto block = [&]<bool kPartial>(V sample, V live)
    {
        const V colour = kBilinear ? _mm256_and_si256(sample, Splat(0x00FFFFFFu)) : sample;
        StoreSample8<kBilinear, kLayout, kTint, kPartial>(pixel, colour, _mm256_srli_epi32(sample, 24), tint, live);
    };
    std::int64_t k = 0;
    for (; count - k >= 8; k += 8, pixel += 8)
        block.template operator()<false>(LoadRow(samples + k), lane);
    if (k < count)
    {
        const V live = _mm256_cmpgt_epi32(Splat(static_cast<std::uint32_t>(count - k)), lane);
        block.template operator()<true>(_mm256_maskload_epi32(reinterpret_cast<const int*>(samples + k), live), live);
    }
}

template <int kLayout>
void ChooseSampleRow(void* pixel, const std::uint32_t* samples, std::int64_t count, bool bilinear,
                     const SpanTint* tint)
{
    static const SpanTint kNoTint{};
    auto* at = static_cast<LayoutPixel<kLayout>*>(pixel);
    if (tint != nullptr)
        bilinear ? SampleRow<true, kLayout, true>(at, samples, count, *tint)
                 : SampleRow<false, kLayout, true>(at, samples, count, *tint);
    else
        bilinear ? SampleRow<true, kLayout, false>(at, samples, count, kNoTint)
                 : SampleRow<false, kLayout, false>(at, samples, count, kNoTint);
}

template <int kLayout>
LayoutPixel<kLayout>* ChooseSpan(LayoutPixel<kLayout>* pixel, LayoutPixel<kLayout>* stop, std::uint32_t& u,
                                 std::uint32_t& v, std::uint32_t du, std::uint32_t dv, const RasterTexture& texture,
                                 bool bilinear, const SpanTint* tint)
{
    static const SpanTint kNoTint{};
    if (tint != nullptr)
        return bilinear ? Span<true, kLayout, true>(pixel, stop, u, v, du, dv, texture, *tint)
                        : Span<false, kLayout, true>(pixel, stop, u, v, du, dv, texture, *tint);
    return bilinear ? Span<true, kLayout, false>(pixel, stop, u, v, du, dv, texture, kNoTint)
                    : Span<false, kLayout, false>(pixel, stop, u, v, du, dv, texture, kNoTint);
}

} // namespace

std::uint32_t* BlendedArgbSpanAvx2(std::uint32_t* pixel, std::uint32_t* stop, std::uint32_t& u,
                                   std::uint32_t& v, std::uint32_t du, std::uint32_t dv,
                                   const RasterTexture& texture, bool bilinear, const SpanTint* tint)
{
    return ChooseSpan<kArgb>(pixel, stop, u, v, du, dv, texture, bilinear, tint);
}

std::uint32_t* BlendedRgbSpanAvx2(std::uint32_t* pixel, std::uint32_t* stop, std::uint32_t& u,
                                  std::uint32_t& v, std::uint32_t du, std::uint32_t dv,
                                  const RasterTexture& texture, bool bilinear, const SpanTint* tint)
{
    return ChooseSpan<kRgb32>(pixel, stop, u, v, du, dv, texture, bilinear, tint);
}

std::uint16_t* Blended16SpanAvx2(std::uint16_t* pixel, std::uint16_t* stop, std::uint32_t& u, std::uint32_t& v,
                                 std::uint32_t du, std::uint32_t dv, const RasterTexture& texture, bool bilinear,
                                 const SpanTint* tint, bool is565)
{
    return is565 ? ChooseSpan<k565>(pixel, stop, u, v, du, dv, texture, bilinear, tint)
                 : ChooseSpan<k555>(pixel, stop, u, v, du, dv, texture, bilinear, tint);
}

std::uint32_t* OpaqueSpanAvx2(std::uint32_t* pixel, std::uint32_t* stop, std::uint32_t& u, std::uint32_t& v,
                              std::uint32_t du, std::uint32_t dv, const RasterTexture& textureIn)
{
    const RasterTexture texture = textureIn;
    V us = Steps(u, du);
    V vs = Steps(v, dv);
    const V du8 = Splat(du * 8u);
    const V dv8 = Splat(dv * 8u);
    const V width = Splat(static_cast<std::uint32_t>(texture.width));
    const V count = Splat(static_cast<std::uint32_t>(texture.texelCount));
    const V alpha = Splat(0xFF000000u);
    for (; stop - pixel >= 8; pixel += 8)
    {
        const V index =
            _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(vs, 16), width), _mm256_srli_epi32(us, 16));
        _mm256_storeu_si256(reinterpret_cast<V*>(pixel), _mm256_or_si256(ReadTexels(texture, index, count), alpha));
        us = _mm256_add_epi32(us, du8);
        vs = _mm256_add_epi32(vs, dv8);
        u += du * 8u;
        v += dv * 8u;
    }
    return pixel;
}

void BlendedRowAvx2(std::uint32_t* pixel, const std::uint32_t* texels, std::int64_t count, bool rgb,
                    const SpanTint* tint)
{
    rgb ? ChooseSampleRow<kRgb32>(pixel, texels, count, false, tint)
        : ChooseSampleRow<kArgb>(pixel, texels, count, false, tint);
}

void BlendedSamplesAvx2(void* pixel, const std::uint32_t* samples, std::int64_t count, int layout, bool bilinear,
                        const SpanTint* tint)
{
    switch (layout)
    {
    case kRgb32:
        ChooseSampleRow<kRgb32>(pixel, samples, count, bilinear, tint);
        break;
    case k565:
        ChooseSampleRow<k565>(pixel, samples, count, bilinear, tint);
        break;
    case k555:
        ChooseSampleRow<k555>(pixel, samples, count, bilinear, tint);
        break;
    default:
        ChooseSampleRow<kArgb>(pixel, samples, count, bilinear, tint);
        break;
    }
}

void DivideLanesAvx2(const std::uint32_t* n, const std::uint32_t* d, std::uint32_t* out, std::size_t count)
{
    for (std::size_t i = 0; i + 8 <= count; i += 8)
    {
        const V q = Divide(_mm256_loadu_si256(reinterpret_cast<const V*>(n + i)),
                           Reciprocal(_mm256_loadu_si256(reinterpret_cast<const V*>(d + i))));
        _mm256_storeu_si256(reinterpret_cast<V*>(out + i), q);
    }
}

template <bool kPremultiplied>
void MixArgbLanes(const std::uint32_t* d, const std::uint32_t* s, const std::uint32_t* c, std::uint32_t* out,
                  std::size_t count)
{
    for (std::size_t i = 0; i + 8 <= count; i += 8)
    {
        const V result = MixArgb8<kPremultiplied>(_mm256_loadu_si256(reinterpret_cast<const V*>(d + i)),
                                                  _mm256_loadu_si256(reinterpret_cast<const V*>(c + i)),
                                                  _mm256_loadu_si256(reinterpret_cast<const V*>(s + i)));
        _mm256_storeu_si256(reinterpret_cast<V*>(out + i), result);
    }
}

void BlendOverArgbLanesAvx2(const std::uint32_t* d, const std::uint32_t* s, const std::uint32_t* p,
                            std::uint32_t* out, std::size_t count)
{
    MixArgbLanes<true>(d, s, p, out, count);
}

void WeightedBlendOverArgbLanesAvx2(const std::uint32_t* d, const std::uint32_t* s, const std::uint32_t* c,
                                    std::uint32_t* out, std::size_t count)
{
    MixArgbLanes<false>(d, s, c, out, count);
}

#else

// Never chosen without AVX2 (BestRasterSimd): nothing is done here.
std::uint32_t* BlendedArgbSpanAvx2(std::uint32_t* pixel, std::uint32_t*, std::uint32_t&, std::uint32_t&,
                                   std::uint32_t, std::uint32_t, const RasterTexture&, bool, const SpanTint*)
{
    return pixel;
}

void BlendOverArgbLanesAvx2(const std::uint32_t*, const std::uint32_t*, const std::uint32_t*, std::uint32_t*,
                            std::size_t)
{
}

void WeightedBlendOverArgbLanesAvx2(const std::uint32_t*, const std::uint32_t*, const std::uint32_t*,
                                    std::uint32_t*, std::size_t)
{
}

std::uint32_t* BlendedRgbSpanAvx2(std::uint32_t* pixel, std::uint32_t*, std::uint32_t&, std::uint32_t&,
                                  std::uint32_t, std::uint32_t, const RasterTexture&, bool, const SpanTint*)
{
    return pixel;
}

void DivideLanesAvx2(const std::uint32_t*, const std::uint32_t*, std::uint32_t*, std::size_t) {}

void BlendedRowAvx2(std::uint32_t*, const std::uint32_t*, std::int64_t, bool, const SpanTint*) {}

void BlendedSamplesAvx2(void*, const std::uint32_t*, std::int64_t, int, bool, const SpanTint*) {}

std::uint16_t* Blended16SpanAvx2(std::uint16_t* pixel, std::uint16_t*, std::uint32_t&, std::uint32_t&, std::uint32_t,
                                 std::uint32_t, const RasterTexture&, bool, const SpanTint*, bool)
{
    return pixel;
}

std::uint32_t* OpaqueSpanAvx2(std::uint32_t* pixel, std::uint32_t*, std::uint32_t&, std::uint32_t&, std::uint32_t,
                              std::uint32_t, const RasterTexture&)
{
    return pixel;
}

#endif

} // namespace Plox
