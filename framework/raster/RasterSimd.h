#pragma once

#include "framework/raster/RasterTypes.h"

#include <cstddef>
#include <cstdint>

// The vector forms of the software drawing (the rasterizer's blended ARGB and RGB spans,
// the memory-image blit rows, the surface rows): SSE2 (four pixels) on every
// x86-64, AVX2 (eight pixels) where the processor has it, and sixteen pixels for
// the kernels that have such a form where it has AVX-512 too. The choice starts
// as PLOX_SIMD and the processor make it (SimdForm.h: the AVX-512 form is the
// AVX2 choice with the sixteen-pixel forms on). Each gives the one-pixel
// forms' results bit for bit; kScalar runs the
// one-pixel forms themselves, the reference the tests compare against.
namespace Plox
{

enum class RasterSimd
{
    kScalar,
    kSse2,
    kAvx2,
};

// The widest form this processor runs.
RasterSimd BestRasterSimd();
// The form the spans use: by default the one PLOX_SIMD chooses, else the widest.
RasterSimd ActiveRasterSimd();
// Chooses the form (tests compare them); a form the processor lacks falls back to SSE2.
void SetRasterSimd(RasterSimd simd);

// Whether the processor runs the sixteen-pixel form (AVX-512 F and BW) of the blended span onto
// 32-bit RGB.
bool HaveAvx512Spans();
// Whether the AVX2 form draws that span (and the source-over blit row) sixteen pixels at a
// time: by default wherever the processor can and PLOX_SIMD leaves the AVX-512 form chosen.
bool Avx512SpansActive();
// Turns the sixteen-pixel span on or off (tests compare it with the eight-pixel one); on is
// ignored where the processor lacks it.
void SetAvx512Spans(bool on);

// The tint factors (0-255) of a tinted span: alpha, red, green, blue.
struct SpanTint
{
    std::uint32_t a = 255, r = 255, g = 255, b = 255;
};

// Eight pixels at a time from pixel to stop, fetching nearest or bilinear at
// the 16.16 texel coordinates u, v that step by du, dv per pixel: the blended
// store without modulation, or with the tint when one is given. The last one
// to seven pixels go as one block whose other lanes are neither read nor
// written. Returns stop, with u and v advanced to it. Call only when the
// processor has AVX2.
std::uint32_t* BlendedArgbSpanAvx2(std::uint32_t* pixel, std::uint32_t* stop, std::uint32_t& u,
                                   std::uint32_t& v, std::uint32_t du, std::uint32_t dv,
                                   const RasterTexture& texture, bool bilinear, const SpanTint* tint = nullptr);

// The same onto 32-bit RGB pixels: the blended store of TexturedPixel with
// DestRgb32. Call only when the processor has AVX2.
std::uint32_t* BlendedRgbSpanAvx2(std::uint32_t* pixel, std::uint32_t* stop, std::uint32_t& u,
                                  std::uint32_t& v, std::uint32_t du, std::uint32_t dv,
                                  const RasterTexture& texture, bool bilinear, const SpanTint* tint = nullptr);

// The same onto 16-bit pixels, 5:6:5 (is565) or 5:5:5: the blended store of TexturedPixel with
// Dest565 or Dest555. Call only when the processor has AVX2.
std::uint16_t* Blended16SpanAvx2(std::uint16_t* pixel, std::uint16_t* stop, std::uint32_t& u, std::uint32_t& v,
                                 std::uint32_t du, std::uint32_t dv, const RasterTexture& texture, bool bilinear,
                                 const SpanTint* tint, bool is565);

// BlendedRgbSpanAvx2 sixteen pixels at a time, the last one to fifteen as one block whose other
// lanes are neither read nor written; the same pixels bit for bit. Call only where
// HaveAvx512Spans() says so.
std::uint32_t* BlendedRgbSpanAvx512(std::uint32_t* pixel, std::uint32_t* stop, std::uint32_t& u, std::uint32_t& v,
                                    std::uint32_t du, std::uint32_t dv, const RasterTexture& texture, bool bilinear,
                                    const SpanTint* tint = nullptr);

// Eight pixels at a time from pixel while eight are left, each the nearest texel at the 16.16
// texel coordinates u, v (stepping by du, dv per pixel) stored opaque (its alpha byte set) into
// 32-bit pixels, a texel outside the texture as 0: the unblended, unmodulated store of a turned
// or scaled picture. Returns where it stopped (the last one to seven pixels are the caller's),
// with u and v advanced to it. Call only when the processor has AVX2.
std::uint32_t* OpaqueSpanAvx2(std::uint32_t* pixel, std::uint32_t* stop, std::uint32_t& u, std::uint32_t& v,
                              std::uint32_t du, std::uint32_t dv, const RasterTexture& texture);

// A row of count texels, one a pixel (a picture placed on whole pixels, unsmoothed), stored onto
// the 32-bit pixels from pixel on (ARGB, or RGB when rgb) with the blended store of the spans
// above, with the tint when one is given. The texels past the row are not read. Call only when
// the processor has AVX2.
void BlendedRowAvx2(std::uint32_t* pixel, const std::uint32_t* texels, std::int64_t count, bool rgb,
                    const SpanTint* tint);

// A row of count samples, each a fetched colour with its fetched alpha in the top byte (after a
// smoothed fetch the colour is premultiplied, as the smoothed spans store it), stored onto the
// pixels from pixel on with the blended store of the spans above, with the tint when one is
// given. layout is the destination's block (RasterFormatBlock: 32-bit ARGB, 32-bit RGB, 5:6:5,
// 5:5:5). The samples past the row are not read. Call only when the processor has AVX2.
void BlendedSamplesAvx2(void* pixel, const std::uint32_t* samples, std::int64_t count, int layout, bool bilinear,
                        const SpanTint* tint);

// BlendedSamplesAvx2 onto 32-bit RGB sixteen samples at a time, the same pixels bit for bit. Call
// only where HaveAvx512Spans() says so.
void BlendedRgbSamplesAvx512(std::uint32_t* pixel, const std::uint32_t* samples, std::int64_t count, bool bilinear,
                             const SpanTint* tint);

// The eight-lane source-over blend of the spans on whole arrays (count a multiple of 8):
// out[i] = BlendOverArgb(d[i], s[i], the channels of p[i]). For tests.
void BlendOverArgbLanesAvx2(const std::uint32_t* d, const std::uint32_t* s, const std::uint32_t* p,
                            std::uint32_t* out, std::size_t count);
// The same with each channel x of c[i] weighted first, (x * s[i]) >> 8, as the unsmoothed spans
// weigh their texels. For tests.
void WeightedBlendOverArgbLanesAvx2(const std::uint32_t* d, const std::uint32_t* s, const std::uint32_t* c,
                                    std::uint32_t* out, std::size_t count);

// The blend's eight-lane quotient on whole arrays (count a multiple of 8):
// out[i] = n[i] / d[i] truncated, for n below 2^17 and d from 1 to 256, where
// that is at most 255 (a larger quotient gives 255 or more). For tests.
void DivideLanesAvx2(const std::uint32_t* n, const std::uint32_t* d, std::uint32_t* out, std::size_t count);

} // namespace Plox
