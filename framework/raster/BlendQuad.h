#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Four pixels of the 32-bit ARGB blend at once, each bit for bit the result
// of the one-pixel operators in PixelOps.h. Every product is of two values
// below 32768, so one 16-bit multiply-add per 32-bit lane gives it exactly,
// and the channel quotients are taken by single-precision division (see
// DivideQuad). Without SSE2 the rasterizer keeps its one-pixel path.
namespace Plox
{

#if defined(__SSE2__)

inline constexpr bool kHaveBlendQuad = true;

namespace Detail
{

// a x b for four 32-bit lanes whose values are 0 .. 32767.
inline __m128i MulQuad(__m128i a, __m128i b)
{
    return _mm_madd_epi16(a, b);
}

// n / d truncated in four lanes, for n below 2^17 and d from 1 to 256. Both
// convert to floats exactly, and the correctly rounded quotient n / d lies
// within half a unit in the last place of the true value, that is below
// 2^-7 / d: less than the distance 1 / d from any fraction to the next whole
// number, so truncating the float gives the whole quotient.
inline __m128i DivideQuad(__m128i n, __m128i d)
{
    return _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(n), _mm_cvtepi32_ps(d)));
}

// Lanes of mask take a, the others b.
inline __m128i SelectQuad(__m128i mask, __m128i a, __m128i b)
{
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

} // namespace Detail

// Four words as the lanes 0 to 3.
inline __m128i LanesOf(const std::uint32_t* w)
{
    return _mm_set_epi32(static_cast<int>(w[3]), static_cast<int>(w[2]), static_cast<int>(w[1]),
                         static_cast<int>(w[0]));
}

// BlendOverArgb on four lanes: d the destination pixels, s the weights
// (0-255), p the weighted source channels as 0x00RRGGBB.
inline __m128i BlendOverArgbQuad(__m128i d, __m128i s, __m128i p)
{
    using Detail::MulQuad;
    const __m128i byte = _mm_set1_epi32(0xFF);
    const __m128i k256 = _mm_set1_epi32(256);
    const __m128i da = _mm_srli_epi32(d, 24);
    const __m128i keep = _mm_sub_epi32(k256, s);
    const __m128i total = _mm_sub_epi32(k256, _mm_srli_epi32(MulQuad(_mm_sub_epi32(k256, da), keep), 8));
    // A zero total (zero weight over a transparent pixel) divides by 1 and
    // leaves transparent black below.
    const __m128i zero = _mm_cmpeq_epi32(total, _mm_setzero_si128());
    const __m128i divisor = _mm_sub_epi32(total, zero);
    auto channel = [&](int shift)
    {
        const __m128i dc = _mm_and_si128(_mm_srli_epi32(d, shift), byte);
        const __m128i pc = _mm_and_si128(_mm_srli_epi32(p, shift), byte);
        const __m128i kept = MulQuad(_mm_srli_epi32(MulQuad(dc, da), 8), keep);
        const __m128i q = Detail::DivideQuad(_mm_add_epi32(kept, _mm_slli_epi32(pc, 8)), divisor);
        const __m128i over = _mm_cmpgt_epi32(q, byte);
        return _mm_slli_epi32(Detail::SelectQuad(over, byte, q), shift);
    };
    const __m128i alpha = _mm_slli_epi32(_mm_sub_epi32(total, _mm_set1_epi32(1)), 24);
    const __m128i out = _mm_or_si128(_mm_or_si128(alpha, channel(16)), _mm_or_si128(channel(8), channel(0)));
    return _mm_andnot_si128(zero, out);
}

// Each RGB byte x of c becomes (x x s) >> 8, as WeightRgb32, on four lanes.
inline __m128i WeightRgbQuad(__m128i c, __m128i s)
{
    const __m128i byte = _mm_set1_epi32(0xFF);
    auto channel = [&](int shift)
    {
        const __m128i x = _mm_and_si128(_mm_srli_epi32(c, shift), byte);
        return _mm_slli_epi32(_mm_srli_epi32(Detail::MulQuad(x, s), 8), shift);
    };
    return _mm_or_si128(channel(16), _mm_or_si128(channel(8), channel(0)));
}

