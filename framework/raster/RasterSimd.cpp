/*
 * Holds the process-wide choice of vector form in two atomics: one for the scalar, SSE2 or AVX2
 * form, and a separate flag for the sixteen-pixel spans. Both start from ChosenSimdForm on first
 * use, and the setters limit a request for AVX2 or AVX-512 to what the processor reports.
 */
#include "framework/raster/RasterSimd.h"

#include "framework/base/SimdForm.h"

#include <atomic>

namespace Plox
{
namespace
{

// The form PLOX_SIMD and the processor choose (SimdForm.h) as the spans' choice: AVX-512 is the
// AVX2 choice with the sixteen-pixel forms on.
RasterSimd FromSimdForm(SimdForm form)
{
    switch (form)
    {
    case SimdForm::kPlain:
        return RasterSimd::kScalar;
    case SimdForm::kSse2:
        return RasterSimd::kSse2;
    case SimdForm::kAvx2:
    case SimdForm::kAvx512:
        break;
    }
    return RasterSimd::kAvx2;
}

std::atomic<int>& Chosen()
{
    // A function's static is set up once, on the first call, even when several threads arrive
    // together.
    static std::atomic<int> chosen{static_cast<int>(FromSimdForm(ChosenSimdForm()))};
    return chosen;
}

std::atomic<bool>& WideSpans()
{
    static std::atomic<bool> wide{ChosenSimdForm() == SimdForm::kAvx512};
    return wide;
}

} // namespace

bool HaveAvx512Spans()
{
#if defined(__x86_64__)
    return ProcessorSimdForm() == SimdForm::kAvx512;
#else
    return false;
#endif
}

bool Avx512SpansActive()
{
    return WideSpans().load(std::memory_order_relaxed);
}

void SetAvx512Spans(bool on)
{
    WideSpans().store(on && HaveAvx512Spans(), std::memory_order_relaxed);
}

RasterSimd BestRasterSimd()
{
#if defined(__x86_64__) || defined(__i386__)
    // The comparison relies on SimdForm listing its forms from narrowest to widest, so kAvx512
    // also gives kAvx2.
    return ProcessorSimdForm() >= SimdForm::kAvx2 ? RasterSimd::kAvx2 : RasterSimd::kSse2;
#else
    return RasterSimd::kSse2;
#endif
}

RasterSimd ActiveRasterSimd()
{
    return static_cast<RasterSimd>(Chosen().load(std::memory_order_relaxed));
}

void SetRasterSimd(RasterSimd simd)
{
    if (simd == RasterSimd::kAvx2 && BestRasterSimd() != RasterSimd::kAvx2)
        simd = RasterSimd::kSse2;
    Chosen().store(static_cast<int>(simd), std::memory_order_relaxed);
}

} // namespace Plox
