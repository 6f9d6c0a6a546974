// The choice of surface row forms.
#include "framework/graphics/SurfaceRows.h"

#include "framework/raster/RasterSimd.h"

namespace Plox::SurfaceRows
{

const Forms* Active()
{
#if defined(__SSE2__)
    switch (ActiveRasterSimd())
    {
    case RasterSimd::kScalar:
        return nullptr;
    case RasterSimd::kSse2:
        return &Sse2Forms();
    case RasterSimd::kAvx2:
        return &Avx2Forms();
    }
#endif
    // Reached in builds without SSE2 or for a value outside the cases above; the blitters then
    // keep to their one-pixel forms.
    return nullptr;
}

} // namespace Plox::SurfaceRows
