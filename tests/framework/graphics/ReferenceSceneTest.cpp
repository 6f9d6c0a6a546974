// One 1024 x 768 frame drawn with every kind of draw the context offers, held
// to stated pixel values and a whole-frame checksum: any change in the
// software drawing arithmetic shows here.
#include "ReferenceScene.h"
#include "DrawTestSupport.h"

#include "framework/base/Crc32.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Plox::Color;
using Plox::Graphics;
using Plox::MemoryImage;
using Plox::TRect;
using PloxTest::PixelAt;

namespace
{

// An opaque source pixel blitted over an opaque pixel of a destination that
// keeps alpha: red and green (s x 255 + d) >> 8, blue (s x 255) >> 8.
std::uint32_t OpaqueOver(std::uint32_t s, std::uint32_t d)
{
    auto channel = [](std::uint32_t v, int shift) { return (v >> shift) & 0xFF; };
    return 0xFF000000u | ((channel(s, 16) * 255 + channel(d, 16)) >> 8) << 16 |
           ((channel(s, 8) * 255 + channel(d, 8)) >> 8) << 8 | ((channel(s, 0) * 255) >> 8);
}

} // namespace

TEST(ReferenceSceneTest, FrameHasTheStatedPixelsAndChecksum)
{
    MemoryImage frame;
    frame.Create(1024, 768);
    MemoryImage sprite;
    PloxTest::MakeSceneSprite(sprite);
    MemoryImage box;
    PloxTest::MakeSceneBox(box);

    Graphics g(&frame);
    PloxTest::DrawReferenceScene(g, sprite, box);

    // The stated values.
    EXPECT_EQ(PixelAt(frame, 10, 10), 0xFFFEFEFEu);
    EXPECT_EQ(PixelAt(frame, 0, 100), 0xFF142850u);
    // Half-alpha orange over the opaque fill: w = 128.
    EXPECT_EQ(PixelAt(frame, 60, 130),
              std::uint32_t(0xFF000000u | ((255 * 128 + 20 * 128) >> 8) << 16 |
                            ((200 * 128 + 40 * 128) >> 8) << 8 | ((0 * 128 + 80 * 128) >> 8)));
    EXPECT_EQ(PixelAt(frame, 40, 110), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(frame, 260, 230), 0xFFFFFFFFu);
    // The frame keeps alpha, so even opaque pixels blend. Box corners are
    // drawn as they are; the centre is tiled.
    EXPECT_EQ(PixelAt(frame, 560, 120), OpaqueOver(0xFF402010u, 0xFF142850u));
    EXPECT_EQ(PixelAt(frame, 640, 160), OpaqueOver(0xFFE0D0A0u, 0xFF142850u));
    // The plain sprite's opaque centre.
    EXPECT_EQ(PixelAt(frame, 36, 266), OpaqueOver(0xFF8080BFu, 0xFF142850u));
    // The smooth stretch at its first row samples the sprite's transparent corner.
    EXPECT_EQ(PixelAt(frame, 200, 250), 0xFF142850u);
    // The fast stretch doubles pixels: its (32, 32) is the sprite's (16, 16), blended.
    EXPECT_EQ(PixelAt(frame, 322, 282), PixelAt(frame, 323, 283));
    // The clipped polygon leaves the area outside its clip alone.
    EXPECT_EQ(PixelAt(frame, 99, 450), 0u);
    EXPECT_EQ(PixelAt(frame, 160, 425), 0xFFC81E1Eu);
    // The star's centre is outside it (even-odd pairs of edges).
    EXPECT_EQ(PixelAt(frame, 160, 460), 0u);

    const std::uint32_t* bits = frame.GetBits();
    const std::uint32_t checksum =
        UpdateCRC32(std::size_t(1024) * 768 * 4, 0, reinterpret_cast<const std::uint8_t*>(bits));
    EXPECT_EQ(checksum, 0x9F272564u) << std::hex << checksum;
}
