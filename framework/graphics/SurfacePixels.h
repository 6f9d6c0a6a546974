#pragma once

#include "framework/graphics/NativeDisplay.h"

#include "platform/Surface.h"

#include <cstdint>

namespace Plox
{

// A locked surface as the surface blitters draw on it: the first pixel, the
// bytes per row, the size, the depth and the channel masks of the lock, and
// the display whose channel shifts and bit counts (and native source pixels)
// go with it. rgbOrder is the process-wide flag of the primary surface: blue
// mask below green below red; the straight blends and the rotation's fast
// forms run only when it is set.
struct SurfacePixels
{
    std::uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::uint32_t redMask = 0;
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;
    const NativeDisplay* display = nullptr;
    bool rgbOrder = false;

    // From a platform lock. The display must outlive the description.
    static SurfacePixels FromLocked(const Platform::LockedPixels& locked, const NativeDisplay& display,
                                    bool rgbOrder);

    // True when the masks place blue below green below red.
    static bool IsRgbOrder(std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask)
    {
        return blueMask < greenMask && greenMask < redMask;
    }

    // A depth the blitters draw on (16 or 32 bits), memory and a display.
    bool IsDrawable() const
    {
        return pixels != nullptr && display != nullptr && width > 0 && height > 0 &&
               (bitsPerPixel == 16 || bitsPerPixel == 32) && pitch >= width * (bitsPerPixel / 8);
    }
};

} // namespace Plox
