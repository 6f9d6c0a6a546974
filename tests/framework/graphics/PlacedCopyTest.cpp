// An opaque picture that a matrix only moves onto whole pixels is copied row by row instead of
// through the rasterizer: each placed pixel takes its texel with the alpha set, and that is what
// the rasterizer draws for it, for any size, part of the texture, clip and position.
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PaintCovers.h"
#include "framework/raster/PlacedCopy.h"
#include "framework/raster/RasterSimd.h"
#include "framework/raster/RasterizeTriangleList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace PlacedCopy
{

using Plox::TRect;

// Steps a linear congruential generator whose state the caller holds, and returns the new state;
// unsigned overflow wraps modulo 2 to the 32. The high bits of such a generator are the better
// mixed ones, which is why texel colours are taken from it with a shift by 8.
std::uint32_t Next(std::uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state;
}

constexpr int kWidth = 131;
constexpr int kHeight = 97;

// One draw: a texture stored row by row without padding, the part of it to draw, the position and
// matrix that move it, and the clip. Raster textures built from a case point into its texels, so
// the case has to outlive them.
struct Case
{
    std::vector<std::uint32_t> texels;
    int textureWidth;
    int textureHeight;
    TRect<int> part;
    float x;
    float y;
    Plox::PloxMatrix3 matrix;
    Plox::RasterRect clip;
};

Case RandomCase(std::uint32_t& state)
{
    Case c;
    c.textureWidth = 1 + int(Next(state) % 90);
    c.textureHeight = 1 + int(Next(state) % 70);
    c.texels.resize(std::size_t(c.textureWidth) * std::size_t(c.textureHeight));
    for (std::uint32_t& texel : c.texels)
        texel = 0xFF000000u | (Next(state) >> 8);
    // The part stays inside the texture and is not empty: with a texture 90 wide and px at 80, its
    // width is 1 to 10.
    const int px = int(Next(state) % std::uint32_t(c.textureWidth));
    const int py = int(Next(state) % std::uint32_t(c.textureHeight));
    c.part = TRect<int>(px, py, 1 + int(Next(state) % std::uint32_t(c.textureWidth - px)),
                        1 + int(Next(state) % std::uint32_t(c.textureHeight - py)));
    // Positions reaching past every edge, on and off whole and half pixels.
    const float offsets[] = {0.0f, 0.5f, 0.25f, 0.3f, 0.75f, 0.9f};
    c.x = float(int(Next(state) % (kWidth + 60)) - 30) + offsets[Next(state) % 6];
    c.y = float(int(Next(state) % (kHeight + 60)) - 30) + offsets[Next(state) % 6];
    // The matrix is given nothing but a move: a whole number across, and down a number with a
    // fraction of its own. That fraction adds to the one in y, so two halves, or a quarter and
    // three quarters, make a whole pixel again.
    c.matrix.m[0][2] = float(int(Next(state) % 5) - 2);
    c.matrix.m[1][2] = float(int(Next(state) % 5) - 2) + offsets[Next(state) % 6];
    // About one case in three takes the full target as its clip. The others start at -10 or later
    // and may have zero width or height or reach past the far edge, so a draw can end up with no
    // pixels at all.
    c.clip = Next(state) % 3 == 0
                 ? Plox::RasterRect{0, 0, kWidth, kHeight}
                 : Plox::RasterRect{int(Next(state) % kWidth) - 10, int(Next(state) % kHeight) - 10,
                                    int(Next(state) % kWidth), int(Next(state) % kHeight)};
    return c;
}

// Where a case's draw lands when its matrix places it exactly; false when it does not.
bool Placed(const Case& c, TRect<int>& placed)
{
    const TRect<float> part(float(c.part.mX), float(c.part.mY), float(c.part.mWidth), float(c.part.mHeight));
    return Plox::ExactPlacement(c.matrix, part, c.x, c.y, placed);
}

// The seed is taken by value, so the caller's generator does not move and the same seed gives the
// same pixels again. The top byte is random too, so a wrongly kept or changed alpha shows in a
// comparison.
std::vector<std::uint32_t> Background(std::uint32_t seed)
{
    std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight);
    for (std::uint32_t& pixel : pixels)
        pixel = Next(seed);
    return pixels;
}

