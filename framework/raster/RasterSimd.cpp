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

} // namespace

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
