#include "DrawTestSupport.h"

#include "framework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

using Plox::Color;
using Plox::MemoryImage;
using Plox::TRect;
using PloxTest::CountChanged;
using PloxTest::MakeFilled;
using PloxTest::PixelAt;

TEST(MemoryImageFillTest, OpaqueFillStoresThePackedColourAndHalfAlphaBlendsOverTransparent)
{
    MemoryImage image;
    MakeFilled(image, 8, 8, 0);
    image.FillRect(TRect<float>(1.9f, 1, 2, 2), Color(10, 20, 30, 255), 0);
    EXPECT_EQ(PixelAt(image, 1, 1), 0xFF0A141Eu);
    EXPECT_EQ(PixelAt(image, 2, 2), 0xFF0A141Eu);
    EXPECT_EQ(PixelAt(image, 3, 1), 0u);
    // Alpha 128 over transparent: alpha 128, channels c x 255 / 256 rounded down.
    image.FillRect(TRect<float>(5, 5, 1, 1), Color(200, 100, 1, 128), 0);
    EXPECT_EQ(PixelAt(image, 5, 5), 0x80C76300u);
}

TEST(MemoryImageFillTest, AdditiveFillDrawsLikeANormalFill)
{
    MemoryImage normal;
    MemoryImage additive;
    MakeFilled(normal, 4, 4, 0xFF404040u);
    MakeFilled(additive, 4, 4, 0xFF404040u);
    normal.FillRect(TRect<float>(0, 0, 3, 3), Color(200, 10, 90, 77), 0);
    additive.FillRect(TRect<float>(0, 0, 3, 3), Color(200, 10, 90, 77), 1);
    EXPECT_EQ(PloxTest::AllPixels(normal), PloxTest::AllPixels(additive));
}

TEST(MemoryImageFillTest, EmptyOutlineSetsOnePixelAndRequestsPastTheEdgesStayInside)
{
    MemoryImage image;
    MakeFilled(image, 6, 6, 0);
    image.DrawRect(TRect<float>(2, 3, 0, 0), Color::White, 0);
    EXPECT_EQ(CountChanged(image, 0), 1);
    EXPECT_EQ(PixelAt(image, 2, 3), 0xFFFFFFFFu);

    // Nothing here is clipped by a context: the image keeps to its bounds.
    image.FillRect(TRect<float>(-5, -5, 100, 100), Color(1, 2, 3, 255), 0);
    EXPECT_EQ(CountChanged(image, 0xFF010203u), 0);
    image.ClearRect(TRect<float>(4, 4, 50, 50));
    EXPECT_EQ(PixelAt(image, 5, 5), 0u);
    image.DrawLine(-20.5, -3.0, 40.0, 17.25, Color::White, 0);
    image.DrawLine(-20.5, -3.0, 40.0, 17.25, Color::White, 1);
    image.DrawSmoothLine(-20.5, -3.0, 40.0, 17.25, Color::White, 0);
}

TEST(MemoryImageFillTest, CoverageBytesScaleTheColourAlpha)
{
    MemoryImage image;
    MakeFilled(image, 4, 1, 0xFF000000u);
    const std::uint8_t coverage[4] = {0, 255, 127, 0};
    const Plox::ImageSpan span{0, 0, 4};
    image.FillSpansWithCoverage(&span, 1, Color(255, 255, 255, 200), 0, coverage, 0, 0, 4, 1);
    EXPECT_EQ(PixelAt(image, 0, 0), 0xFF000000u); // coverage 0: t = 0
    // Coverage 255 gives t = ca = 200 over opaque black: (255 x 200) >> 8.
    EXPECT_EQ(PixelAt(image, 1, 0), 0xFFC7C7C7u);
    // Coverage 127: t = (200 x 128) >> 8 = 100.
    EXPECT_EQ(PixelAt(image, 2, 0), 0xFF636363u);
    // A span reaching past the coverage map is cut there.
    const Plox::ImageSpan wide{0, 2, 30};
    image.FillSpansWithCoverage(&wide, 1, Color::White, 0, coverage, 0, 0, 4, 1);
}