TEST(PlacedCopyTest, APlacedOpaquePictureIsItsTexelsWhereTheRasterizerPutsThem)
{
    std::uint32_t state = 5;
    int placedCases = 0;
    for (int round = 0; round < 400; ++round)
    {
        const Case c = RandomCase(state);
        SCOPED_TRACE("round " + std::to_string(round));
        TRect<int> placed;
        // A case that is not placed exactly has no row copy to compare and is skipped. The number
        // of the others is checked at the end, so the test cannot pass by skipping nearly
        // everything.
        if (!Placed(c, placed))
            continue;
        ++placedCases;
        const Plox::RasterTextureImage texture{c.texels.data(), c.textureWidth, c.textureHeight, false, false};
        for (const std::int32_t format : {Plox::kRasterFormatRgb888, Plox::kRasterFormatArgb8888})
        {
            const std::vector<std::uint32_t> background = Background(std::uint32_t(round));
            // What the pixels must be: each placed pixel within the clip its texel, opaque.
            std::vector<std::uint32_t> expected = background;
            // Intersects the placed rectangle, the clip and the target; the 0 is needed because
            // the first two may start at negative coordinates. A texel is found by its distance
            // from the placed corner, not from the first visible pixel: placed at -5 with the part
            // starting at column 3, target column 0 shows texel column 8.
            for (int y = std::max({placed.mY, c.clip.y, 0});
                 y < std::min({placed.mY + placed.mHeight, c.clip.y + c.clip.height, kHeight}); ++y)
                for (int x = std::max({placed.mX, c.clip.x, 0});
                     x < std::min({placed.mX + placed.mWidth, c.clip.x + c.clip.width, kWidth}); ++x)
                    expected[std::size_t(y) * kWidth + std::size_t(x)] =
                        c.texels[std::size_t(c.part.mY + y - placed.mY) * std::size_t(c.textureWidth) +
                                 std::size_t(c.part.mX + x - placed.mX)] |
                        0xFF000000u;

            // The rasterizer's quad of the same draw.
            std::vector<std::uint32_t> rasterized = background;
            const Plox::RasterDestination rasterTarget{rasterized.data(), kWidth * 4, kWidth, kHeight, format, 4};
            const float values[9] = {1, 0, c.matrix.m[0][2], 0, 1, c.matrix.m[1][2], 0, 0, 1};
            Plox::RasterVertex quad[4];
            Plox::RasterMatrixQuad(c.part.mX, c.part.mY, c.part.mWidth, c.part.mHeight, c.textureWidth,
                                   c.textureHeight, values, c.x, c.y, quad);
            Plox::RasterizeTriangleList(quad, 4, &texture, Plox::kRasterOpaqueWhite, 0, c.clip, rasterTarget,
                                        false, false);
            // Rasterizer and row copy are both held against the computed picture and not just
            // against each other, so a failure tells which of the two departs from it.
            EXPECT_EQ(rasterized, expected) << "format " << format;

            // The row copy.
            std::vector<std::uint32_t> copied = background;
            const Plox::RasterDestination copyTarget{copied.data(), kWidth * 4, kWidth, kHeight, format, 4};
            ASSERT_TRUE(Plox::CopyPlacedOpaque(
                texture, {placed.mX, placed.mY, placed.mWidth, placed.mHeight, c.part.mX, c.part.mY}, c.clip,
                copyTarget));
            EXPECT_EQ(copied, expected) << "format " << format;
        }
    }
    EXPECT_GT(placedCases, 100);
}

TEST(PlacedCopyTest, WhatARowCopyCannotDrawIsLeftToTheRasterizer)
{
    std::vector<std::uint32_t> texels(16 * 8, 0xFF102030u);
    std::vector<std::uint32_t> pixels(32 * 32, 0);
    const Plox::RasterDestination target{pixels.data(), 32 * 4, 32, 32, Plox::kRasterFormatRgb888, 4};
    const Plox::RasterRect clip{0, 0, 32, 32};
    const Plox::PlacedPicture inside{2, 3, 16, 8, 0, 0};
    const Plox::RasterTextureImage opaque{texels.data(), 16, 8, false, false};
    const Plox::RasterTextureImage withAlpha{texels.data(), 16, 8, true, false};
    const Plox::RasterTextureImage withClear{texels.data(), 16, 8, false, true};
    std::vector<std::uint16_t> narrow(32 * 32, 0);
    const Plox::RasterDestination sixteenBit{narrow.data(), 32 * 2, 32, 32, 0x565, 2};
    EXPECT_FALSE(Plox::CopyPlacedOpaque(withAlpha, inside, clip, target));
    EXPECT_FALSE(Plox::CopyPlacedOpaque(withClear, inside, clip, target));
    EXPECT_FALSE(Plox::CopyPlacedOpaque(opaque, inside, clip, sixteenBit));
    EXPECT_FALSE(Plox::CopyPlacedOpaque(opaque, {2, 3, 16, 8, 1, 0}, clip, target)); // past the texture
    // Nine rows are asked of a texture of eight; in the case above, 16 columns from column 1 would
    // need a seventeenth.
    EXPECT_FALSE(Plox::CopyPlacedOpaque(opaque, {2, 3, 16, 9, 0, 0}, clip, target));
    // A refusal must leave the target untouched, because the rasterizer then draws the same
    // picture and has to find the pixels as they were.
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p == 0; }));
    EXPECT_TRUE(Plox::CopyPlacedOpaque(opaque, inside, clip, target));
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xFF102030u), 16 * 8);
}

