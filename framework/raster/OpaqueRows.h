#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Rows of texels stored opaque into 32-bit pixels (ARGB or RGB), four pixels
// at a time: plain (the alpha byte set) or tinted (each colour channel times
// its tint factor 0-255, shifted down by 8, the alpha byte set). Each gives
// the one-pixel stores of the scan converters bit for bit; without SSE2 they
// go pixel by pixel.
namespace Plox
{

// Asks for the cache lines of count words from at onwards to be brought in; a hint that reads
// nothing and never faults, wherever at points.
inline void PrefetchRow(const std::uint32_t* at, std::int64_t count)
{
#if defined(__SSE2__)
    const auto first = reinterpret_cast<std::uintptr_t>(at);
    const std::uintptr_t end = first + static_cast<std::uintptr_t>(count) * 4u;
    for (std::uintptr_t line = first & ~std::uintptr_t{63}; line < end; line += 64)
    {
        _mm_prefetch(reinterpret_cast<const char*>(line), _MM_HINT_T0);
    }
#else
    (void)at;
    (void)count;
#endif
}

inline void StoreOpaqueRow32(std::uint32_t* out, const std::uint32_t* texels, std::int64_t count)
{
    std::int64_t k = 0;
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; k + 4 <= count; k += 4)
    {
        const __m128i texel = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_or_si128(texel, alpha));
    }
#endif
    for (; k < count; ++k)
    {
        out[k] = texels[k] | 0xFF000000u;
    }
}

// The tinted store: red, green and blue factors kr, kg, kb from 0 to 255.
inline void StoreTintedOpaqueRow32(std::uint32_t* out, const std::uint32_t* texels, std::int64_t count,
                                   std::uint32_t kr, std::uint32_t kg, std::uint32_t kb)
{
    std::int64_t k = 0;
#if defined(__SSE2__)
    // Texel bytes widened to 16 bits are blue, green, red, alpha of two pixels;
    // each product is at most 255 x 255, so the low 16 bits hold it whole. The
    // alpha lanes are multiplied by 0 and then set.
    const __m128i factors = _mm_set_epi16(0, static_cast<short>(kr), static_cast<short>(kg),
                                          static_cast<short>(kb), 0, static_cast<short>(kr),
                                          static_cast<short>(kg), static_cast<short>(kb));
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; k + 4 <= count; k += 4)
    {
        const __m128i texel = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + k));
        const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(texel, zero), factors), 8);
        const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(texel, zero), factors), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_or_si128(_mm_packus_epi16(low, high), alpha));
    }
#endif
    for (; k < count; ++k)
    {
        const std::uint32_t c = texels[k];
        out[k] = 0xFF000000u | ((((c >> 16) & 0xFFu) * kr) >> 8) << 16 | ((((c >> 8) & 0xFFu) * kg) >> 8) << 8 |
                 (((c & 0xFFu) * kb) >> 8);
    }
}

} // namespace Plox
