/*
 * Has Platform::PixelFormat::FromMasks work out the channel layout from a depth and three masks,
 * then copies the result into the display's public fields.
 */
#include "framework/graphics/NativeDisplay.h"

#include "platform/PixelFormat.h"

namespace Plox
{

void NativeDisplay::SetPixelFormat(int bitsPerPixel, std::uint32_t redMask, std::uint32_t greenMask,
                                   std::uint32_t blueMask)
{
    const Platform::PixelFormat format =
        Platform::PixelFormat::FromMasks(bitsPerPixel, redMask, greenMask, blueMask);
    // Depth and masks also come from `format`, not from the arguments, so all ten fields describe
    // one format.
    miBitsPerPixel = format.bitCount;
    miRedFieldMask = format.redMask;
    miGreenFieldMask = format.greenMask;
    miBlueFieldMask = format.blueMask;
    miRedFieldBits = format.redBits;
    miGreenFieldBits = format.greenBits;
    miBlueFieldBits = format.blueBits;
    miRedFieldShift = format.redShift;
    miGreenFieldShift = format.greenShift;
    miBlueFieldShift = format.blueShift;
}

} // namespace Plox
