/*
 * Checks rotated, stretched and matrix-placed pictures against pixel values worked out by hand, by
 * a second formula or by a second drawing route. A typical test builds a picture from seeded noise
 * or fixed words, draws it on a locked surface whose starting content is known, then reads pixels
 * back singly or compares the whole surface. No drawing state passes from one test to the next,
 * but within a test the order counts: snapshots are taken before the draws that must change
 * nothing. Where equality alone could pass on an empty draw, a further check demands that pixels
 * did change.
 */
#include "SurfaceTestSupport.h"

#include "framework/graphics/SurfaceBlitters.h"

#include <gtest/gtest.h>

#include <cmath>

using Platform::PixelLayout;
using Plox::Color;
using Plox::TRect;
using SurfaceTest::LockedSurface;
using SurfaceTest::MakeImage;

namespace
{

// The words depend on the seed alone, so a failing pixel can be reproduced. ORing in the top byte
// sets alpha to 255 and leaves the colour bits random.
std::vector<std::uint32_t> Opaque(int count, std::uint32_t seed)
{
    SurfaceTest::PixelNoise noise{seed};
    std::vector<std::uint32_t> values(static_cast<std::size_t>(count));
    for (auto& v : values)
    {
        v = noise.Next() | 0xFF000000u;
    }
    return values;
}

// Keeps all 32 noise bits, so alpha is as random as the colours. Calling it twice with one seed
// gives equal pictures, which the comparison of the two 16-bit forms relies on.
std::vector<std::uint32_t> WithAlpha(int count, std::uint32_t seed)
{
    SurfaceTest::PixelNoise noise{seed};
    std::vector<std::uint32_t> values(static_cast<std::size_t>(count));
    for (auto& v : values)
    {
        v = noise.Next();
    }
    return values;
}

// Reaches far past every surface used here on all sides, negative coordinates included, so only
// the surface's own bounds can cut a draw.
const TRect<float> kNoClip(-1000, -1000, 4000, 4000);

} // namespace

TEST(SurfaceRotationTest, UnrotatedCopyLeavesOutTheFirstAndLastColumnAndTheLastRow)
{
    LockedSurface s(PixelLayout::Xrgb8888, 24, 24);
    auto image = MakeImage(10, 10, std::vector<std::uint32_t>(100, 0xFFC08040u));
    Plox::SurfaceBlitters::CopyTurned(s.pixels, *image, 5, 5, TRect<float>(0, 0, 10, 10), kNoClip,
                                      Color::White, 0, 0.0, 0, 0);
    for (int y = 0; y < 24; ++y)
    {
        for (int x = 0; x < 24; ++x)
        {
            // The picture placed at (5, 5) would cover 5 to 14 on both axes. Columns 5 and 14 and
            // row 14 stay black, while row 5 is drawn.
            const bool inside = x >= 6 && x <= 13 && y >= 5 && y <= 13;
            EXPECT_EQ(s.At(x, y) != 0, inside) << x << "," << y;
        }
    }
    // An opaque tap at integer positions weighs 254 / 256; k = 2 keeps 2/256 of black.
    EXPECT_EQ(s.At(8, 8), ((0xC0u * 254) >> 8) << 16 | ((0x80u * 254) >> 8) << 8 | ((0x40u * 254) >> 8));
    // Drawing also has an effect on the picture itself: its drawn flag must be set after the copy.
    EXPECT_TRUE(image->mDrawn);
}

TEST(SurfaceRotationTest, NothingDrawnOutsideTheClipOrFromTransparentSources)
{
    for (PixelLayout layout : {PixelLayout::Xrgb8888, PixelLayout::Rgb565, PixelLayout::Rgb555})
    {
        LockedSurface s(layout, 24, 24);
        // A background other than zero makes a wrongly written black pixel visible too.
        s.FillAll(0x1234);
        const auto before = s.All();
        auto opaque = MakeImage(8, 8, Opaque(64, 1));
        // Alpha is 0 but the colour is full white, so any colour that leaks through the blend
        // changes the surface.
        auto clear = MakeImage(8, 8, std::vector<std::uint32_t>(64, 0x00FFFFFFu));
        // Turned about its middle at (6, 6), the picture reaches at most about 5.7 pixels from
        // there, short of the clip that starts at 15.
        Plox::SurfaceBlitters::CopyTurned(s.pixels, *opaque, 2, 2, TRect<float>(0, 0, 8, 8),
                                          TRect<float>(15, 15, 5, 5), Color::White, 0, 0.3, 4, 4);
        Plox::SurfaceBlitters::CopyTurned(s.pixels, *clear, 2, 2, TRect<float>(0, 0, 8, 8), kNoClip,
                                          Color::White, 0, 0.7, 4, 4);
        Plox::SurfaceBlitters::CopyTurned(s.pixels, *clear, 2, 2, TRect<float>(0, 0, 8, 8), kNoClip,
                                          Color(1, 2, 3), 1, 2.0, 4, 4);
        EXPECT_EQ(s.All(), before);
    }
}

