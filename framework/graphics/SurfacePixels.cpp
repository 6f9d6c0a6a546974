/*
 * Flattens a platform lock into the description the blitters draw through, borrowing the pixel
 * memory rather than copying it.
 */
#include "framework/graphics/SurfacePixels.h"

namespace Plox
{

SurfacePixels SurfacePixels::FromLocked(const Platform::LockedPixels& locked, const NativeDisplay& display,
                                        bool rgbOrder)
{
    SurfacePixels result;
    // Nothing is checked here: null pixels or a depth of 24 pass through, and IsDrawable then
    // returns false.
    result.pixels = locked.pixels;
    result.pitch = locked.pitch;
    result.width = locked.width;
    result.height = locked.height;
    result.bitsPerPixel = locked.format.bitCount;
    result.redMask = locked.format.redMask;
    result.greenMask = locked.format.greenMask;
    result.blueMask = locked.format.blueMask;
    result.display = &display;
    // Taken from the caller, not worked out from the masks above.
    result.rgbOrder = rgbOrder;
    return result;
}

} // namespace Plox
