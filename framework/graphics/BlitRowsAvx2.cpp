// The eight-pixel forms of BlitRows.h. This file alone is compiled for AVX2
// and runs only after the processor was asked (BlitRows.cpp); the kernels and
// lanes it uses have internal linkage, so no AVX2 code leaks to other callers.
#include "framework/graphics/BlitRowKernels.h"

namespace Plox::BlitRows
{

#if defined(__AVX2__)

void OverRowAvx2(std::uint32_t* dest, const SourceRow& source, int count, const OverParams& params)
{
    OverRowKernel<V8>(dest, source, count, params);
}

void AddRowAvx2(std::uint32_t* dest, const SourceRow& source, int count, const AddParams& params)
{
    AddRowKernel<V8>(dest, source, count, params);
}

void TurnRowAvx2(std::uint32_t* dest, int count, const TurnWalk& walk)
{
    TurnRowKernel<V8>(dest, count, walk);
}

#else

void TurnRowAvx2(std::uint32_t* dest, int count, const TurnWalk& walk)
{
    TurnRowScalar(dest, count, walk);
}

// Built without the instructions: the one-pixel forms stand in.
void OverRowAvx2(std::uint32_t* dest, const SourceRow& source, int count, const OverParams& params)
{
    OverRowScalar(dest, source, count, params);
}

void AddRowAvx2(std::uint32_t* dest, const SourceRow& source, int count, const AddParams& params)
{
    AddRowScalar(dest, source, count, params);
}

#endif

} // namespace Plox::BlitRows
