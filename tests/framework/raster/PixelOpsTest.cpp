/*
 * Checks the rasterizer's arithmetic helpers against exact integer results: 16.16 rounding,
 * blending, RGB mixing, 16-bit packing and bilinear fetching. The tests share no state and pass
 * constants straight to the functions, so a failure points at one operator. Many expected values
 * depend on truncation, so a change in rounding shows up as a result that is off by one.
 */
#include "framework/base/SaturatingCast.h"
#include "framework/raster/PixelOps.h"
#include "framework/raster/FixedMath.h"
#include "framework/raster/TexelFetch.h"
#include "tests/framework/raster/RasterTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace Plox;
using PloxTest::Argb;

TEST(RasterFixedMath, FloorAndCeilingFollowTheirSign)
{
    EXPECT_EQ(FixedMath::RasterFloorFixed(0x18000), 0x10000);
    EXPECT_EQ(FixedMath::RasterFloorFixed(0x10000), 0x10000);
    EXPECT_EQ(FixedMath::RasterFloorFixed(0), 0);
    // Floor goes towards minus infinity, so one unit below zero lands on -0x10000; dropping the
    // fraction towards zero would give 0.
    EXPECT_EQ(FixedMath::RasterFloorFixed(-1), -0x10000);
    EXPECT_EQ(FixedMath::RasterFloorFixed(-0x10000), -0x10000);
    EXPECT_EQ(FixedMath::RasterFloorFixed(-0x18000), -0x20000);
    EXPECT_EQ(FixedMath::CeilRow(0x20000), 2);
    EXPECT_EQ(FixedMath::CeilRow(0x20001), 3);
    EXPECT_EQ(FixedMath::CeilRow(-0x8000), 0);
    EXPECT_EQ(FixedMath::CeilPosition(0x18000), 0x20000);
    // Wrap-around at the top of the range is defined, not undefined behaviour.
    EXPECT_EQ(FixedMath::CeilRow(INT32_MAX), -0x8000);
    // The product is -16777.216 and the fraction is dropped towards zero; a floor would give
    // -16778.
    EXPECT_EQ(TruncateToInt(-0.001 * 256 * 65536), -16777);
    EXPECT_EQ(TruncateToInt(std::nan("")), 0);
    EXPECT_EQ(TruncateToInt(1e30), INT32_MAX);
}

struct BlendCase
{
    // The loop passes p for all three colour channels, so one number describes the source colour
    // of a row.
    std::uint32_t destination;
    std::uint32_t s;
    std::uint32_t p;
    std::uint32_t expected;
};

TEST(RasterBlendOverArgb, WorkedValues)
{
    const BlendCase cases[] = {
        {Argb(255, 255, 255, 255), 128, 127, Argb(255, 254, 254, 254)},
        {Argb(255, 255, 255, 255), 128, 0, Argb(255, 127, 127, 127)},
        {Argb(128, 0, 0, 0), 128, 127, Argb(191, 169, 169, 169)},
        {Argb(255, 255, 255, 255), 0, 0, Argb(254, 254, 254, 254)},
        // A quotient of 256 is kept at 255 instead of wrapping to 0.
        {Argb(0, 0, 0, 0), 2, 2, Argb(1, 255, 255, 255)},
        // Zero weight over a transparent pixel leaves transparent black.
        {Argb(0, 10, 20, 30), 0, 0, 0u},
        {Argb(255, 0, 0, 0), 128, 127, Argb(255, 127, 127, 127)},
    };
    for (const BlendCase& c : cases)
    {
        EXPECT_EQ(BlendOverArgb(c.destination, c.s, c.p, c.p, c.p), c.expected) << std::hex << c.destination;
    }
}

TEST(RasterBlendOverArgb, ReciprocalDivisionIsExact)
{
    for (std::uint32_t d = 1; d <= 256; ++d)
    {
        // Each 16-bit numerator meets each divisor from 1 to 256, since a slightly wrong
        // reciprocal may fail for just a few pairs.
        for (std::uint32_t x = 0; x < 65536; ++x)
        {
            ASSERT_EQ(Detail::DivideSmall(x, d), x / d) << x << " / " << d;
        }
        for (std::uint32_t x : {0xFFFFFFu, 0x1000000u, 0xFFFFFFFFu})
        {
            ASSERT_EQ(Detail::DivideSmall(x, d), x / d) << x << " / " << d;
        }
    }
}