TEST(MemoryImageLineTest, HorizontalAndVerticalLinesAreFills)
{
    MemoryImage image;
    MakeFilled(image, 8, 8, 0);
    image.DrawLine(0, 0, 3, 0, Color::White, 0);
    image.DrawLine(3.9, 2, 0.5, 2, Color::White, 0);
    image.DrawLine(6, 1, 6, 4, Color::White, 1);
    for (int x = 0; x < 8; ++x)
    {
        EXPECT_EQ(PixelAt(image, x, 0) != 0, x <= 3) << x;
        EXPECT_EQ(PixelAt(image, x, 2) != 0, x <= 3 || x == 6) << x;
    }
    EXPECT_EQ(PixelAt(image, 6, 4), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(image, 6, 5), 0u);
}

TEST(MemoryImageLineTest, DiagonalLinesWalkEveryMajorStepWithTheirRounding)
{
    MemoryImage image;
    MakeFilled(image, 8, 8, 0);
    image.DrawLine(0, 0, 5, 5, Color::White, 0);
    for (int i = 0; i <= 5; ++i)
    {
        // Opaque white packs to 254 per channel with alpha 255.
        EXPECT_EQ(PixelAt(image, i, i), 0xFFFEFEFEu) << i;
    }
    EXPECT_EQ(CountChanged(image, 0), 6);

    // A shallow line: one pixel per column, y moving once per two columns.
    MemoryImage shallow;
    MakeFilled(shallow, 8, 4, 0);
    shallow.DrawLine(0, 0, 6, 3, Color(255, 0, 0, 255), 0);
    EXPECT_EQ(CountChanged(shallow, 0), 7);
    EXPECT_NE(PixelAt(shallow, 0, 0), 0u);
    EXPECT_NE(PixelAt(shallow, 6, 3), 0u);
}

TEST(MemoryImageLineTest, AdditiveLinesSaturateAndSmoothAdditiveLinesDrawNothing)
{
    MemoryImage image;
    MakeFilled(image, 8, 8, 0x40F01010u);
    image.DrawSmoothLine(0, 0, 5, 3, Color(100, 100, 100, 255), 1);
    EXPECT_EQ(CountChanged(image, 0x40F01010u), 0);
    image.DrawLine(0, 0, 5, 5, Color(100, 100, 100, 255), 1);
    EXPECT_EQ(PixelAt(image, 2, 2), 0xFFFF7474u);
    // Alpha scales the added colour once: (128 x 100) / 255 = 50.
    image.DrawLine(0, 7, 5, 2, Color(100, 100, 100, 128), 1);
    EXPECT_EQ(PixelAt(image, 1, 6), 0xFFFF4242u);
}

TEST(MemoryImageLineTest, SmoothLineWithinOnePixelWritesItTwice)
{
    MemoryImage image;
    MakeFilled(image, 4, 4, 0);
    // Start fractions 0.25 x 0.25 give B = 4096: coverage 255 - 16 = 239, twice.
    image.DrawSmoothLine(1.25, 1.25, 1.75, 1.5, Color::White, 0);
    EXPECT_EQ(CountChanged(image, 0), 1);
    // First draw: alpha 239; second: 239 + (16 x 239) / 255 = 253.
    EXPECT_EQ(PixelAt(image, 1, 1) >> 24, 253u);
}

TEST(MemoryImageLineTest, SmoothLineCoversTwoPixelsPerStep)
{
    MemoryImage image;
    MakeFilled(image, 12, 6, 0xFF000000u);
    image.DrawSmoothLine(0, 0, 10, 5, Color::White, 0);
    // End pixels plus a main and a partner pixel for each of the 9 inner steps
    // (a partner of coverage 0 leaves its pixel unchanged).
    const int changed = CountChanged(image, 0xFF000000u);
    EXPECT_GE(changed, 11);
    EXPECT_LE(changed, 20);
    // Full coverage over opaque black: weight 255 of 256.
    EXPECT_EQ(PixelAt(image, 0, 0), 0xFFFEFEFEu);
}

