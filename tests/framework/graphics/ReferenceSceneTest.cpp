// One 1024 x 768 frame drawn with every kind of draw the context offers, held
// to stated pixel values and a whole-frame checksum: any change in the
// software drawing arithmetic shows here.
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

// A 32 x 32 sprite: a colour gradient whose alpha falls from opaque in the
// centre to transparent at the corners.
void MakeSprite(MemoryImage& sprite)
{
    std::vector<std::uint32_t> pixels(32 * 32);
    for (int y = 0; y < 32; ++y)
    {
        for (int x = 0; x < 32; ++x)
        {
            const int distance = std::abs(x - 16) + std::abs(y - 16);
            const std::uint32_t alpha = distance < 12   ? 255u
                                        : distance > 28 ? 0u
                                                        : std::uint32_t(255 - (distance - 12) * 15);
            pixels[std::size_t(y * 32 + x)] = alpha << 24 | std::uint32_t(x * 8) << 16 |
                                              std::uint32_t(y * 8) << 8 | std::uint32_t(255 - x * 4);
        }
    }
    sprite.SetBits(pixels.data(), 32, 32, true);
}

// A 30 x 30 nine-part box: a dark frame and a light centre.
void MakeBox(MemoryImage& box)
{
    std::vector<std::uint32_t> pixels(30 * 30);
    for (int y = 0; y < 30; ++y)
    {
        for (int x = 0; x < 30; ++x)
        {
            const bool centre = x >= 10 && x < 20 && y >= 10 && y < 20;
            pixels[std::size_t(y * 30 + x)] = centre ? 0xFFE0D0A0u : 0xFF402010u + std::uint32_t((x + y) % 7);
        }
    }
    box.SetBits(pixels.data(), 30, 30, true);
}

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
    MakeSprite(sprite);
    MemoryImage box;
    MakeBox(box);

    Graphics g(&frame);
    // Opaque white over transparent: alpha 255, channels 254 (from the line).
    g.SetColor(Color::White);
    g.DrawLine(10, 10, 100, 50);
    // Fills and outlines.
    g.SetColor(Color(20, 40, 80, 255));
    g.FillRect(0, 100, 1024, 300);
    g.SetColor(Color(255, 200, 0, 128));
    g.FillRect(50, 120, 200, 100);
    g.SetColor(Color(255, 255, 255, 255));
    g.DrawRect(40, 110, 220, 120);
    g.SetColor(Color(0, 255, 0, 255));
    g.DrawSmoothLine(300, 120, 500, 260);
    // The boxed image.
    g.PaintImageBoxed(TRect<float>(560, 120, 170, 95), &box);
    // Images: plain, scaled, rotated, stretched (smooth and fast), tinted, additive.
    g.PaintImage(&sprite, 20, 250);
    g.SaveState();
    g.SetScale(2.0f, 2.0f, 70, 250);
    g.PaintImage(&sprite, 70, 250);
    g.RestoreState();
    g.PaintImageTurned(&sprite, 150, 250, 0.6);
    g.DrawImageStretched(&sprite, 200, 250, 80, 48);
    g.SetQuickStretch(true);
    g.DrawImageStretched(&sprite, 290, 250, 64, 64);
    g.SetQuickStretch(false);
    g.SetTintImages(true);
    g.SetColor(Color(255, 128, 64, 200));
    g.PaintImage(&sprite, 370, 250);
    g.SetTintImages(false);
    g.SetDrawMode(Plox::kDrawModeAdditive);
    g.PaintImage(&sprite, 420, 250);
    g.PaintImageTurned(&sprite, 470, 250, -1.1);
    g.SetDrawMode(Plox::kDrawModeNormal);
    // Matrix and smooth-sampled matrix draws.
    Plox::PloxMatrix3 matrix;
    matrix.Rotate(0.3f);
    matrix.Scale(1.5f, 1.5f);
    g.PaintImageWithMatrix(&sprite, matrix, 600, 300);
    g.SetSmoothSampling(true);
    g.PaintImageWithMatrix(&sprite, matrix, 680, 300);
    g.SetSmoothSampling(false);
    // A clipped polygon and a smooth polygon.
    g.SaveState();
    g.SetClipArea(100, 420, 120, 80);
    g.SetColor(Color(200, 30, 30, 255));
    const Plox::TPoint<int> star[5] = {{160, 400}, {230, 520}, {80, 450}, {240, 450}, {90, 520}};
    g.FillPolygon(star, 5);
    g.RestoreState();
    g.SetColor(Color(30, 200, 220, 180));
    const Plox::TPoint<int> kite[4] = {{400, 420}, {470, 470}, {400, 560}, {330, 470}};
    g.FillPolygonSmooth(kite, 4);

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