TEST(RasterMixRgb32, WeightingAndPremultipliedForms)
{
    // 255 * 127 >> 8 is 126; in the next check the destination has the remaining 128 parts, and
    // 255 * 128 >> 8 is 127.
    EXPECT_EQ(MixRgb32(0xFFFFFF, Argb(0, 0, 0, 0), 127, false), Argb(255, 126, 126, 126));
    EXPECT_EQ(MixRgb32(0, Argb(0, 255, 255, 255), 127, false), Argb(255, 127, 127, 127));
    // Even a weight of 0 darkens the destination by one step.
    EXPECT_EQ(MixRgb32(0, Argb(0, 1, 2, 3), 0, false), Argb(255, 0, 1, 2));
    // With the last argument true the colour is added as it is, already weighted: 126 + 127 = 253.
    EXPECT_EQ(MixRgb32(Argb(0, 126, 126, 126), Argb(0, 255, 255, 255), 127, true), Argb(255, 253, 253, 253));
}

TEST(RasterPack16, PackingKeepsTopBits)
{
    EXPECT_EQ(Pack565(0xFFFFFFFFu), 0xFFFF);
    EXPECT_EQ(Pack555(0xFFFFFFFFu), 0x7FFF);
    EXPECT_EQ(Pack565(Argb(0, 255, 128, 64)), PloxTest::Fields565(31, 32, 8));
    EXPECT_EQ(Pack555(Argb(0, 255, 128, 64)), PloxTest::Fields555(31, 16, 8));
    EXPECT_EQ(Pack565(Argb(0, 7, 3, 7)), 0);
    EXPECT_EQ(Pack555(Argb(0, 7, 3, 7)), 0);
    // A scale of 31 counts in 32nds: 31 * 31 >> 5 is 30, and for the six-bit green 63 * 31 >> 5 is
    // 61.
    EXPECT_EQ(ScaleDest555(0xFFFF, 31), PloxTest::Fields555(30, 30, 30));
    EXPECT_EQ(ScaleDest565(0xFFFF, 31), PloxTest::Fields565(30, 61, 30));
}

TEST(RasterBilinear, WeightsAndTaps)
{
    const std::uint32_t white = 0xFFFFFFFFu;
    const RasterTexture one{&white, 1, 1};
    BilinearSample centre = FetchBilinear(one, 0x8000, 0x8000);
    // Full white comes back slightly dimmed, alpha as 254 and each colour channel as 253, even
    // with the sample on the texel's centre.
    EXPECT_EQ(centre.alpha, 254u);
    EXPECT_EQ(centre.colour, 0xFDFDFDu);

    // Halfway between opaque red and transparent green: the green does not leak in.
    const std::uint32_t pair[2] = {Argb(255, 255, 0, 0), Argb(0, 0, 255, 0)};
    const RasterTexture redGreen{pair, 2, 2};
    const BilinearSample mixed = FetchBilinear(redGreen, 0x10000, 0x8000);
    EXPECT_EQ(mixed.colour, Argb(0, 126, 0, 0));

    // On a 4 x 4 texture a sample on a texel centre weights that texel alone.
    std::uint32_t grid[16] = {};
    for (std::uint32_t i = 0; i < 16; ++i)
    {
        grid[i] = Argb(255, i * 10, 0, 0);
    }
    const RasterTexture four{grid, 4, 16};
    // Column 0 of row 1 is index 4, red 40, read back as 39; the next check reads index 1, red 10,
    // as 9. Swapped coordinates would exchange the two.
    EXPECT_EQ(FetchBilinear(four, 0x8000, 0x18000).colour >> 16, 39u);
    EXPECT_EQ(FetchBilinear(four, 0x18000, 0x8000).colour >> 16, 9u);
    // Past the end of the last row the taps read nothing.
    EXPECT_EQ(FetchBilinear(four, 0x8000, 0x48000).alpha, 0u);
}

} // namespace
