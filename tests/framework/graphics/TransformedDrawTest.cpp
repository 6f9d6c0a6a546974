#include "DrawTestSupport.h"

#include "framework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <cmath>

using Plox::Color;
using Plox::MemoryImage;
using Plox::TRect;
using PloxTest::CountChanged;
using PloxTest::MakeFilled;
using PloxTest::PixelAt;

namespace
{

const TRect<float> kWholeClip(0, 0, 64, 64);

} // namespace

TEST(RotatedCopyTest, FloatCopyAtAWholePositionDropsTheFirstAndLastColumnAndTheLastRow)
{
    MemoryImage source;
    MakeFilled(source, 10, 10, 0xFF336699u);
    MemoryImage dest;
    MakeFilled(dest, 64, 64, 0);
    dest.CopyAtFloat(&source, 5.0f, 5.0f, TRect<float>(0, 0, 10, 10), kWholeClip, Color::White, 0);
    for (int y = 0; y < 20; ++y)
    {
        for (int x = 0; x < 20; ++x)
        {
            const bool inside = x >= 6 && x <= 13 && y >= 5 && y <= 13;
            // The sample is the premultiplied colour of nearly full coverage.
            EXPECT_EQ(PixelAt(dest, x, y), inside ? 0xFF326597u : 0u) << x << "," << y;
        }
    }
    EXPECT_TRUE(source.mDrawn);
}

TEST(RotatedCopyTest, BoundsOutsideTheClipChangeNothingAtAll)
{
    MemoryImage source;
    MakeFilled(source, 10, 10, 0xFFFFFFFFu);
    MemoryImage dest;
    MakeFilled(dest, 64, 64, 0);
    const int before = dest.GetBitsChangedCount();
    dest.CopyTurned(&source, 40, 40, TRect<float>(0, 0, 10, 10), TRect<float>(0, 0, 20, 20), Color::White, 0,
                    0.3, 5, 5);
    EXPECT_EQ(dest.GetBitsChangedCount(), before);
    EXPECT_EQ(CountChanged(dest, 0), 0);
}

TEST(RotatedCopyTest, QuarterTurnsStayInsideTheSourceAndTurnCounterClockwise)
{
    // A source whose left half is red and right half blue.
    MemoryImage source;
    std::vector<std::uint32_t> pixels(16 * 16);
    for (int y = 0; y < 16; ++y)
    {
        for (int x = 0; x < 16; ++x)
        {
            pixels[std::size_t(y * 16 + x)] = x < 8 ? 0xFFFF0000u : 0xFF0000FFu;
        }
    }
    source.SetBits(pixels.data(), 16, 16, true);
    for (const double angle : {M_PI / 2, -M_PI / 2, M_PI, 0.7, -2.2})
    {
        MemoryImage dest;
        MakeFilled(dest, 64, 64, 0);
        dest.CopyTurned(&source, 20, 20, TRect<float>(0, 0, 16, 16), kWholeClip, Color::White, 0, angle, 8,
                        8);
        EXPECT_GT(CountChanged(dest, 0), 100) << angle;
    }
    // Turned a quarter counter-clockwise, the left half comes out at the bottom.
    MemoryImage dest;
    MakeFilled(dest, 64, 64, 0);
    dest.CopyTurned(&source, 20, 20, TRect<float>(0, 0, 16, 16), kWholeClip, Color::White, 0, M_PI / 2, 8, 8);
    // (Opaque samples keep 253 of 255: the tap weights sum to just under 65536.)
    EXPECT_EQ(PixelAt(dest, 28, 32), 0xFFFD0000u);
    EXPECT_EQ(PixelAt(dest, 28, 23), 0xFF0000FDu);
}

