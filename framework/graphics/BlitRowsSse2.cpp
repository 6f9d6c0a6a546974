// The four-pixel forms of BlitRows.h (baseline x86-64).
#include "framework/graphics/BlitRowKernels.h"

namespace Plox::BlitRows
{

#if defined(__SSE2__)

// V4 sets the width of the shared kernel to four pixels. The AVX2 and AVX-512 forms instantiate
// the same OverRowKernel with V8 and V16, so a change to it reaches every vector width.
void OverRowSse2(std::uint32_t* dest, const SourceRow& source, int count, const OverParams& params)
{
    OverRowKernel<V4>(dest, source, count, params);
}

void AddRowSse2(std::uint32_t* dest, const SourceRow& source, int count, const AddParams& params)
{
    AddRowKernel<V4>(dest, source, count, params);
}

void TurnRowSse2(std::uint32_t* dest, int count, const TurnWalk& walk)
{
    TurnRowKernel<V4>(dest, count, walk);
}

#else

// Keeps the name defined for the call in TurnRow, which takes the one-pixel form itself when
// HaveVectorForms is false.
void TurnRowSse2(std::uint32_t* dest, int count, const TurnWalk& walk)
{
    TurnRowScalar(dest, count, walk);
}

// Built without the instructions: the one-pixel forms stand in.
void OverRowSse2(std::uint32_t* dest, const SourceRow& source, int count, const OverParams& params)
{
    OverRowScalar(dest, source, count, params);
}

void AddRowSse2(std::uint32_t* dest, const SourceRow& source, int count, const AddParams& params)
{
    AddRowScalar(dest, source, count, params);
}

#endif

} // namespace Plox::BlitRows