TEST(PlacedCopyTest, AMemoryImageCopiesAPlacedOpaquePictureAsTheRasterizerDoes)
{
    // Through the image: an opaque picture moved by whole pixels and by a quarter, against the
    // rasterizer's quad of it.
    std::uint32_t state = 9;
    std::vector<std::uint32_t> texels(37 * 23);
    for (std::uint32_t& texel : texels)
        texel = 0xFF000000u | (Next(state) >> 8);
    Plox::MemoryImage picture;
    picture.SetBits(texels.data(), 37, 23, true);
    for (const float offset : {0.0f, 0.25f, 0.5f})
    {
        const std::vector<std::uint32_t> background = Background(3);
        Plox::MemoryImage target;
        target.SetBits(background.data(), kWidth, kHeight, true);
        Plox::PloxMatrix3 matrix;
        // A move by 1 across, which the third entry of values below repeats for the rasterizer;
        // the two have to stay equal.
        matrix.m[0][2] = 1.0f;
        target.CopyWithMatrix(&picture, 40.0f + offset, 30.0f + offset, matrix, TRect<float>(5, 6, 120, 80),
                              Plox::Color::White, 0, TRect<float>(2, 1, 30, 20), false);

        std::vector<std::uint32_t> rasterized = background;
        const Plox::RasterDestination rasterTarget{rasterized.data(), kWidth * 4, kWidth, kHeight,
                                                   Plox::kRasterFormatRgb888, 4};
        const Plox::RasterTextureImage texture{texels.data(), 37, 23, false, false};
        const float values[9] = {1, 0, 1, 0, 1, 0, 0, 0, 1};
        Plox::RasterVertex quad[4];
        Plox::RasterMatrixQuad(2, 1, 30, 20, 37, 23, values, 40.0f + offset, 30.0f + offset, quad);
        Plox::RasterizeTriangleList(quad, 4, &texture, Plox::kRasterOpaqueWhite, 0, Plox::RasterRect{5, 6, 120, 80},
                                    rasterTarget, false, false);
        const std::uint32_t* bits = target.GetBits();
        EXPECT_EQ(std::vector<std::uint32_t>(bits, bits + rasterized.size()), rasterized) << offset;
    }
}

// A picture with alpha so placed, drawn row by row, against the rasterizer's quad of it drawn
// pixel by pixel (the plain form): texels clear, nearly clear, half and nearly opaque, tints
// opaque white, coloured, faded and out of range, every destination format (the 32-bit ARGB one
// translucent), under every vector form the processor has.
TEST(PlacedCopyTest, APlacedPictureWithAlphaBlendsAsTheRasterizerBlendsIt)
{
    const std::uint32_t alphas[] = {0x00, 0x08, 0x09, 0x40, 0x80, 0xEF, 0xF0, 0xFF};
    // The order is alpha, red, green, blue. The last tint has alpha 300 and red -5, so the row
    // blend and the rasterizer must treat values outside 0 to 255 alike to match.
    const Plox::RasterTint tints[] = {
        Plox::kRasterOpaqueWhite, {255, 200, 120, 40}, {128, 255, 255, 255}, {300, -5, 255, 90}};
    const std::int32_t formats[] = {Plox::kRasterFormatRgb888, Plox::kRasterFormatArgb8888, 0,
                                    Plox::kRasterFormatRgb565, Plox::kRasterFormatRgb555};
    const Plox::RasterSimd best = Plox::BestRasterSimd();
    std::uint32_t state = 21;
    int placedCases = 0;
    for (int round = 0; round < 120; ++round)
    {
        Case c = RandomCase(state);
        // The lowest three bits of this generator run through all eight values before they repeat,
        // so eight texels in a row hold each listed alpha once. Even a short row thus mixes clear,
        // translucent and opaque texels.
        for (std::uint32_t& texel : c.texels)
            texel = alphas[Next(state) % 8] << 24 | (texel & 0xFFFFFFu);
        SCOPED_TRACE("round " + std::to_string(round));
        TRect<int> placed;
        if (!Placed(c, placed))
            continue;
        ++placedCases;
        const Plox::RasterTextureImage texture{c.texels.data(), c.textureWidth, c.textureHeight, true, true};
        // The tint changes with each round and the format with every fourth, so 20 rounds pair
        // each tint with each format. Round 37 takes tint 1 and, since 37 / 4 is 9 and 9 % 5 is 4,
        // the last format. The 120 rounds go through the pairs six times, less the rounds skipped.
        const Plox::RasterTint& tint = tints[round % 4];
        const std::int32_t format = formats[(round / 4) % 5];
        const int bytes = Plox::RasterFormatPixelBytes(format);
        const std::vector<std::uint32_t> background = Background(std::uint32_t(round));
        auto draw = [&](Plox::RasterSimd simd, bool placedRows)
        {
            // The buffer has room for four bytes per pixel; a two-byte format uses its first half,
            // in rows of 262 bytes. The whole buffer is returned and compared, so a write beyond
            // the rows in use shows up.
            std::vector<std::uint32_t> pixels = background;
            const Plox::RasterDestination target{pixels.data(), std::uint32_t(kWidth * bytes), kWidth, kHeight,
                                                 format, bytes};
            // The vector form is a setting that outlives this call, so it is chosen right before
            // the draw and put back to the best one before returning. Without that, later draws
            // would run in whatever form came last.
            Plox::SetRasterSimd(simd);
            if (placedRows)
            {
                // This is an EXPECT because a failing ASSERT returns without a value, which does
                // not compile in a lambda that returns pixels.
                EXPECT_TRUE(Plox::BlendPlacedPicture(
                    texture, {placed.mX, placed.mY, placed.mWidth, placed.mHeight, c.part.mX, c.part.mY}, c.clip,
                    tint, target));
            }
            else
            {
                const float values[9] = {1, 0, c.matrix.m[0][2], 0, 1, c.matrix.m[1][2], 0, 0, 1};
                Plox::RasterVertex quad[4];
                Plox::RasterMatrixQuad(c.part.mX, c.part.mY, c.part.mWidth, c.part.mHeight, c.textureWidth,
                                       c.textureHeight, values, c.x, c.y, quad);
                Plox::RasterizeTriangleList(quad, 4, &texture, tint, 0, c.clip, target, false, false);
            }
            Plox::SetRasterSimd(best);
            return pixels;
        };
        const std::vector<std::uint32_t> plain = draw(Plox::RasterSimd::kScalar, false);
        // The match has to be exact, not close: each vector form must round the blend as the
        // scalar rasterizer does. On some processors the last two forms in the list may be the
        // same one.
        for (const Plox::RasterSimd simd : {Plox::RasterSimd::kScalar, Plox::RasterSimd::kSse2, best})
            EXPECT_EQ(draw(simd, true), plain) << "format " << format << ", form " << int(simd);
    }
    EXPECT_GT(placedCases, 30);
}

