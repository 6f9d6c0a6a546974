#include "ReferenceScene.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace PloxTest
{

using Plox::Color;
using Plox::Graphics;
using Plox::MemoryImage;
using Plox::TRect;

// A 32 x 32 sprite: a colour gradient whose alpha falls from opaque in the
// centre to transparent at the corners.
void MakeSceneSprite(MemoryImage& sprite)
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
void MakeSceneBox(MemoryImage& box)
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

void DrawReferenceScene(Graphics& g, MemoryImage& sprite, MemoryImage& box)
{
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
}

} // namespace PloxTest
