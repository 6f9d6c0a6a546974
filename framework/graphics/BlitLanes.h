#pragma once

// Lane operations of the blit row kernels, one overload per vector width:
// __m128i (SSE2, four pixels) always on x86-64, __m256i (AVX2, eight pixels)
// when the including file is compiled for AVX2. Everything here has internal
// linkage: the SSE2 and AVX2 files each get their own copy, so the linker can
// never hand a baseline caller a function built with AVX2 instructions.
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__AVX2__)
#include <immintrin.h>
#endif

#include <cstdint>

#if defined(__SSE2__)

namespace Plox::BlitRows
{
namespace
{

using V4 = __m128i;

// The value, hidden from the compiler: a constant vector made once before a
// row loop stays in a register (or is read from memory) through the loop,
// where the compiler would otherwise build it again from an immediate at
// every use, several instructions each time.
template <typename V> V Opaque(V v)
{
    asm("" : "+v"(v));
    return v;
}

template <typename V> constexpr int kLanes = int(sizeof(V) / sizeof(std::uint32_t));

template <typename V> V Splat32(std::uint32_t x);
template <> inline V4 Splat32<V4>(std::uint32_t x)
{
    return _mm_set1_epi32(static_cast<int>(x));
}
template <typename V> V Splat64(std::uint64_t x);
template <> inline V4 Splat64<V4>(std::uint64_t x)
{
    return _mm_set1_epi64x(static_cast<long long>(x));
}
inline V4 Load(const std::uint32_t* p, V4)
{
    return _mm_loadu_si128(reinterpret_cast<const V4*>(p));
}
inline void Store(std::uint32_t* p, V4 v)
{
    _mm_storeu_si128(reinterpret_cast<V4*>(p), v);
}
inline V4 And(V4 a, V4 b)
{
    return _mm_and_si128(a, b);
}
inline V4 Or(V4 a, V4 b)
{
    return _mm_or_si128(a, b);
}
// (mask & a) | (~mask & b)
inline V4 Select(V4 mask, V4 a, V4 b)
{
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}
inline V4 Add16(V4 a, V4 b)
{
    return _mm_add_epi16(a, b);
}
inline V4 Add32(V4 a, V4 b)
{
    return _mm_add_epi32(a, b);
}
inline V4 Sub32(V4 a, V4 b)
{
    return _mm_sub_epi32(a, b);
}
inline V4 AddSaturate8(V4 a, V4 b)
{
    return _mm_adds_epu8(a, b);
}
template <int n> V4 Shr16(V4 a)
{
    return _mm_srli_epi16(a, n);
}
template <int n> V4 Shr32(V4 a)
{
    return _mm_srli_epi32(a, n);
}
template <int n> V4 Shl32(V4 a)
{
    return _mm_slli_epi32(a, n);
}
inline V4 MulLo16(V4 a, V4 b)
{
    return _mm_mullo_epi16(a, b);
}
inline V4 MulHiU16(V4 a, V4 b)
{
    return _mm_mulhi_epu16(a, b);
}
inline V4 Equal32(V4 a, V4 b)
{
    return _mm_cmpeq_epi32(a, b);
}
inline bool AllLanesZero(V4 a)
{
    return _mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF;
}
inline V4 Zero(V4)
{
    return _mm_setzero_si128();
}
// The truncated quotient n / d of whole numbers in float lanes.
inline V4 DivideTruncated(V4 n, V4 d)
{
    return _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(n), _mm_cvtepi32_ps(d)));
}
// The truncated quotient n / d of whole numbers n below 2^16 and d from 1 to 255, by the
// reciprocal instead of a division (whose throughput bounds a kernel that divides every pixel):
// the estimate (relative error at most 1.5 x 2^-12 on every processor) refined by one Newton step
// to a relative error below 2^-21, so the product is within 2^-12 of n / d; 2^-10 added before
// truncating lifts a whole quotient clear of the one below it, yet leaves a quotient that is not
// whole (at least 1 / d = 1 / 255 below the next whole number) short of the next. A lane with d
// = 0 (and n = 0) gives 0 here (the divisor raised to 1: this width's ByteToBothHalves reads the
// whole lane).
inline V4 QuotientOfSmall(V4 n, V4 d)
{
    const __m128 divisor = _mm_max_ps(_mm_cvtepi32_ps(d), _mm_set1_ps(1.0f));
    const __m128 estimate = _mm_rcp_ps(divisor);
    const __m128 reciprocal = _mm_mul_ps(estimate, _mm_sub_ps(_mm_set1_ps(2.0f), _mm_mul_ps(divisor, estimate)));
    return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(n), reciprocal), _mm_set1_ps(1.0f / 1024)));
}
// Whether every pixel's top (alpha) byte is 0, or is 255.
inline bool AllAlphaZero(V4 p)
{
    const V4 alpha = _mm_and_si128(p, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xFFFF;
}
inline bool AllAlphaFull(V4 p)
{
    const V4 full = _mm_cmpeq_epi8(p, _mm_set1_epi32(-1));
    return (_mm_movemask_epi8(full) & 0x8888) == 0x8888;
}
// Lanes i picked from table (32-bit entries) by the byte indices in idx.
inline V4 Gather(const std::uint32_t* table, const std::uint8_t* idx, V4)
{
    return _mm_setr_epi32(static_cast<int>(table[idx[0]]), static_cast<int>(table[idx[1]]),
                          static_cast<int>(table[idx[2]]), static_cast<int>(table[idx[3]]));
}

// Surface memory as vectors (any alignment).
// Lanes i = table[map[i]].
inline V4 GatherMapped(const std::uint32_t* table, const std::int32_t* map, V4)
{
    return _mm_setr_epi32(static_cast<int>(table[map[0]]), static_cast<int>(table[map[1]]),
                          static_cast<int>(table[map[2]]), static_cast<int>(table[map[3]]));
}
inline V4 LoadBytes(const std::uint8_t* p, V4)
{
    return _mm_loadu_si128(reinterpret_cast<const V4*>(p));
}
inline void StoreBytes(std::uint8_t* p, V4 v)
{
    _mm_storeu_si128(reinterpret_cast<V4*>(p), v);
}
// A store past the caches to a vector boundary (write-combined; a fence
// orders it with later stores).
inline void StreamBytes(std::uint8_t* p, V4 v)
{
    _mm_stream_si128(reinterpret_cast<V4*>(p), v);
}
// Each pixel's alpha times 256 in both 16-bit halves of its lane.
inline V4 AlphaTimes256(V4 p)
{
    return _mm_or_si128(_mm_and_si128(p, _mm_set1_epi32(static_cast<int>(0xFF000000u))),
                        _mm_and_si128(_mm_srli_epi32(p, 16), _mm_set1_epi32(0xFF00)));
}
// Each lane's low byte (the rest of the lane zero) in both of its 16-bit halves.
inline V4 ByteToBothHalves(V4 a)
{
    return _mm_or_si128(a, _mm_slli_epi32(a, 16));
}
// Every lane shifted by the same count known at run time.
inline V4 ShrBy32(V4 a, int n)
{
    return _mm_srl_epi32(a, _mm_cvtsi32_si128(n));
}
inline V4 ShlBy32(V4 a, int n)
{
    return _mm_sll_epi32(a, _mm_cvtsi32_si128(n));
}
inline V4 Sub16(V4 a, V4 b)
{
    return _mm_sub_epi16(a, b);
}
template <int n> V4 Shl16(V4 a)
{
    return _mm_slli_epi16(a, n);
}
inline V4 Equal16(V4 a, V4 b)
{
    return _mm_cmpeq_epi16(a, b);
}
// The low 16 bits of the 32-bit lanes of a, then of b, in order.
inline V4 Truncate16(V4 a, V4 b)
{
    return _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(a, 16), 16),
                           _mm_srai_epi32(_mm_slli_epi32(b, 16), 16));
}