namespace
{

// An opaque 4 x 2 source with distinct colours and a transparent and a
// half-transparent pixel.
void MakeSource(MemoryImage& source)
{
    const std::uint32_t pixels[8] = {0xFF102030u, 0xFF405060u, 0x00FFFFFFu, 0x80FF0000u,
                                     0xFF708090u, 0xFFA0B0C0u, 0xFFD0E0F0u, 0xFF010203u};
    source.SetBits(pixels, 4, 2, true);
}

} // namespace

TEST(MemoryImageBlitTest, OpaqueDestinationCopiesRunsSkipsTransparentAndBlendsPartial)
{
    MemoryImage source;
    MakeSource(source);
    MemoryImage dest;
    MakeFilled(dest, 6, 4, 0xFF202020u);
    dest.SetImageMode(false, false);
    dest.Blit(&source, 1, 1, TRect<float>(0, 0, 4, 2), Color::White, 0);
    EXPECT_EQ(PixelAt(dest, 1, 1), 0xFF102030u);
    EXPECT_EQ(PixelAt(dest, 2, 1), 0xFF405060u);
    EXPECT_EQ(PixelAt(dest, 3, 1), 0xFF202020u);
    // Own alpha 128: (0xFF x 128 >> 8) + (0x20 x 128 >> 8) for red.
    EXPECT_EQ(PixelAt(dest, 4, 1), 0xFF8F1010u);
    EXPECT_EQ(PixelAt(dest, 4, 2), 0xFF010203u);
    EXPECT_TRUE(source.mDrawn);

    // A source rectangle starting inside a run starts the run there.
    MemoryImage clipped;
    MakeFilled(clipped, 3, 1, 0xFF202020u);
    clipped.SetImageMode(false, false);
    clipped.Blit(&source, 0, 0, TRect<float>(1, 0, 3, 1), Color::White, 0);
    EXPECT_EQ(PixelAt(clipped, 0, 0), 0xFF405060u);
    EXPECT_EQ(PixelAt(clipped, 1, 0), 0xFF202020u);
}

TEST(MemoryImageBlitTest, DestinationWithAlphaUsesTheBlendWithBlueInTwoHalves)
{
    MemoryImage source;
    MakeSource(source);
    MemoryImage dest;
    MakeFilled(dest, 4, 2, 0xFF646464u);
    dest.SetImageMode(false, true);
    dest.Blit(&source, 0, 0, TRect<float>(0, 0, 4, 2), Color::White, 0);
    // Opaque source: red and green (s x 255 + d) >> 8, blue (s x 255) >> 8.
    const std::uint32_t r = (0x10 * 255 + 0x64) >> 8;
    const std::uint32_t g = (0x20 * 255 + 0x64) >> 8;
    const std::uint32_t b = (0x30 * 255) >> 8;
    EXPECT_EQ(PixelAt(dest, 0, 0), 0xFF000000u | r << 16 | g << 8 | b);
    EXPECT_EQ(PixelAt(dest, 2, 0), 0xFF646464u);
}

TEST(MemoryImageBlitTest, PalettisedSourceDrawsAsItsArgbForm)
{
    for (const Color& tint : {Color::White, Color(128, 128, 128, 200), Color(255, 100, 0, 180)})
    {
        for (int mode : {0, 1})
        {
            MemoryImage argb;
            MakeSource(argb);
            MemoryImage palettised;
            MakeSource(palettised);
            ASSERT_TRUE(palettised.ConvertToPalette());
            MemoryImage first;
            MemoryImage second;
            MakeFilled(first, 5, 3, 0x80306090u);
            MakeFilled(second, 5, 3, 0x80306090u);
            first.Blit(&argb, 1, 1, TRect<float>(0, 0, 4, 2), tint, mode);
            second.Blit(&palettised, 1, 1, TRect<float>(0, 0, 4, 2), tint, mode);
            EXPECT_EQ(PloxTest::AllPixels(first), PloxTest::AllPixels(second));
            EXPECT_TRUE(palettised.HasPalette()) << "the blit never converts its source";
        }
    }
}

