// Draws held to clip parts: each kind of draw is made once with the clip rectangle alone and
// once with a list of parts inside it, onto the same noisy picture. Outside the parts nothing
// may change; inside them the kinds that promise it put exactly the pixels of the whole draw.
#include "DrawTestSupport.h"

#include "framework/graphics/ChangedParts.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using Plox::Color;
using Plox::Graphics;
using Plox::MemoryImage;
using Plox::TRect;

namespace ClipParts
{

constexpr int kWidth = 120;
constexpr int kHeight = 90;
const TRect<int> kArea(5, 4, 110, 80);

std::uint32_t Next(std::uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state;
}

// Opaque noise: a blended draw shows any pixel it is made over twice.
std::vector<std::uint32_t> NoisyBackground()
{
    std::uint32_t state = 7;
    std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight);
    for (std::uint32_t& pixel : pixels)
        pixel = 0xFF000000u | (Next(state) >> 8);
    return pixels;
}

// A 40 x 30 picture with every alpha from clear to opaque and a clear middle.
void MakePicture(MemoryImage& picture)
{
    std::uint32_t state = 11;
    std::vector<std::uint32_t> pixels(40 * 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
        {
            const bool middle = x > 12 && x < 28 && y > 9 && y < 20;
            const std::uint32_t alpha = middle ? 0u : (Next(state) >> 24);
            pixels[std::size_t(y * 40 + x)] = alpha << 24 | (Next(state) >> 8);
        }
    picture.SetBits(pixels.data(), 40, 30, true);
}

Plox::PloxMatrix3 Matrix(float angle, float scaleX, float scaleY, float x, float y)
{
    Plox::PloxMatrix3 matrix;
    matrix.m[0][0] = std::cos(angle) * scaleX;
    matrix.m[0][1] = -std::sin(angle) * scaleY;
    matrix.m[1][0] = std::sin(angle) * scaleX;
    matrix.m[1][1] = std::cos(angle) * scaleY;
    matrix.m[0][2] = x;
    matrix.m[1][2] = y;
    return matrix;
}

struct DrawKind
{
    std::string name;
    // Whether each part gets exactly the pixels of the whole draw (else only: nothing outside).
    bool exact;
    std::function<void(Graphics&, MemoryImage&)> draw;
};

std::vector<DrawKind> DrawKinds()
{
    const Color translucent(200, 90, 30, 140);
    return {
        {"plain picture", true, [](Graphics& g, MemoryImage& p) { g.PaintImage(&p, 13, 9); }},
        {"picture part", true,
         [](Graphics& g, MemoryImage& p) { g.DrawImageRegion(&p, 88.0f, 55.0f, TRect<float>(5, 3, 30, 24)); }},
        {"tinted picture", true,
         [translucent](Graphics& g, MemoryImage& p)
         {
             g.SetTintImages(true);
             g.SetColor(translucent);
             g.PaintImage(&p, 70, 50);
         }},
        {"translucent fill", true,
         [translucent](Graphics& g, MemoryImage&)
         {
             g.SetColor(translucent);
             g.FillRect(8, 6, 90, 70);
         }},
        {"outline", true,
         [](Graphics& g, MemoryImage&)
         {
             g.SetColor(Color(10, 250, 10, 255));
             g.DrawRect(9, 7, 96, 60);
         }},
        {"moved smoothly", true,
         [](Graphics& g, MemoryImage& p)
         {
             g.SetSmoothSampling(true);
             g.PaintImageWithMatrix(&p, Matrix(0.0f, 1.0f, 1.0f, 0.37f, 0.61f), 96.0f, 64.0f);
         }},
        {"turned smoothly", true,
         [](Graphics& g, MemoryImage& p)
         {
             g.SetSmoothSampling(true);
             g.PaintImageWithMatrix(&p, Matrix(0.5f, 1.0f, 1.0f, 0.0f, 0.0f), 96.0f, 64.0f);
         }},
        {"turned and scaled", true,
         [](Graphics& g, MemoryImage& p)
         { g.PaintImageWithMatrix(&p, Matrix(-1.1f, 1.7f, 1.3f, 0.2f, 0.0f), 58.0f, 44.0f); }},
        {"triangles", true,
         [](Graphics& g, MemoryImage& p)
         {
             Plox::TexturedTriangle triangle;
             triangle.mVertices[0] = {7.5f, 5.2f, 0.0f, 0.0f, 0};
             triangle.mVertices[1] = {111.3f, 30.7f, 1.0f, 0.2f, 0};
             triangle.mVertices[2] = {40.1f, 82.9f, 0.3f, 1.0f, 0};
             g.DrawTrianglesTex(&p, &triangle, 1);
         }},
        {"polygon", true,
         [translucent](Graphics& g, MemoryImage&)
         {
             const Plox::TPoint<int> points[] = {{10, 8}, {100, 20}, {60, 80}, {15, 60}};
             g.SetColor(translucent);
             g.FillPolygon(points, 4, false);
         }},
        {"stretched picture", false,
         [](Graphics& g, MemoryImage& p) { g.DrawImageStretched(&p, 11, 9, 93, 67); }},
        {"lines", false,
         [](Graphics& g, MemoryImage&)
         {
             g.SetColor(Color(255, 255, 0, 255));
             g.DrawLine(6, 5, 113, 81);
             g.DrawSmoothLine(110, 6, 9, 70);
         }},
        {"smooth polygon", false,
         [translucent](Graphics& g, MemoryImage&)
         {
             const Plox::TPoint<int> points[] = {{10, 8}, {100, 20}, {60, 80}};
             g.SetColor(translucent);
             g.FillPolygonSmooth(points, 3, false);
         }},
    };
}

// Lists of parts inside the area: a frame round a hole (a glow's rim), bands that touch, and
// overlapping rectangles made apart.
std::vector<std::vector<TRect<int>>> PartLists()
{
    return {
        Plox::PartsApart({TRect<int>(5, 4, 110, 12), TRect<int>(5, 72, 110, 12), TRect<int>(5, 16, 14, 56),
                          TRect<int>(101, 16, 14, 56)}),
        {TRect<int>(5, 4, 37, 80), TRect<int>(42, 4, 36, 80), TRect<int>(78, 4, 37, 80)},
        Plox::PartsApart({TRect<int>(20, 10, 50, 40), TRect<int>(40, 30, 60, 45), TRect<int>(0, 60, 30, 30),
                          TRect<int>(90, 0, 40, 20)}),
    };
}

bool InParts(const std::vector<TRect<int>>& parts, int x, int y)
{
    for (const TRect<int>& part : parts)
        if (x >= part.mX && x < part.mX + part.mWidth && y >= part.mY && y < part.mY + part.mHeight)
            return true;
    return false;
}

// Makes the draw onto two copies of the background, clipped to the area: once whole, once with
// the parts.
void DrawWholeAndInParts(const std::vector<std::uint32_t>& background, const std::vector<TRect<int>>& parts,
                         const std::function<void(Graphics&)>& draw, MemoryImage& whole, MemoryImage& inParts)
{
    whole.SetBits(background.data(), kWidth, kHeight, true);
    inParts.SetBits(background.data(), kWidth, kHeight, true);
    {
        Graphics g(&whole);
        g.SetClipArea(kArea.mX, kArea.mY, kArea.mWidth, kArea.mHeight);
        draw(g);
    }
    Graphics g(&inParts);
    g.SetClipArea(kArea.mX, kArea.mY, kArea.mWidth, kArea.mHeight);
    g.SetClipParts(&parts);
    draw(g);
    EXPECT_EQ(g.GetClipParts(), &parts);
}

TEST(ClipPartsTest, EachDrawKeepsToThePartsAndExactKindsMatchTheWholeDraw)
{
    const std::vector<std::uint32_t> background = NoisyBackground();
    MemoryImage picture;
    MakePicture(picture);
    const std::vector<std::vector<TRect<int>>> partLists = PartLists();
    for (const DrawKind& kind : DrawKinds())
    {
        for (std::size_t list = 0; list < partLists.size(); ++list)
        {
            SCOPED_TRACE(kind.name + ", part list " + std::to_string(list));
            const std::vector<TRect<int>>& parts = partLists[list];
            MemoryImage whole;
            MemoryImage inParts;
            DrawWholeAndInParts(background, parts, [&](Graphics& g) { kind.draw(g, picture); }, whole, inParts);
            int outsideChanged = 0;
            int insideDiffering = 0;
            int insideDrawn = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                {
                    const std::size_t at = std::size_t(y) * kWidth + std::size_t(x);
                    const std::uint32_t before = background[at];
                    const std::uint32_t got = PloxTest::PixelAt(inParts, x, y);
                    const bool inside = InParts(parts, x, y) && x >= kArea.mX && y >= kArea.mY &&
                                        x < kArea.mX + kArea.mWidth && y < kArea.mY + kArea.mHeight;
                    if (!inside)
                        outsideChanged += got != before ? 1 : 0;
                    else
                    {
                        insideDrawn += PloxTest::PixelAt(whole, x, y) != before ? 1 : 0;
                        insideDiffering += got != PloxTest::PixelAt(whole, x, y) ? 1 : 0;
                    }
                }
            EXPECT_EQ(outsideChanged, 0);
            EXPECT_GT(insideDrawn, 0);
            if (kind.exact)
            {
                EXPECT_EQ(insideDiffering, 0);
            }
        }
    }
}

// A picture with a clear middle (a glow), only moved, smooth and not, plain and tinted, at whole
// and nearly whole positions, drawn part by part over a grid of 2 x 2 parts: the parts in its
// clear middle are left out, and every part, the ones by the middle's edges too, gets exactly the
// pixels of the whole draw.
TEST(ClipPartsTest, PartsInAPicturesClearMiddleGetThePixelsOfTheWholeDraw)
{
    const std::vector<std::uint32_t> background = NoisyBackground();
    // Texels all drawn (alpha 16 and up) round a clear middle, so a sample reaching a texel out
    // of the middle shows.
    std::uint32_t state = 5;
    std::vector<std::uint32_t> texels(40 * 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
        {
            const bool middle = x > 8 && x < 31 && y > 6 && y < 23;
            texels[std::size_t(y * 40 + x)] = middle ? 0u : ((16u + Next(state) % 240u) << 24 | (Next(state) >> 8));
        }
    MemoryImage picture;
    picture.SetBits(texels.data(), 40, 30, true);
    ASSERT_GT(picture.GetClearBox().mWidth, 0);
    std::vector<TRect<int>> grid;
    for (int y = kArea.mY; y < kArea.mY + kArea.mHeight; y += 2)
        for (int x = kArea.mX; x < kArea.mX + kArea.mWidth; x += 2)
            grid.emplace_back(x, y, 2, 2);
    const float offsets[] = {0.0f, 0.25f, 0.5f, 0.75f, 0.999f, -0.001f};
    for (const bool smooth : {true, false})
        for (const bool tinted : {false, true})
            for (const float dx : offsets)
                for (const float dy : {0.0f, 0.5f, 0.999f})
                {
                    SCOPED_TRACE(std::string(smooth ? "smooth" : "nearest") + (tinted ? " tinted" : "") + " at +" +
                                 std::to_string(dx) + ", +" + std::to_string(dy));
                    const auto draw = [&](Graphics& g)
                    {
                        g.SetSmoothSampling(smooth);
                        if (tinted)
                        {
                            g.SetTintImages(true);
                            g.SetColor(Color(255, 200, 120, 150));
                        }
                        g.PaintImageWithMatrix(&picture, Matrix(0.0f, 1.0f, 1.0f, dx, dy), 60.0f, 44.0f);
                    };
                    MemoryImage whole;
                    MemoryImage inParts;
                    DrawWholeAndInParts(background, grid, draw, whole, inParts);
                    int differing = 0;
                    for (int y = 0; y < kHeight; ++y)
                        for (int x = 0; x < kWidth; ++x)
                            differing += PloxTest::PixelAt(whole, x, y) != PloxTest::PixelAt(inParts, x, y) ? 1 : 0;
                    EXPECT_EQ(differing, 0);
                }
}

TEST(ClipPartsTest, CopiesOfTheContextKeepThePartsAndTheClipStaysTheirBound)
{
    MemoryImage target;
    PloxTest::MakeFilled(target, 40, 40, 0xFF000000u);
    const std::vector<TRect<int>> parts = {TRect<int>(2, 2, 4, 4), TRect<int>(30, 30, 5, 5)};
    Graphics g(&target);
    g.SetClipParts(&parts);
    Graphics copy(g);
    copy.SetColor(Color(255, 255, 255, 255));
    // Setting the clip anew (wider than the parts) leaves the parts in force.
    copy.SetClipArea(0, 0, 40, 40);
    copy.FillRect(0, 0, 40, 40);
    EXPECT_EQ(PloxTest::CountChanged(target, 0xFF000000u), 16 + 25);
    EXPECT_EQ(copy.GetClipArea(), TRect<float>(0, 0, 40, 40));
    // Lifted, the next draw reaches the whole clip.
    copy.SetClipParts(nullptr);
    copy.FillRect(0, 0, 40, 40);
    EXPECT_EQ(PloxTest::CountChanged(target, 0xFF000000u), 1600);
}

} // namespace ClipParts
