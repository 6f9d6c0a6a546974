// The sixteen-pixel form of the source-over row. This file alone is compiled
// for AVX-512 (F and BW) and runs only after the processor was asked
// (BlitRows.cpp); like the other forms, its kernels have internal linkage.
#include "framework/graphics/BlitRowKernels.h"

namespace Plox::BlitRows
{

#if defined(__AVX512F__) && defined(__AVX512BW__)

void OverRowAvx512(std::uint32_t* dest, const SourceRow& source, int count, const OverParams& params)
{
    OverRowKernel<V16>(dest, source, count, params);
}

#else

// Built without the instructions: the one-pixel form stands in.
void OverRowAvx512(std::uint32_t* dest, const SourceRow& source, int count, const OverParams& params)
{
    OverRowScalar(dest, source, count, params);
}

#endif

} // namespace Plox::BlitRows