TEST(MemoryImageBlitTest, TintedBlitsFollowTheGreyAndColourFormulas)
{
    MemoryImage source;
    const std::uint32_t pixel = 0xFFC86432u; // 200, 100, 50
    source.SetBits(&pixel, 1, 1, true);
    MemoryImage dest;
    MakeFilled(dest, 2, 1, 0xFF000000u);
    dest.Blit(&source, 0, 0, TRect<float>(0, 0, 1, 1), Color(128, 128, 128, 255), 0);
    // Grey k = 128 over opaque black (w = 255): red ((200 x 128 >> 8) x 255) >> 8 = 99,
    // green (100 x 255 x 128 >> 8) >> 8 = 49, blue ((50 x 128 >> 8) x 255 >> 8) = 24.
    EXPECT_EQ(PixelAt(dest, 0, 0), 0xFF633118u);
    dest.Blit(&source, 1, 0, TRect<float>(0, 0, 1, 1), Color(255, 0, 128, 255), 0);
    // Red (200 x 255 x 255) >> 16 = 198, green 0, blue (50 x 255 x 128) >> 16 = 24.
    EXPECT_EQ(PixelAt(dest, 1, 0), 0xFFC60018u);
}

TEST(MemoryImageBlitTest, AdditiveBlitAddsThroughTheTableAndKeepsTheDestinationAlpha)
{
    MemoryImage source;
    const std::uint32_t pixels[2] = {0x00202020u, 0xFFF00010u};
    source.SetBits(pixels, 2, 1, true);
    source.SetImageMode(true, false); // no has-alpha: transparent pixels add too
    MemoryImage dest;
    MakeFilled(dest, 2, 1, 0x40303030u);
    dest.Blit(&source, 0, 0, TRect<float>(0, 0, 2, 1), Color::White, 1);
    EXPECT_EQ(PixelAt(dest, 0, 0), 0x40505050u);
    EXPECT_EQ(PixelAt(dest, 1, 0), 0x40FF3040u);

    // With has-alpha each channel is weighted by the source alpha.
    source.SetImageMode(true, true);
    MakeFilled(dest, 2, 1, 0x40303030u);
    dest.Blit(&source, 0, 0, TRect<float>(0, 0, 2, 1), Color::White, 1);
    EXPECT_EQ(PixelAt(dest, 0, 0), 0x40303030u);
    EXPECT_EQ(PixelAt(dest, 1, 0), 0x40FF303Fu);

    // A colour out of range cannot index past the table.
    dest.Blit(&source, 0, 0, TRect<float>(0, 0, 2, 1), Color(900, -5, 300, 999), 1);
}

TEST(MemoryImageBlitTest, UnknownModesAndForeignSourcesDrawNothing)
{
    MemoryImage source;
    MakeSource(source);
    MemoryImage dest;
    MakeFilled(dest, 4, 2, 0xFF000000u);
    const int before = dest.GetBitsChangedCount();
    dest.Blit(&source, 0, 0, TRect<float>(0, 0, 4, 2), Color::White, 2);
    Plox::Image foreign;
    foreign.mWidth = 4;
    foreign.mHeight = 2;
    dest.Blit(&foreign, 0, 0, TRect<float>(0, 0, 4, 2), Color::White, 0);
    EXPECT_EQ(dest.GetBitsChangedCount(), before);
    EXPECT_EQ(CountChanged(dest, 0xFF000000u), 0);
    EXPECT_TRUE(foreign.mDrawn);
}

TEST(MemoryImageBlitTest, BlitsReachingPastEitherImageDrawOnlyTheOverlap)
{
    MemoryImage source;
    MakeSource(source);
    MemoryImage dest;
    MakeFilled(dest, 3, 3, 0xFF000000u);
    dest.SetImageMode(false, false);
    dest.Blit(&source, -1, 2, TRect<float>(0, 0, 4, 2), Color::White, 0);
    EXPECT_EQ(PixelAt(dest, 0, 2), 0xFF405060u);
    dest.Blit(&source, 0, 0, TRect<float>(2, 1, 9, 9), Color::White, 1);
    dest.Blit(&source, 0, 0, TRect<float>(-3, -1, 9, 9), Color(1, 2, 3, 4), 0);
    EXPECT_EQ(PixelAt(dest, 1, 1), 0xFF000000u);
}