TEST(RotatedCopyTest, BilinearSamplesSkipEmptyTapsAndOverwriteOpaqueOnes)
{
    MemoryImage source;
    std::vector<std::uint32_t> pixels(8 * 8, 0x00FFFFFFu);
    for (int y = 0; y < 8; ++y)
    {
        pixels[std::size_t(y * 8 + 5)] = 0xFF00FF00u;
        pixels[std::size_t(y * 8 + 6)] = 0xFF00FF00u;
        pixels[std::size_t(y * 8 + 7)] = 0xFF00FF00u;
    }
    source.SetBits(pixels.data(), 8, 8, true);
    MemoryImage dest;
    MakeFilled(dest, 16, 16, 0x80402010u);
    dest.CopyAtFloat(&source, 0, 0, TRect<float>(0, 0, 8, 8), TRect<float>(0, 0, 16, 16), Color::White, 0);
    EXPECT_EQ(PixelAt(dest, 2, 2), 0x80402010u);       // four transparent taps
    EXPECT_EQ(PixelAt(dest, 5, 2) >> 24, 0xFFu);       // opaque sample
    EXPECT_EQ(PixelAt(dest, 5, 2) & 0xFF00u, 0xFD00u); // premultiplied green
    // Additive keeps the destination's alpha.
    MakeFilled(dest, 16, 16, 0x80402010u);
    dest.CopyAtFloat(&source, 0, 0, TRect<float>(0, 0, 8, 8), TRect<float>(0, 0, 16, 16),
                     Color(255, 255, 255, 128), 1);
    EXPECT_EQ(PixelAt(dest, 5, 2) >> 24, 0x80u);
    EXPECT_EQ(PixelAt(dest, 2, 2), 0x80402010u);
}

TEST(RotatedCopyTest, BilinearWeightsOfAFractionalPlacement)
{
    // Black, red, green and blue taps at (1, 1) to (2, 2) of a 4 x 4 source; destination
    // pixel (12, 22) reads them. Each 16.16 fraction is taken to an odd step, the four
    // weights are truncated 16.16 products, each tap's share is its weight times its
    // alpha truncated to 0..255 and the channel sums are truncated once more. The
    // placements are chosen where a fraction without the odd step, a rounded weight or
    // swapped weights would each change a channel.
    struct Case
    {
        float x;
        float y;
        std::uint32_t alpha; // of the four taps
        std::uint32_t expected;
    };
    const Case cases[] = {
        {10.0f + 15.0f / 256.0f, 20.0f + 136.0f / 256.0f, 0xFF, 0xFF7E056Fu},
        // Translucent taps (total share 200 of 256) over opaque white.
        {10.0f + 8.0f / 256.0f, 20.0f + 133.0f / 256.0f, 0xC8, 0xFF9C3A95u},
    };
    for (const Case& c : cases)
    {
        std::vector<std::uint32_t> pixels(16, 0xFF808080u);
        pixels[5] = c.alpha << 24 | 0x000000u;
        pixels[6] = c.alpha << 24 | 0xFF0000u;
        pixels[9] = c.alpha << 24 | 0x00FF00u;
        pixels[10] = c.alpha << 24 | 0x0000FFu;
        MemoryImage source;
        source.SetBits(pixels.data(), 4, 4, true);
        MemoryImage dest;
        MakeFilled(dest, 30, 30, 0xFFFFFFFFu);
        dest.CopyAtFloat(&source, c.x, c.y, TRect<float>(0, 0, 4, 4), TRect<float>(0, 0, 30, 30),
                         Color::White, 0);
        EXPECT_EQ(PixelAt(dest, 12, 22), c.expected) << std::hex << c.alpha;
    }
}

TEST(StretchTest, FastStretchSamplesNearestAndHasNoTintedForm)
{
    MemoryImage source;
    const std::uint32_t pixels[2] = {0xFF111111u, 0xFF222222u};
    source.SetBits(pixels, 2, 1, true);
    MemoryImage dest;
    MakeFilled(dest, 8, 2, 0);
    dest.CopyScaled(&source, TRect<float>(0, 0, 4, 1), TRect<float>(0, 0, 2, 1), TRect<float>(0, 0, 8, 2),
                    Color(255, 0, 0, 255), 0, true);
    EXPECT_EQ(CountChanged(dest, 0), 0);
    dest.CopyScaled(&source, TRect<float>(0, 0, 4, 1), TRect<float>(0, 0, 2, 1), TRect<float>(0, 0, 8, 2),
                    Color::White, 0, true);
    // Opaque over transparent takes the colour with weight 255 of 256.
    EXPECT_EQ(PixelAt(dest, 0, 0), 0xFF101010u);
    EXPECT_EQ(PixelAt(dest, 1, 0), 0xFF101010u);
    EXPECT_EQ(PixelAt(dest, 2, 0), 0xFF212121u);
    EXPECT_EQ(PixelAt(dest, 3, 0), 0xFF212121u);
    EXPECT_EQ(PixelAt(dest, 4, 0), 0u);
}

