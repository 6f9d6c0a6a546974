#pragma once

// The sixteen-pixel lanes (__m512i) of the blit row kernels, for the file
// compiled for AVX-512 (F and BW) alone; included by BlitLanes.h after the
// narrower lanes, with the same internal linkage. Only what the source-over
// kernel uses is here.
#include <immintrin.h>

#include <cstdint>

namespace Plox::BlitRows
{
namespace
{

using V16 = __m512i;

template <> inline V16 Splat32<V16>(std::uint32_t x)
{
    return _mm512_set1_epi32(static_cast<int>(x));
}
inline V16 Load(const std::uint32_t* p, V16)
{
    return _mm512_loadu_si512(p);
}
inline void Store(std::uint32_t* p, V16 v)
{
    _mm512_storeu_si512(p, v);
}
inline V16 And(V16 a, V16 b)
{
    return _mm512_and_si512(a, b);
}
inline V16 Or(V16 a, V16 b)
{
    return _mm512_or_si512(a, b);
}
inline V16 Add16(V16 a, V16 b)
{
    return _mm512_add_epi16(a, b);
}
inline V16 Sub16(V16 a, V16 b)
{
    return _mm512_sub_epi16(a, b);
}
inline V16 Add32(V16 a, V16 b)
{
    return _mm512_add_epi32(a, b);
}
inline V16 Sub32(V16 a, V16 b)
{
    return _mm512_sub_epi32(a, b);
}
template <int n> V16 Shr16(V16 a)
{
    return _mm512_srli_epi16(a, n);
}
template <int n> V16 Shr32(V16 a)
{
    return _mm512_srli_epi32(a, n);
}
template <int n> V16 Shl32(V16 a)
{
    return _mm512_slli_epi32(a, n);
}
inline V16 MulLo16(V16 a, V16 b)
{
    return _mm512_mullo_epi16(a, b);
}
inline V16 MulHiU16(V16 a, V16 b)
{
    return _mm512_mulhi_epu16(a, b);
}
inline V16 Zero(V16)
{
    return _mm512_setzero_si512();
}
inline bool AllLanesZero(V16 a)
{
    return _mm512_test_epi32_mask(a, a) == 0;
}
// Converting an invalid quotient (0 / 0) gives 0x80000000, as with AVX2.
inline V16 DivideTruncated(V16 n, V16 d)
{
    return _mm512_cvttps_epi32(_mm512_div_ps(_mm512_cvtepi32_ps(n), _mm512_cvtepi32_ps(d)));
}
// QuotientOfSmall of the eight-lane form: the division itself.
inline V16 QuotientOfSmall(V16 n, V16 d)
{
    return DivideTruncated(n, d);
}
inline bool AllAlphaZero(V16 p)
{
    return _mm512_test_epi32_mask(p, _mm512_set1_epi32(static_cast<int>(0xFF000000u))) == 0;
}
inline bool AllAlphaFull(V16 p)
{
    const V16 alpha = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    return _mm512_cmpneq_epi32_mask(_mm512_and_si512(p, alpha), alpha) == 0;
}
inline V16 Gather(const std::uint32_t* table, const std::uint8_t* idx, V16)
{
    alignas(64) std::uint32_t lanes[16];
    for (int i = 0; i < 16; ++i)
    {
        lanes[i] = table[idx[i]];
    }
    return _mm512_load_si512(lanes);
}
inline V16 ByteToBothHalves(V16 a)
{
    // Byte 0 of each 32-bit lane to its bytes 0 and 2 (0x80: zero), within
    // each 128-bit quarter.
    const V16 pattern = _mm512_broadcast_i32x4(
        _mm_setr_epi32(int(0x80008000u), int(0x80048004u), int(0x80088008u), int(0x800C800Cu)));
    return _mm512_shuffle_epi8(a, pattern);
}

} // namespace
} // namespace Plox::BlitRows
