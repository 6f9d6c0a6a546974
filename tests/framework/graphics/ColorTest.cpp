/*
 * Checks how a colour is built from components, packed ints and byte arrays, how it is turned back
 * into them, and how it is indexed, compared and multiplied. Constructors store int components
 * unclamped, so the cut to 8 bits shows only in the byte conversion. A packed alpha byte of 0
 * unpacks as opaque, which the separate alpha argument avoids. The tests share no state and can
 * run in any order.
 */
#include "framework/graphics/Color.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace
{

using Plox::Color;

// EXPECT rather than ASSERT, so one failing component does not hide the other three. Failures are
// reported at these lines, so a looping caller has to add its own trace.
void ExpectColor(int r, int g, int b, int a, const Color& c)
{
    EXPECT_EQ(r, c.GetRed());
    EXPECT_EQ(g, c.GetGreen());
    EXPECT_EQ(b, c.GetBlue());
    EXPECT_EQ(a, c.GetAlpha());
}

TEST(ColorTest, ConstructorsAndConstants)
{
    ExpectColor(0, 0, 0, 255, Color());
    ExpectColor(1, 2, 3, 255, Color(1, 2, 3));
    ExpectColor(1, 2, 3, 4, Color(1, 2, 3, 4));
    // Out-of-range components are kept as given.
    ExpectColor(-5, 300, 0, 1000, Color(-5, 300, 0, 1000));
    ExpectColor(0, 0, 0, 255, Color::Black);
    ExpectColor(255, 255, 255, 255, Color::White);
}

TEST(ColorTest, PackedForm)
{
    struct Case
    {
        std::uint32_t packed;
        int r, g, b, a;
    };
    const Case cases[] = {
        {0x00FF0000, 255, 0, 0, 255}, // alpha byte 0 means opaque
        {0x80FF0000, 255, 0, 0, 128},
        {0xFF000000, 0, 0, 0, 255}, // negative as an int
        {0x00000000, 0, 0, 0, 255},
        {0x01000000, 0, 0, 0, 1}, // the smallest packed value that keeps its alpha
        {0x00FFFFFF, 255, 255, 255, 255},
        {0xFFFFFFFF, 255, 255, 255, 255},
        {0x7F123456, 0x12, 0x34, 0x56, 0x7F},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.packed);
        // The cast keeps the bit pattern: 0x80FF0000 arrives as a negative int and must still
        // unpack to alpha 128, not to a sign-extended value.
        ExpectColor(c.r, c.g, c.b, c.a, Color(static_cast<int>(c.packed)));
    }
    ExpectColor(255, 255, 255, 255, Color(-1));
}

TEST(ColorTest, RgbWithAlphaKeepsAlphaZero)
{
    ExpectColor(0x12, 0x34, 0x56, 0, Color(0x123456, 0));
    // The top byte of the rgb value is ignored.
    ExpectColor(0x12, 0x34, 0x56, 200, Color(static_cast<int>(0xAB123456u), 200));
    // The rgb bits of -1 are three bytes of 255, while the separate alpha is stored as passed,
    // even when negative.
    ExpectColor(255, 255, 255, -7, Color(-1, -7));
}

TEST(ColorTest, ToIntPacksWithoutMasking)
{
    EXPECT_EQ(-1, Color(255, 255, 255, 255).ToInt());
    EXPECT_EQ(-1, Color::White.ToInt());
    EXPECT_EQ(static_cast<int>(0xFF000000u), Color::Black.ToInt());
    EXPECT_EQ(0x7F123456, Color(0x12, 0x34, 0x56, 0x7F).ToInt());
    // A component of 256 sets the lowest bit of the next byte up.
    EXPECT_EQ(0x00000100, Color(0, 0, 256, 0).ToInt());
    EXPECT_EQ(0x01000000, Color(256, 0, 0, 0).ToInt());
    // -256 is 0xFFFFFF00 in two's complement, so a negative blue fills all three bytes above its
    // own.
    EXPECT_EQ(static_cast<int>(0xFFFFFF00u), Color(0, 0, -256, 0).ToInt());

    // Packing and unpacking round-trip for every in-range colour with a non-zero alpha.
    for (int v : {1, 0x7F, 0x80, 0xFE, 0xFF})
    {
        // Alpha is v and never 0 here, because a packed alpha of 0 would come back as 255 and
        // break the equality.
        const Color c(v, 255 - v, v / 2, v);
        EXPECT_EQ(c, Color(c.ToInt())) << v;
    }
}