TEST(StretchTest, FastStretchClippedAtTheTopKeepsItsOwnVerticalScale)
{
    // 3 x 4 source, every pixel its own value, drawn 2 x wider and 4 x taller with the top
    // 8 rows (2 source rows) and the left 2 columns (1 source column) cut off by the clip.
    MemoryImage source;
    std::uint32_t pixels[12];
    for (std::uint32_t i = 0; i < 12; ++i)
        pixels[i] = 0xFF000000u | (i + 1) * 0x10;
    source.SetBits(pixels, 3, 4, true);
    MemoryImage dest;
    MakeFilled(dest, 20, 20, 0);
    dest.CopyScaled(&source, TRect<float>(0, -8, 6, 16), TRect<float>(0, 0, 3, 4), TRect<float>(2, 0, 20, 20),
                    Color::White, 0, true);
    EXPECT_EQ(CountChanged(dest, 0), 4 * 8);
    for (int y = 0; y < 8; ++y)
    {
        for (int x = 2; x < 6; ++x)
        {
            const std::uint32_t expected = pixels[(2 + y / 4) * 3 + x / 2];
            // Opaque over transparent takes the colour with weight 255 of 256.
            EXPECT_EQ(PixelAt(dest, x, y), 0xFF000000u | ((expected & 0xFF) * 255 / 256)) << x << ", " << y;
        }
    }
}

TEST(StretchTest, StretchIsCutInProportionByTheClip)
{
    TRect<float> dest;
    TRect<double> source;
    ASSERT_TRUE(MemoryImage::ClipStretchRects(TRect<float>(0, 0, 40, 20), TRect<float>(0, 0, 20, 10),
                                              TRect<float>(10, 5, 100, 100), dest, source));
    EXPECT_EQ(dest, TRect<float>(10, 5, 30, 15));
    EXPECT_DOUBLE_EQ(source.mX, 5.0);
    EXPECT_DOUBLE_EQ(source.mY, 2.5);
    EXPECT_DOUBLE_EQ(source.mWidth, 15.0);
    EXPECT_DOUBLE_EQ(source.mHeight, 7.5);
    EXPECT_FALSE(MemoryImage::ClipStretchRects(TRect<float>(0, 0, 40, 20), TRect<float>(0, 0, 20, 10),
                                               TRect<float>(50, 0, 10, 10), dest, source));
}

TEST(StretchTest, SmoothStretchAtScaleOneWeighsEachCellOnceAndIgnoresTint)
{
    MemoryImage source;
    const std::uint32_t pixels[4] = {0xFFFF8000u, 0xFF0080FFu, 0xFF123456u, 0xFFFFFFFFu};
    source.SetBits(pixels, 2, 2, true);
    MemoryImage white;
    MemoryImage red;
    MakeFilled(white, 4, 4, 0xFF000000u);
    MakeFilled(red, 4, 4, 0xFF000000u);
    white.CopyScaled(&source, TRect<float>(1, 1, 2, 2), TRect<float>(0, 0, 2, 2), TRect<float>(0, 0, 4, 4),
                     Color::White, 0, false);
    red.CopyScaled(&source, TRect<float>(1, 1, 2, 2), TRect<float>(0, 0, 2, 2), TRect<float>(0, 0, 4, 4),
                   Color(255, 0, 0, 255), 1, false);
    EXPECT_EQ(PloxTest::AllPixels(white), PloxTest::AllPixels(red));
    // (c x 255) >> 8 per channel, alpha 255.
    EXPECT_EQ(PixelAt(white, 1, 1), 0xFFFE7F00u);
    EXPECT_EQ(PixelAt(white, 2, 2), 0xFFFEFEFEu);
    EXPECT_EQ(PixelAt(white, 0, 0), 0xFF000000u);
}

TEST(StretchTest, SmoothStretchOntoTransparentPixelsKeepsStraightColour)
{
    // Half-covered edge pixels of a smooth stretch into a transparent image
    // keep their colour and carry the coverage in their alpha only; weighting
    // the colour too would darken soft edges again when the image is drawn.
    MemoryImage source;
    const std::uint32_t pixels[2] = {0xFFFF8040u, 0x00000000u};
    source.SetBits(pixels, 2, 1, true);
    MemoryImage target;
    MakeFilled(target, 2, 1, 0);
    target.CopyScaled(&source, TRect<float>(0, 0, 2, 1), TRect<float>(0, 0, 2, 1), TRect<float>(0, 0, 2, 1),
                      Color::White, 0, false);
    EXPECT_EQ(PixelAt(target, 0, 0), 0xFFFF8040u);
    EXPECT_EQ(PixelAt(target, 1, 0), 0u);

    MemoryImage half;
    const std::uint32_t halfPixel = 0x80FF8040u;
    half.SetBits(&halfPixel, 1, 1, true);
    MemoryImage onTransparent;
    MakeFilled(onTransparent, 1, 1, 0);
    onTransparent.CopyScaled(&half, TRect<float>(0, 0, 1, 1), TRect<float>(0, 0, 1, 1),
                             TRect<float>(0, 0, 1, 1), Color::White, 0, false);
    const std::uint32_t result = PixelAt(onTransparent, 0, 0);
    EXPECT_EQ(result >> 24, 0x80u);
    EXPECT_EQ(result & 0xFFFFFFu, 0xFF8040u);
}

