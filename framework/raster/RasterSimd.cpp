#include "framework/raster/RasterSimd.h"

#include <atomic>

namespace Plox
{
namespace
{

std::atomic<int>& Chosen()
{
    static std::atomic<int> chosen{static_cast<int>(BestRasterSimd())};
    return chosen;
}

std::atomic<bool>& WideSpans()
{
    static std::atomic<bool> wide{HaveAvx512Spans()};
    return wide;
}

} // namespace

bool HaveAvx512Spans()
{
#if defined(__x86_64__)
    // The compiler's check covers the system's side too (the wider registers saved on a switch).
    static const bool have = []
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0;
    }();
    return have;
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
    static const bool avx2 = []
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return avx2 ? RasterSimd::kAvx2 : RasterSimd::kSse2;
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
