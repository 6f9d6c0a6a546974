#pragma once

#include <cstdint>

namespace Platform
{

// The pixel layouts a display can run in. 32-bit XRGB is the default; the two
// 16-bit layouts exist so that the 16-bit drawing paths run end to end.
enum class PixelLayout
{
    Xrgb8888, // 32 bits: 0x00RRGGBB, the top byte unused
    Rgb565,   // 16 bits: rrrrrggggggbbbbb
    Rgb555,   // 16 bits: xrrrrrgggggbbbbb
};

// Name of a layout for logs: "XRGB8888", "RGB565" or "RGB555".
const char* PixelLayoutName(PixelLayout layout);

// Describes how a pixel value holds its colour: bits per pixel, the bit mask
// of each channel, the position of its lowest bit (shift) and its width in bits
// (highest set bit minus the shift, plus 1). Plain data, copied freely.
struct PixelFormat
{
    int bitCount = 0;
    std::uint32_t redMask = 0;
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;
    int redShift = 0;
    int greenShift = 0;
    int blueShift = 0;
    int redBits = 0;
    int greenBits = 0;
    int blueBits = 0;

    // The format of a layout.
    static PixelFormat ForLayout(PixelLayout layout);

    // A format from its bit count and masks; shifts and bit counts are derived
    // from the masks (0 and 0 for an empty mask).
    static PixelFormat FromMasks(int bitCount, std::uint32_t red, std::uint32_t green, std::uint32_t blue);

    int BytesPerPixel() const { return bitCount / 8; }

    // The bits that carry colour (the three masks together).
    std::uint32_t ColorMask() const { return redMask | greenMask | blueMask; }

    // Packs 8-bit channels by keeping the top bits of each (no rounding).
    std::uint32_t Pack(int red, int green, int blue) const;

    // The 0x00RRGGBB colour of a pixel value, each channel widened to 8 bits by
    // repeating its top bits, so that a full field gives 255 (what the screen shows).
    std::uint32_t ToXrgb8888(std::uint32_t value) const;

    friend bool operator==(const PixelFormat&, const PixelFormat&) = default;
};

} // namespace Platform
