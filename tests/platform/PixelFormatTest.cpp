/*
 * Checks the description of a pixel format, its masks, shifts and widths, and the conversions
 * built on it. Pack turns 8-bit red, green and blue into a pixel value, and ToXrgb8888 widens a
 * pixel back to 8 bits per channel. Formats come either from a named layout or from arbitrary
 * masks.
 */
#include "platform/PixelFormat.h"

#include <gtest/gtest.h>

namespace
{

using Platform::PixelFormat;
using Platform::PixelLayout;

// The arrays run red, green, blue. White is the pixel with all colour bits set, so 0x7FFF for
// 5:5:5, whose top bit belongs to no channel.
struct LayoutCase
{
    PixelLayout layout;
    int bits;
    std::uint32_t masks[3];
    int shifts[3];
    int widths[3];
    std::uint32_t white;
};

TEST(PixelFormatTest, LayoutsDescribeTheirMasksShiftsAndWidths)
{
    const LayoutCase cases[] = {
        {PixelLayout::Xrgb8888, 32, {0xFF0000, 0xFF00, 0xFF}, {16, 8, 0}, {8, 8, 8}, 0xFFFFFF},
        {PixelLayout::Rgb565, 16, {0xF800, 0x07E0, 0x001F}, {11, 5, 0}, {5, 6, 5}, 0xFFFF},
        {PixelLayout::Rgb555, 16, {0x7C00, 0x03E0, 0x001F}, {10, 5, 0}, {5, 5, 5}, 0x7FFF},
    };
    for (const LayoutCase& c : cases)
    {
        SCOPED_TRACE(Platform::PixelLayoutName(c.layout));
        const PixelFormat f = PixelFormat::ForLayout(c.layout);
        EXPECT_EQ(f.bitCount, c.bits);
        EXPECT_EQ(f.redMask, c.masks[0]);
        EXPECT_EQ(f.greenMask, c.masks[1]);
        EXPECT_EQ(f.blueMask, c.masks[2]);
        EXPECT_EQ(f.redShift, c.shifts[0]);
        EXPECT_EQ(f.greenShift, c.shifts[1]);
        EXPECT_EQ(f.blueShift, c.shifts[2]);
        EXPECT_EQ(f.redBits, c.widths[0]);
        EXPECT_EQ(f.greenBits, c.widths[1]);
        EXPECT_EQ(f.blueBits, c.widths[2]);
        EXPECT_EQ(f.Pack(255, 255, 255), c.white);
        // Widening has to reach full 255 from 5 or 6 set bits, which a plain shift would miss:
        // 0x1F << 3 is only 0xF8.
        EXPECT_EQ(f.ToXrgb8888(c.white), 0xFFFFFFu);
        EXPECT_EQ(f.BytesPerPixel(), c.bits / 8);
    }
}

TEST(PixelFormatTest, PackKeepsTopBitsAndWideningRepeatsThem)
{
    const PixelFormat f565 = PixelFormat::ForLayout(PixelLayout::Rgb565);
    // Top bits only, no rounding: 0x87 -> 10000 (red), 100001 (green), 10000 (blue).
    EXPECT_EQ(f565.Pack(0x87, 0x87, 0x87), (0x10u << 11) | (0x21u << 5) | 0x10u);
    // 5-bit 1 widens to 0x08, 6-bit 2 to 0x08; 5-bit 0x10 to 0x84.
    EXPECT_EQ(f565.ToXrgb8888(0x0841), 0x080808u);
    EXPECT_EQ(f565.ToXrgb8888(0x8000), 0x840000u);
    const PixelFormat f555 = PixelFormat::ForLayout(PixelLayout::Rgb555);
    EXPECT_EQ(f555.ToXrgb8888(0x8000 | 0x7C00), 0xFF0000u) << "the unused top bit is ignored";
    const PixelFormat f32 = PixelFormat::ForLayout(PixelLayout::Xrgb8888);
    EXPECT_EQ(f32.ToXrgb8888(0xAB123456), 0x123456u) << "the unused top byte is ignored";
}

TEST(PixelFormatTest, FromMasksDerivesShiftsAndWidthsOfUnusualMasks)
{
    // Red lies in the lowest byte here, so 0x11, 0x22, 0x33 pack to 0x11 | 0x22 << 8 | 0x33 << 16
    // = 0x332211.
    const PixelFormat bgr = PixelFormat::FromMasks(32, 0xFF, 0xFF00, 0xFF0000);
    EXPECT_EQ(bgr.redShift, 0);
    EXPECT_EQ(bgr.blueShift, 16);
    EXPECT_EQ(bgr.Pack(0x11, 0x22, 0x33), 0x332211u);
    // Empty masks are valid input: the channel has no bits, packing gives 0 and widening gives
    // black.
    const PixelFormat none = PixelFormat::FromMasks(16, 0, 0, 0);
    EXPECT_EQ(none.redBits, 0);
    EXPECT_EQ(none.Pack(255, 255, 255), 0u);
    EXPECT_EQ(none.ToXrgb8888(0xFFFF), 0u);
}

} // namespace