TEST(PlacedCopyTest, AMemoryImageBlendsAPlacedPictureWithAlphaAsTheRasterizerDoes)
{
    // Through the image, tinted and not: a picture with alpha moved by whole pixels, against the
    // rasterizer's quad of it.
    std::uint32_t state = 12;
    std::vector<std::uint32_t> texels(41 * 29);
    // The whole random word becomes the texel, so alpha is arbitrary here and not one of the eight
    // values listed above.
    for (std::uint32_t& texel : texels)
        texel = Next(state);
    Plox::MemoryImage picture;
    picture.SetBits(texels.data(), 41, 29, true);
    for (const Plox::Color& color : {Plox::Color::White, Plox::Color(250, 180, 60, 140)})
    {
        const std::vector<std::uint32_t> background = Background(4);
        Plox::MemoryImage target;
        target.SetBits(background.data(), kWidth, kHeight, true);
        Plox::PloxMatrix3 matrix;
        // A move by 2 up, repeated as -2 in the sixth entry of values below.
        matrix.m[1][2] = -2.0f;
        target.CopyWithMatrix(&picture, 50.0f, 33.0f, matrix, TRect<float>(4, 3, 110, 85), color, 0,
                              TRect<float>(1, 2, 39, 26), false);

        std::vector<std::uint32_t> rasterized = background;
        const Plox::RasterDestination rasterTarget{rasterized.data(), kWidth * 4, kWidth, kHeight,
                                                   Plox::kRasterFormatArgb8888, 4};
        const Plox::RasterTextureImage texture{texels.data(), 41, 29, true, true};
        const float values[9] = {1, 0, 0, 0, 1, -2, 0, 0, 1};
        Plox::RasterVertex quad[4];
        Plox::RasterMatrixQuad(1, 2, 39, 26, 41, 29, values, 50.0f, 33.0f, quad);
        // The image has already drawn in the form that was in force; just the reference is drawn
        // in scalar form. The best form is set again after it, so the next colour goes through the
        // image in that form.
        Plox::SetRasterSimd(Plox::RasterSimd::kScalar);
        Plox::RasterizeTriangleList(quad, 4, &texture, {color.mAlpha, color.mRed, color.mGreen, color.mBlue}, 0,
                                    Plox::RasterRect{4, 3, 110, 85}, rasterTarget, false, false);
        Plox::SetRasterSimd(Plox::BestRasterSimd());
        const std::uint32_t* bits = target.GetBits();
        EXPECT_EQ(std::vector<std::uint32_t>(bits, bits + rasterized.size()), rasterized);
    }
}

} // namespace PlacedCopy
