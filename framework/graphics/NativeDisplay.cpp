#include "framework/graphics/NativeDisplay.h"

#include <bit>

namespace Plox
{
namespace
{

void DescribeMask(std::uint32_t mask, int& bits, int& shift)
{
    if (mask == 0)
    {
        bits = 0;
        shift = 0;
        return;
    }
    shift = std::countr_zero(mask);
    bits = (31 - std::countl_zero(mask)) - shift + 1;
}

} // namespace

void NativeDisplay::SetPixelFormat(int bitsPerPixel, std::uint32_t redMask, std::uint32_t greenMask,
                                   std::uint32_t blueMask)
{
    miBitsPerPixel = bitsPerPixel;
    miRedFieldMask = redMask;
    miGreenFieldMask = greenMask;
    miBlueFieldMask = blueMask;
    DescribeMask(redMask, miRedFieldBits, miRedFieldShift);
    DescribeMask(greenMask, miGreenFieldBits, miGreenFieldShift);
    DescribeMask(blueMask, miBlueFieldBits, miBlueFieldShift);
}

} // namespace Plox
