// The four-pixel forms of SurfaceRows.h (baseline x86-64).
#include "framework/graphics/SurfaceRowKernels.h"

namespace Plox::SurfaceRows
{

#if defined(__SSE2__)

const Forms& Sse2Forms()
{
    static const Forms forms = MakeForms<V4>();
    return forms;
}

#endif

} // namespace Plox::SurfaceRows