// The 32-bit fast form of the white rotation (red and blue summed together
// in 0xFF00FF, green alone, added to the destination's weighted groups and
// shifted by 8) gives the same values as the mask form the routine uses.
TEST(SurfaceRotationTest, MaskFormEqualsTheGroupedFastFormOn32Bits)
{
    const auto bits = WithAlpha(40 * 30, 9);
    auto image = MakeImage(40, 30, bits);
    const std::vector<std::uint32_t> destination = Opaque(64 * 64, 4);
    for (double angle : {0.0, 0.4, 1.5707963267948966, 2.5, -0.9})
    {
        LockedSurface s(PixelLayout::Xrgb8888, 64, 64);
        for (int i = 0; i < 64 * 64; ++i)
        {
            // The top byte is cleared here and again when d is read below, so an untouched pixel
            // compares equal to its start value.
            s.surface.SetPixel(i % 64, i / 64, destination[std::size_t(i)] & 0xFFFFFF);
        }
        Plox::SurfaceBlitters::CopyTurned(s.pixels, *image, 12.25f, 9.5f, TRect<float>(1, 2, 36, 26), kNoClip,
                                          Color::White, 0, angle, 18, 13);
        // Recompute every pixel that changed with the fast form from its taps.
        const double c = std::cos(angle);
        const double sn = std::sin(angle);
        // Steps along a row are 16.16 fixed point, cut toward zero. The check below demands exact
        // equality, so these conversions must agree with the routine's: a difference of one unit
        // grows with each column and can change a weight.
        const long long du = (long long)(c * 65536.0);
        const long long dv = (long long)(sn * 65536.0);
        int changed = 0;
        TRect<double> box;
        ASSERT_TRUE(Plox::MemoryImage::GetRotatedBounds(12.25f, 9.5f, TRect<float>(1, 2, 36, 26),
                                                        TRect<float>(0, 0, 64, 64), angle, 18, 13, box));
        const long long x0 = (long long)box.mX;
        for (long long y = (long long)box.mY; y < box.mY + box.mHeight; ++y)
        {
            // The offset from the turning centre is narrowed to float before it meets the double
            // cosine and sine. Keep the types and the order of the operations, since they decide
            // the last bits of u and v.
            const float dx0 = float(double(x0) - 18 - 12.25f);
            const float dy = float(double(y) - 13 - 9.5f);
            // Turns the destination offset back into the source rectangle. Each row starts from a
            // fresh product, and only the columns within it are reached by adding du and dv.
            long long u = (long long)(65536.0 * (18 + dx0 * c - dy * sn));
            long long v = (long long)(65536.0 * (13 + dx0 * sn + dy * c));
            for (long long x = x0; x < 64; ++x, u += du, v += dv)
            {
                const std::uint32_t now = s.At(int(x), int(y));
                const std::uint32_t d = destination[std::size_t(y * 64 + x)] & 0xFFFFFF;
                // Skips pixels that kept their value and those whose 2 x 2 taps would leave the 36
                // x 26 source rectangle. The +1 is there for the right and lower taps, so the last
                // usable column is 34 and the last row 24.
                if (now == d || u < 0 || v < 0 || (u >> 16) + 1 >= 36 || (v >> 16) + 1 >= 26)
                {
                    continue;
                }
                // u and v count from the source rectangle's corner (1, 2), so that corner is added
                // before indexing the picture, which is 40 pixels wide.
                auto tap = [&](long long tu, long long tv)
                { return bits[std::size_t((2 + tv) * 40 + 1 + tu)]; };
                const std::uint32_t t[4] = {tap(u >> 16, v >> 16), tap((u >> 16) + 1, v >> 16),
                                            tap(u >> 16, (v >> 16) + 1), tap((u >> 16) + 1, (v >> 16) + 1)};
                // Dropping the lowest bit and adding 1 keeps the fraction odd, from 1 to 0xFFFF.
                // Neither it nor its complement can then be 0x10000, whose square would overflow
                // 32 bits.
                const std::uint32_t fx = (std::uint32_t(u) & 0xFFFE) + 1;
                const std::uint32_t fy = (std::uint32_t(v) & 0xFFFE) + 1;
                // Each weight is the tap's bilinear share times its alpha. At a whole position fx
                // and fy are 1: the first share is 0xFFFF * 0xFFFF >> 16 = 0xFFFE, and with alpha
                // 255 the weight is 254. The other three shares come to 0.
                const std::uint32_t w[4] = {(((0x10000 - fx) * (0x10000 - fy)) >> 16) * (t[0] >> 24) >> 16,
                                            ((fx * (0x10000 - fy)) >> 16) * (t[1] >> 24) >> 16,
                                            ((fy * (0x10000 - fx)) >> 16) * (t[2] >> 24) >> 16,
                                            ((fx * fy) >> 16) * (t[3] >> 24) >> 16};
                // The shares add up to at most 0x10000, so the weights add up to at most 255 and k
                // stays at least 1 without wrapping below zero.
                const std::uint32_t k = 256 - w[0] - w[1] - w[2] - w[3];
                std::uint32_t rb = 0;
                std::uint32_t g = 0;
                for (int i = 0; i < 4; ++i)
                {
                    rb += (t[i] & 0xFF00FF) * w[i];
                    g += (t[i] & 0xFF00) * w[i];
                }
                // Cuts the low 8 bits of each source sum before the destination is added, so the
                // two parts round down separately. With a source sum of 0x1FF and a destination
                // part of 1 the field becomes 1; added uncut, they would give 2.
                rb &= 0xFF00FF00u;
                g &= 0xFFFF0000u;
                const std::uint32_t fast =
                    ((rb + (d & 0xFF00FF) * k) >> 8 & 0xFF00FF) | ((g + (d & 0xFF00) * k) >> 8 & 0xFF00);
                ASSERT_EQ(now, fast) << angle << " at " << x << "," << y;
                ++changed;
            }
        }
        // Since unchanged pixels are skipped above, a rotation that drew nothing would pass the
        // loop; this count rules that out.
        EXPECT_GT(changed, 300) << angle;
    }
}

