// The eight-pixel forms of SurfaceRows.h. This file alone is compiled for
// AVX2 and runs only after the processor was asked (SurfaceRows.cpp); the
// kernels and lanes it uses have internal linkage.
#include "framework/graphics/SurfaceRowKernels.h"

namespace Plox::SurfaceRows
{

#if defined(__AVX2__)

const Forms& Avx2Forms()
{
    static const Forms forms = MakeForms<V8>();
    return forms;
}

#elif defined(__SSE2__)

// Built without the instructions: the four-pixel forms stand in.
const Forms& Avx2Forms()
{
    return Sse2Forms();
}

#endif

} // namespace Plox::SurfaceRows