namespace Detail
{

// The thresholds of the blended textured store onto four 32-bit pixels at
// out: a gate (the fetched alpha) of 8 or less keeps the pixel, a weight of
// 240 or more stores the colour opaque, anything between stores
// mix(destination pixels).
template <class Mix>
inline void StoreBlendedQuad(std::uint32_t* out, __m128i c, __m128i s, __m128i gate, Mix mix)
{
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    const __m128i skip = _mm_cmplt_epi32(gate, _mm_set1_epi32(9));
    const __m128i opaque = _mm_cmpgt_epi32(s, _mm_set1_epi32(239));
    const int skipBits = _mm_movemask_epi8(skip);
    if (skipBits == 0xFFFF)
    {
        return;
    }
    const __m128i solid = _mm_or_si128(c, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    __m128i result;
    if (_mm_movemask_epi8(opaque) == 0xFFFF)
    {
        result = solid;
    }
    else
    {
        result = SelectQuad(opaque, solid, mix(d));
    }
    if (skipBits != 0)
    {
        result = SelectQuad(skip, d, result);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), result);
}

} // namespace Detail

// The blended textured store onto four ARGB pixels at out: a fetched alpha
// (gate) of 8 or less keeps the pixel, a weight of 240 or more stores the
// colour opaque, anything between blends it with that weight. Without a tint
// the weight is the fetched alpha. colour is straight ARGB, or after a
// bilinear fetch the premultiplied RGB.
template <bool kPremultiplied>
inline void StoreBlendedArgbQuad(std::uint32_t* out, __m128i c, __m128i s, __m128i gate)
{
    Detail::StoreBlendedQuad(out, c, s, gate,
                             [&](__m128i d)
                             {
                                 const __m128i rgb = _mm_and_si128(c, _mm_set1_epi32(0x00FFFFFF));
                                 const __m128i p = kPremultiplied ? rgb : WeightRgbQuad(rgb, s);
                                 return BlendOverArgbQuad(d, s, p);
                             });
}

// The same store onto four 32-bit RGB pixels, mixing as MixRgb32: the
// destination weighted by 255 - s plus the colour weighted by s (or taken as
// it is after a bilinear fetch, premultiplied). Each 8-bit channel times an
// 8-bit weight is exact in a 16-bit lane, and only the low 24 bits of the sum
// are kept, so the alpha bytes carried along change nothing.
template <bool kPremultiplied>
inline void StoreBlendedRgbQuad(std::uint32_t* out, __m128i c, __m128i s, __m128i gate)
{
    Detail::StoreBlendedQuad(out, c, s, gate,
                             [&](__m128i d)
                             {
                                 const __m128i evenBytes = _mm_set1_epi32(0x00FF00FF);
                                 const __m128i oddBytes = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
                                 // Each byte x of v times the weight k of its 16-bit lane, as (x x k) >> 8.
                                 auto weigh = [&](__m128i v, __m128i k)
                                 {
                                     const __m128i low =
                                         _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(v, evenBytes), k), 8);
                                     const __m128i high =
                                         _mm_and_si128(_mm_mullo_epi16(_mm_srli_epi16(v, 8), k), oddBytes);
                                     return _mm_or_si128(low, high);
                                 };
                                 const __m128i ks = _mm_or_si128(s, _mm_slli_epi32(s, 16));
                                 const __m128i kd = _mm_sub_epi16(evenBytes, ks);
                                 const __m128i colour = kPremultiplied ? c : weigh(c, ks);
                                 return _mm_or_si128(_mm_add_epi32(weigh(d, kd), colour),
                                                     _mm_set1_epi32(static_cast<int>(0xFF000000u)));
                             });
}

#else

inline constexpr bool kHaveBlendQuad = false;

#endif

} // namespace Plox
