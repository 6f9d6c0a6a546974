/*
 * Converts colours between 8-bit channels and pixel values whose layout is given by three bit
 * masks. FromMasks derives a shift and width per channel once, and Pack and ToXrgb8888 then use
 * them for each pixel. In RGB565, Pack(200, 100, 50) gives 0xCB26, and ToXrgb8888 turns that into
 * 206, 101, 49: the low bits that were cut are not recovered.
 */
#include "platform/PixelFormat.h"

#include <bit>

namespace Platform
{

namespace
{

// countr_zero gives 32 for zero, and shifting a 32-bit value by that is undefined, so an empty
// mask gets shift 0.
int MaskShift(std::uint32_t mask)
{
    return mask == 0 ? 0 : std::countr_zero(mask);
}

// Measures from the lowest to the highest set bit: 0x07E0 has 21 zeros above and 5 below, so 32 -
// 21 - 5 = 6.
int MaskBits(std::uint32_t mask)
{
    return mask == 0 ? 0 : 32 - std::countl_zero(mask) - std::countr_zero(mask);
}

// Widens a field of `bits` bits (1 to 8) to 8 bits by repeating its pattern.
std::uint32_t WidenChannel(std::uint32_t field, int bits)
{
    if (bits <= 0)
    {
        return 0;
    }
    if (bits >= 8)
    {
        return (field >> (bits - 8)) & 0xFF;
    }
    // Five bits of 25 (11001) are laid down twice to make 1100111001, or 825; dropping the 2
    // surplus bits leaves 206. A full field of 31 gives 255.
    std::uint32_t out = 0;
    int filled = 0;
    while (filled < 8)
    {
        out = (out << bits) | field;
        filled += bits;
    }
    return (out >> (filled - 8)) & 0xFF;
}

std::uint32_t NarrowChannel(int value, int bits, int shift, std::uint32_t mask)
{
    // Values outside 0 to 255 wrap instead of being clamped: 256 counts as 0.
    const auto v = static_cast<std::uint32_t>(value) & 0xFF;
    if (bits <= 0)
    {
        return 0;
    }
    const std::uint32_t field = bits >= 8 ? v << (bits - 8) : v >> (8 - bits);
    return (field << shift) & mask;
}

} // namespace

const char* PixelLayoutName(PixelLayout layout)
{
    switch (layout)
    {
    case PixelLayout::Xrgb8888:
        return "XRGB8888";
    case PixelLayout::Rgb565:
        return "RGB565";
    case PixelLayout::Rgb555:
        return "RGB555";
    }
    return "unknown";
}

PixelFormat PixelFormat::ForLayout(PixelLayout layout)
{
    switch (layout)
    {
    case PixelLayout::Rgb565:
        return FromMasks(16, 0xF800, 0x07E0, 0x001F);
    case PixelLayout::Rgb555:
        return FromMasks(16, 0x7C00, 0x03E0, 0x001F);
    case PixelLayout::Xrgb8888:
        break;
    }
    // XRGB8888 leaves the switch to arrive here, so a value outside the enum gets the 32-bit
    // format too.
    return FromMasks(32, 0x00FF0000, 0x0000FF00, 0x000000FF);
}

PixelFormat PixelFormat::FromMasks(int bitCount, std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    PixelFormat f;
    f.bitCount = bitCount;
    f.redMask = red;
    f.greenMask = green;
    f.blueMask = blue;
    f.redShift = MaskShift(red);
    f.greenShift = MaskShift(green);
    f.blueShift = MaskShift(blue);
    f.redBits = MaskBits(red);
    f.greenBits = MaskBits(green);
    f.blueBits = MaskBits(blue);
    return f;
}

std::uint32_t PixelFormat::Pack(int red, int green, int blue) const
{
    return NarrowChannel(red, redBits, redShift, redMask) |
           NarrowChannel(green, greenBits, greenShift, greenMask) |
           NarrowChannel(blue, blueBits, blueShift, blueMask);
}

std::uint32_t PixelFormat::ToXrgb8888(std::uint32_t value) const
{
    // Masking first drops bits outside the channels, such as the top bit in RGB555.
    const std::uint32_t r = WidenChannel((value & redMask) >> redShift, redBits);
    const std::uint32_t g = WidenChannel((value & greenMask) >> greenShift, greenBits);
    const std::uint32_t b = WidenChannel((value & blueMask) >> blueShift, blueBits);
    return (r << 16) | (g << 8) | b;
}

} // namespace Platform