// On 16 bits the white rotation with the RGB-order flag takes the spread
// fast form; without the flag the mask form. They differ only by rounding.
TEST(SurfaceRotationTest, SpreadFastFormStaysCloseToTheMaskForm)
{
    for (PixelLayout layout : {PixelLayout::Rgb565, PixelLayout::Rgb555})
    {
        const auto format = Platform::PixelFormat::ForLayout(layout);
        auto fastImage = MakeImage(20, 20, WithAlpha(400, 2));
        auto maskImage = MakeImage(20, 20, WithAlpha(400, 2));
        LockedSurface fast(format, 32, 32, true);
        LockedSurface mask(format, 32, 32, false);
        fast.FillAll(0x5A5A & format.ColorMask());
        mask.FillAll(0x5A5A & format.ColorMask());
        Plox::SurfaceBlitters::CopyTurned(fast.pixels, *fastImage, 6, 6, TRect<float>(0, 0, 20, 20), kNoClip,
                                          Color::White, 0, 0.6, 10, 10);
        Plox::SurfaceBlitters::CopyTurned(mask.pixels, *maskImage, 6, 6, TRect<float>(0, 0, 20, 20), kNoClip,
                                          Color::White, 0, 0.6, 10, 10);
        for (int y = 0; y < 32; ++y)
        {
            for (int x = 0; x < 32; ++x)
            {
                for (std::uint32_t m : {format.redMask, format.greenMask, format.blueMask})
                {
                    // Shifting by the mask's lowest bit turns the difference into steps of the
                    // field itself, so the tolerance is 2 of 31 for a 5-bit field and 2 of 63 for
                    // the 6-bit green.
                    const int shift = std::countr_zero(m);
                    EXPECT_LE(std::abs(int((fast.At(x, y) & m) >> shift) - int((mask.At(x, y) & m) >> shift)),
                              2);
                }
            }
        }
    }
}