TEST(ColorTest, ByteForms)
{
    const std::uint8_t pixel[4] = {0x56, 0x34, 0x12, 0x7F}; // 0x7F123456 in memory order
    const Color fromPixel(pixel);
    ExpectColor(0x12, 0x34, 0x56, 0x7F, fromPixel);
    std::uint8_t out[4] = {};
    fromPixel.ToBGRABytes(out);
    EXPECT_EQ(0, std::memcmp(pixel, out, 4));

    // Each component keeps its low 8 bits only: blue 0x100 gives 0x00, green -1 gives 0xFF, red
    // 0x1FF gives 0xFF and alpha 0x2AB gives 0xAB.
    Color(0x1FF, -1, 0x100, 0x2AB).ToBGRABytes(out);
    EXPECT_EQ(0x00, out[0]);
    EXPECT_EQ(0xFF, out[1]);
    EXPECT_EQ(0xFF, out[2]);
    EXPECT_EQ(0xAB, out[3]);

    const std::uint8_t rgb[3] = {10, 20, 30};
    ExpectColor(10, 20, 30, 255, Color::FromRGBBytes(rgb));
}

TEST(ColorTest, CopyRgbMakesOpaque)
{
    Color c(1, 2, 3, 4);
    // Both alphas are dropped, the target's 4 and the source's 10.
    Color& result = c.CopyRGB(Color(7, 8, 9, 10));
    EXPECT_EQ(&c, &result);
    ExpectColor(7, 8, 9, 255, c);
}

TEST(ColorTest, IndexingAndComparison)
{
    Color c(1, 2, 3, 4);
    const Color& cc = c;
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(i + 1, cc[i]);
        c[i] = 10 * i;
    }
    ExpectColor(0, 10, 20, 30, c);

    for (int bad : {-1, 4, 100})
    {
        // Still 0 on the later passes, after 99 was written through a bad index: const reads do
        // not return the spare.
        EXPECT_EQ(0, cc[bad]);
        c[bad] = 99; // lands in the spare, not in the colour
        ExpectColor(0, 10, 20, 30, c);
    }

    EXPECT_TRUE(Color(1, 2, 3, 4) == Color(1, 2, 3, 4));
    for (int i = 0; i < 4; ++i)
    {
        Color other(1, 2, 3, 4);
        other[i] += 1;
        EXPECT_TRUE(Color(1, 2, 3, 4) != other) << i;
    }
}

TEST(ColorTest, MultiplyColors)
{
    struct Case
    {
        int a, b, expected;
    };
    // The product is scaled by 255: 128 x 128 = 16384, and 16384 / 255 is about 64.25, giving 64.
    for (const Case& c : {Case{255, 255, 255}, Case{255, 128, 128}, Case{128, 128, 64}, Case{1, 1, 0},
                          Case{0, 255, 0}, Case{255, 0, 0}})
    {
        EXPECT_EQ(c.expected,
                  Plox::MultiplyColors(Color(c.a, c.a, c.a, c.a), Color(c.b, c.b, c.b, c.b)).GetRed())
            << c.a << " x " << c.b;
    }

    // Each component, alpha included, is multiplied separately.
    ExpectColor(255, 128, 64, 0, Plox::MultiplyColors(Color(255, 255, 128, 1), Color(255, 128, 128, 1)));

    // White leaves every in-range colour unchanged.
    for (int v = 0; v <= 255; ++v)
    {
        const Color c(v, 255 - v, v, 255 - v);
        EXPECT_EQ(c, Plox::MultiplyColors(c, Color::White)) << v;
        EXPECT_EQ(c, Plox::MultiplyColors(Color::White, c)) << v;
    }
}

} // namespace