TEST(StretchTest, SmoothStretchNeverReadsPastTheLastUsedColumnOrRow)
{
    // Red inside the source rectangle, green beyond its right and bottom edges.
    MemoryImage source;
    std::vector<std::uint32_t> pixels(6 * 6, 0xFF00FF00u);
    for (int y = 1; y <= 3; ++y)
    {
        for (int x = 1; x <= 3; ++x)
        {
            pixels[std::size_t(y * 6 + x)] = 0xFFFF0000u;
        }
    }
    source.SetBits(pixels.data(), 6, 6, true);
    MemoryImage dest;
    MakeFilled(dest, 20, 20, 0xFF000000u);
    dest.CopyScaled(&source, TRect<float>(0, 0, 12, 12), TRect<float>(1, 1, 3, 3), TRect<float>(0, 0, 20, 20),
                    Color::White, 0, false);
    for (int y = 0; y < 12; ++y)
    {
        for (int x = 0; x < 12; ++x)
        {
            EXPECT_EQ(PixelAt(dest, x, y) & 0xFF00u, 0u) << x << "," << y;
        }
    }
    // A source rectangle at the image's last column and row reads nothing past it.
    dest.CopyScaled(&source, TRect<float>(0, 0, 15, 15), TRect<float>(3, 3, 3, 3), TRect<float>(0, 0, 20, 20),
                    Color::White, 0, false);
    // Shrinking averages areas.
    dest.CopyScaled(&source, TRect<float>(0, 0, 3, 3), TRect<float>(0, 0, 6, 6), TRect<float>(0, 0, 20, 20),
                    Color::White, 0, false);
    EXPECT_EQ(PixelAt(dest, 1, 1) >> 24, 0xFFu);
}

TEST(RasterCopyTest, IdentityMatrixCentresTheSourceHalfAPixelUpAndLeft)
{
    MemoryImage source;
    MakeFilled(source, 4, 4, 0xFFABCDEFu);
    MemoryImage dest;
    MakeFilled(dest, 32, 32, 0);
    dest.CopyWithMatrix(&source, 10, 10, Plox::PloxMatrix3(), TRect<float>(0, 0, 32, 32), Color::White, 0,
                        TRect<float>(0, 0, 4, 4), false);
    // Corners at 7.5 and 11.5: pixel centres 8 to 11.
    for (int y = 6; y < 14; ++y)
    {
        for (int x = 6; x < 14; ++x)
        {
            const bool inside = x >= 8 && x <= 11 && y >= 8 && y <= 11;
            EXPECT_EQ(PixelAt(dest, x, y) != 0, inside) << x << "," << y;
        }
    }
    EXPECT_EQ(PixelAt(dest, 9, 9) & 0xFFFFFFu, 0xABCDEFu);
}

TEST(RasterCopyTest, TrianglesWithZeroColoursUseTheColourArgumentOnly)
{
    MemoryImage source;
    MakeFilled(source, 4, 4, 0xFF80C040u);
    Plox::TexturedTriangle triangle;
    triangle.mVertices[0] = {0, 0, 0, 0, 0};
    triangle.mVertices[1] = {16, 0, 1, 0, 0};
    triangle.mVertices[2] = {0, 16, 0, 1, 0};
    MemoryImage dest;
    MakeFilled(dest, 20, 20, 0);
    dest.CopyTexturedTriangles(&source, &triangle, 1, TRect<float>(0, 0, 20, 20), Color::White, 0, 2, 2,
                               false);
    EXPECT_EQ(PixelAt(dest, 4, 4) & 0xFFFFFFu, 0x80C040u);
    EXPECT_EQ(PixelAt(dest, 1, 1), 0u);
    EXPECT_EQ(PixelAt(dest, 17, 17), 0u);
    EXPECT_TRUE(source.mDrawn);
}