TEST(SurfaceStretchTest, NearestSamplingMirroringAndClipping)
{
    LockedSurface s(PixelLayout::Xrgb8888, 16, 4);
    auto image = MakeImage(2, 1, {0xFF112233u, 0xFF445566u});
    // Two source pixels over four columns advance half a pixel per column: positions 0, 0.5, 1 and
    // 1.5 round down to pixels 0, 0, 1 and 1.
    Plox::SurfaceBlitters::CopyScaledFast(s.pixels, *image, TRect<float>(0, 0, 4, 1), kNoClip,
                                          TRect<float>(0, 0, 2, 1), Color::White, 0);
    EXPECT_EQ(s.At(0, 0) & 0xFFFFFF, 0x112233u);
    EXPECT_EQ(s.At(1, 0) & 0xFFFFFF, 0x112233u);
    EXPECT_EQ(s.At(2, 0) & 0xFFFFFF, 0x445566u);
    EXPECT_EQ(s.At(3, 0) & 0xFFFFFF, 0x445566u);
    EXPECT_EQ(s.At(4, 0), 0u);

    // Mirrored, clipped on the destination's right: the source's left part
    // shows at the right end, cut at the clip edge.
    auto strip = MakeImage(4, 1, {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u});
    Plox::SurfaceBlitters::CopyScaledFlipped(s.pixels, *strip, TRect<float>(0, 1, 8, 1),
                                             TRect<float>(0, 0, 6, 4), TRect<float>(0, 0, 4, 1), Color::White,
                                             0);
    // Unclipped, the row would read 4, 4, 3, 3, 2, 2, 1, 1. The clip at column 6 removes the last
    // two and must not squeeze the whole source into the six columns left.
    const std::uint32_t expected[8] = {4, 4, 3, 3, 2, 2, 0, 0};
    for (int x = 0; x < 8; ++x)
    {
        EXPECT_EQ(s.At(x, 1) & 0xFFFFFF, expected[x]) << x;
    }

    // Additive and tinted stretches; an empty clipped destination draws nothing.
    LockedSurface s565(PixelLayout::Rgb565, 8, 8);
    auto grey = MakeImage(2, 2, std::vector<std::uint32_t>(4, 0xFF808080u));
    Plox::SurfaceBlitters::CopyScaledFast(s565.pixels, *grey, TRect<float>(0, 0, 4, 4), kNoClip,
                                          TRect<float>(0, 0, 2, 2), Color::White, 1);
    Plox::SurfaceBlitters::CopyScaledFast(s565.pixels, *grey, TRect<float>(0, 0, 4, 4), kNoClip,
                                          TRect<float>(0, 0, 2, 2), Color::White, 1);
    // In 5:6:5 the fields of 0x8410 are 16, 32 and 16. Doubled they are 32, 64 and 32, one past
    // each maximum, so they must be capped at 31, 63 and 31 and not carry into the neighbouring
    // field.
    EXPECT_EQ(s565.At(1, 1), 0xFFFFu); // 0x8410 twice saturates every field
    const auto before = s565.All();
    // The destination ends at 4 and the clip begins at 5, so nothing is left to draw. Mode 0 would
    // put grey over the white block, so a stray write would show.
    Plox::SurfaceBlitters::CopyScaledFast(s565.pixels, *grey, TRect<float>(0, 0, 4, 4),
                                          TRect<float>(5, 5, 2, 2), TRect<float>(0, 0, 2, 2), Color::White,
                                          0);
    // A tint with alpha 0 makes even an opaque picture leave the surface as it was.
    Plox::SurfaceBlitters::CopyScaledFast(s565.pixels, *grey, TRect<float>(0, 0, 4, 4), kNoClip,
                                          TRect<float>(0, 0, 2, 2), Color(255, 0, 0, 0), 0);
    EXPECT_EQ(s565.All(), before);
}