// Each 32-bit lane's low 16-bit half times the low half of b plus its high half times b's
// high half (signed 16-bit factors, 32-bit sums).
inline V4 MulAddPairs16(V4 a, V4 b)
{
    return _mm_madd_epi16(a, b);
}
// The 32-bit lanes of a, then of b, in order, each below 2^16, as 16-bit lanes.
inline V4 PackLow16(V4 a, V4 b)
{
    return Truncate16(a, b);
}

#if defined(__AVX2__)

using V8 = __m256i;

template <> inline V8 Splat32<V8>(std::uint32_t x)
{
    return _mm256_set1_epi32(static_cast<int>(x));
}
template <> inline V8 Splat64<V8>(std::uint64_t x)
{
    return _mm256_set1_epi64x(static_cast<long long>(x));
}
inline V8 Load(const std::uint32_t* p, V8)
{
    return _mm256_loadu_si256(reinterpret_cast<const V8*>(p));
}
inline void Store(std::uint32_t* p, V8 v)
{
    _mm256_storeu_si256(reinterpret_cast<V8*>(p), v);
}
inline V8 And(V8 a, V8 b)
{
    return _mm256_and_si256(a, b);
}
inline V8 Or(V8 a, V8 b)
{
    return _mm256_or_si256(a, b);
}
inline V8 Select(V8 mask, V8 a, V8 b)
{
    return _mm256_blendv_epi8(b, a, mask);
}
inline V8 Add16(V8 a, V8 b)
{
    return _mm256_add_epi16(a, b);
}
inline V8 Add32(V8 a, V8 b)
{
    return _mm256_add_epi32(a, b);
}
inline V8 Sub32(V8 a, V8 b)
{
    return _mm256_sub_epi32(a, b);
}
inline V8 AddSaturate8(V8 a, V8 b)
{
    return _mm256_adds_epu8(a, b);
}
template <int n> V8 Shr16(V8 a)
{
    return _mm256_srli_epi16(a, n);
}
template <int n> V8 Shr32(V8 a)
{
    return _mm256_srli_epi32(a, n);
}
template <int n> V8 Shl32(V8 a)
{
    return _mm256_slli_epi32(a, n);
}
inline V8 MulLo16(V8 a, V8 b)
{
    return _mm256_mullo_epi16(a, b);
}
inline V8 MulHiU16(V8 a, V8 b)
{
    return _mm256_mulhi_epu16(a, b);
}
inline V8 Equal32(V8 a, V8 b)
{
    return _mm256_cmpeq_epi32(a, b);
}
inline bool AllLanesZero(V8 a)
{
    return _mm256_testz_si256(a, a) != 0;
}
inline V8 Zero(V8)
{
    return _mm256_setzero_si256();
}
inline V8 DivideTruncated(V8 n, V8 d)
{
    return _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(n), _mm256_cvtepi32_ps(d)));
}
// The eight-lane division is a single instruction whose throughput keeps pace with the rest of a
// group's work on processors with AVX2, and has fewer steps than the refined reciprocal: it is
// used as it is. The quotient is correctly rounded: a whole one is exact, and one that is not
// whole lies at least 1 / d from the next whole number, far more than the rounding, so truncating
// gives the exact result. A lane with d = 0 (and n = 0) gives 0x80000000 (NaN converted), whose
// low byte is 0, all ByteToBothHalves reads.
inline V8 QuotientOfSmall(V8 n, V8 d)
{
    return DivideTruncated(n, d);
}
inline bool AllAlphaZero(V8 p)
{
    return _mm256_testz_si256(p, _mm256_set1_epi32(static_cast<int>(0xFF000000u))) != 0;
}
inline bool AllAlphaFull(V8 p)
{
    return _mm256_testc_si256(p, _mm256_set1_epi32(static_cast<int>(0xFF000000u))) != 0;
}
// Built from scalar loads: the gather instruction is slower than eight loads
// on some processors that have it.
inline V8 Gather(const std::uint32_t* table, const std::uint8_t* idx, V8)
{
    return _mm256_setr_epi32(static_cast<int>(table[idx[0]]), static_cast<int>(table[idx[1]]),
                             static_cast<int>(table[idx[2]]), static_cast<int>(table[idx[3]]),
                             static_cast<int>(table[idx[4]]), static_cast<int>(table[idx[5]]),
                             static_cast<int>(table[idx[6]]), static_cast<int>(table[idx[7]]));
}
inline V8 GatherMapped(const std::uint32_t* table, const std::int32_t* map, V8)
{
    return _mm256_setr_epi32(static_cast<int>(table[map[0]]), static_cast<int>(table[map[1]]),
                             static_cast<int>(table[map[2]]), static_cast<int>(table[map[3]]),
                             static_cast<int>(table[map[4]]), static_cast<int>(table[map[5]]),
                             static_cast<int>(table[map[6]]), static_cast<int>(table[map[7]]));
}
inline V8 LoadBytes(const std::uint8_t* p, V8)
{
    return _mm256_loadu_si256(reinterpret_cast<const V8*>(p));
}
inline void StoreBytes(std::uint8_t* p, V8 v)
{
    _mm256_storeu_si256(reinterpret_cast<V8*>(p), v);
}
inline void StreamBytes(std::uint8_t* p, V8 v)
{
    _mm256_stream_si256(reinterpret_cast<V8*>(p), v);
}
inline V8 AlphaTimes256(V8 p)
{
    // Byte 3 of each 32-bit lane to its bytes 1 and 3 (0x80: zero); the
    // indices count within each 128-bit half.
    const V8 pattern = _mm256_setr_epi32(0x03800380, 0x07800780, 0x0B800B80, 0x0F800F80, 0x03800380,
                                         0x07800780, 0x0B800B80, 0x0F800F80);
    return _mm256_shuffle_epi8(p, pattern);
}
inline V8 ByteToBothHalves(V8 a)
{
    // Byte 0 of each 32-bit lane to its bytes 0 and 2 (0x80: zero).
    const V8 pattern =
        _mm256_setr_epi32(int(0x80008000u), int(0x80048004u), int(0x80088008u), int(0x800C800Cu),
                          int(0x80008000u), int(0x80048004u), int(0x80088008u), int(0x800C800Cu));
    return _mm256_shuffle_epi8(a, pattern);
}
inline V8 ShrBy32(V8 a, int n)
{
    return _mm256_srl_epi32(a, _mm_cvtsi32_si128(n));
}
inline V8 ShlBy32(V8 a, int n)
{
    return _mm256_sll_epi32(a, _mm_cvtsi32_si128(n));
}
inline V8 Sub16(V8 a, V8 b)
{
    return _mm256_sub_epi16(a, b);
}
template <int n> V8 Shl16(V8 a)
{
    return _mm256_slli_epi16(a, n);
}
inline V8 Equal16(V8 a, V8 b)
{
    return _mm256_cmpeq_epi16(a, b);
}
inline V8 Truncate16(V8 a, V8 b)
{
    const V8 packed = _mm256_packs_epi32(_mm256_srai_epi32(_mm256_slli_epi32(a, 16), 16),
                                         _mm256_srai_epi32(_mm256_slli_epi32(b, 16), 16));
    return _mm256_permute4x64_epi64(packed, 0xD8);
}

inline V8 MulAddPairs16(V8 a, V8 b)
{
    return _mm256_madd_epi16(a, b);
}
inline V8 PackLow16(V8 a, V8 b)
{
    return _mm256_permute4x64_epi64(_mm256_packus_epi32(a, b), 0xD8);
}

#endif // __AVX2__

} // namespace
} // namespace Plox::BlitRows

#if defined(__AVX512F__) && defined(__AVX512BW__)
#include "framework/graphics/BlitLanesAvx512.h"
#endif

#endif // __SSE2__