// A white stretch of a picture without partial alpha stores the mapped pixels, those of alpha 0
// skipped when keyed: the same surface as the row blend draws (the same picture with a forced
// alpha mode takes the blend), on every layout, mirrored or not, clipped at both sides.
TEST(SurfaceStretchTest, OpaqueAndKeyedStretchesEqualTheBlend)
{
    for (PixelLayout layout : {PixelLayout::Xrgb8888, PixelLayout::Rgb565, PixelLayout::Rgb555})
    {
        for (bool keyed : {false, true})
        {
            for (bool mirrored : {false, true})
            {
                auto bits = Opaque(37 * 11, 9);
                if (keyed)
                {
                    // Clears the alpha of every fifth pixel but keeps its colour, so storing a
                    // pixel that should be skipped shows up as a difference.
                    for (std::size_t i = 0; i < bits.size(); i += 5)
                    {
                        bits[i] &= 0x00FFFFFFu;
                    }
                }
                auto stored = MakeImage(37, 11, bits);
                auto blended = MakeImage(37, 11, bits);
                blended->SetImageMode(true, true);
                LockedSurface a(layout, 64, 24);
                LockedSurface b(layout, 64, 24);
                a.FillAll(0x5A5A);
                b.FillAll(0x5A5A);
                // Spans columns -7 to 73.5 on a surface 64 wide, so both sides are cut by the
                // surface itself. Rows 2 to 21.25 fit within its 24.
                const TRect<float> dest(-7, 2, 80.5f, 19.25f);
                const TRect<float> source(1, 0, 35, 11);
                auto draw = mirrored ? Plox::SurfaceBlitters::CopyScaledFlipped
                                     : Plox::SurfaceBlitters::CopyScaledFast;
                draw(a.pixels, *stored, dest, kNoClip, source, Color::White, 0);
                draw(b.pixels, *blended, dest, kNoClip, source, Color::White, 0);
                ASSERT_EQ(a.All(), b.All()) << int(layout) << " keyed " << keyed << " mirrored " << mirrored;
                LockedSurface untouched(layout, 64, 24);
                untouched.FillAll(0x5A5A);
                // Two draws that both did nothing would also be equal, so the result must differ
                // from the plain background.
                EXPECT_NE(a.All(), untouched.All());
            }
        }
    }
}

TEST(SurfaceRasterTest, FormatCodesAndMatrixDraws)
{
    struct Case
    {
        Platform::PixelFormat format;
        bool bilinear;
        std::int32_t code;
    };
    // The three known layouts are expected to report their own code. The 4:4:4 masks have none,
    // and there the result follows the bilinear flag: 1 with it, 0 without.
    const Case cases[] = {
        {Platform::PixelFormat::ForLayout(PixelLayout::Xrgb8888), false, 0x888},
        {Platform::PixelFormat::ForLayout(PixelLayout::Rgb565), true, 0x565},
        {Platform::PixelFormat::ForLayout(PixelLayout::Rgb555), false, 0x555},
        {Platform::PixelFormat::FromMasks(16, 0x0F00, 0x00F0, 0x000F), true, 1},
        {Platform::PixelFormat::FromMasks(16, 0x0F00, 0x00F0, 0x000F), false, 0},
    };
    for (const Case& c : cases)
    {
        LockedSurface s(c.format, 32, 32);
        EXPECT_EQ(Plox::SurfaceBlitters::RasterFormat(s.pixels, c.bilinear), c.code);
        auto image = MakeImage(8, 8, std::vector<std::uint32_t>(64, 0xFFFFFFFFu));
        Plox::SurfaceBlitters::CopyWithMatrix(s.pixels, *image, 16, 16, Plox::PloxMatrix3(),
                                              TRect<float>(0, 0, 8, 8), Color::White, 0, kNoClip, c.bilinear);
        // The identity places the rectangle centred on (16, 16); the default
        // block writes 32-bit pixels, which a 16-bit surface does not take.
        const bool drawn = c.code >= 0x555;
        // Centred on (16, 16), the 8 x 8 rectangle spans 12 to 20 on both axes, which leaves (4,
        // 4) outside it in every case.
        EXPECT_EQ(s.At(16, 16) != 0, drawn) << c.code;
        EXPECT_EQ(s.At(4, 4), 0u);
    }
    LockedSurface s(PixelLayout::Rgb565, 32, 32);
    // Each vertex holds x, y, u, v and a colour. The slanted edge runs along x + y = 22, so (5, 5)
    // lies inside and (25, 25) outside.
    Plox::TexturedTriangle triangle{
        {{2, 2, 0, 0, 0xFFFF0000u}, {20, 2, 1, 0, 0xFFFF0000u}, {2, 20, 0, 1, 0xFFFF0000u}}};
    // With no picture given the triangle is filled from colour alone; full red in 5:6:5 is 31 <<
    // 11 = 0xF800.
    Plox::SurfaceBlitters::CopyTexturedTriangles(s.pixels, nullptr, &triangle, 1, kNoClip, Color(255, 0, 0),
                                                 0, 1, 1, false);
    EXPECT_EQ(s.At(5, 5), 0xF800u);
    EXPECT_EQ(s.At(25, 25), 0u);
}
