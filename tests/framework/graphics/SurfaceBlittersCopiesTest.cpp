/*
 * Exercises the copies from a memory image to a locked surface: which path is chosen, which pixels
 * change and by how much. Most tests build an image from fixed or seeded pixels, copy it over a
 * known surface and compare packed native pixels, either with stated values or with a second
 * surface filled by another route. Paths are usually passed by hand, so a test can reach one
 * without going through SelectCopyNormalPath. Surfaces and images are made afresh inside the
 * layout loops, because native pixels cached in an image belong to one display.
 */
#include "SurfaceTestSupport.h"

#include "framework/graphics/SurfaceBlitters.h"

#include <gtest/gtest.h>

using Platform::PixelLayout;
using Plox::Color;
using Plox::TRect;
using Plox::SurfaceBlitters::CopyPath;
using SurfaceTest::LockedSurface;
using SurfaceTest::MakeImage;

namespace
{

// One 32-bit and two 16-bit layouts. The 16-bit ones differ in the width of the green field, so a
// mask or shift meant for one shows up as wrong on the other.
const PixelLayout kLayouts[] = {PixelLayout::Xrgb8888, PixelLayout::Rgb565, PixelLayout::Rgb555};

// The same seed gives the same pixels on every run, so a failure can be repeated. Without alpha
// each pixel is forced opaque; with alpha, values below 64 become 0 and the rest stay, so 0x3F
// turns into 0 while 0x40 is kept.
std::vector<std::uint32_t> Noise(int count, std::uint32_t seed, bool withAlpha)
{
    SurfaceTest::PixelNoise noise{seed};
    std::vector<std::uint32_t> values(std::size_t(count), 0);
    for (auto& v : values)
    {
        v = noise.Next();
        if (!withAlpha)
        {
            v |= 0xFF000000u;
        }
        else if ((v >> 24) < 64)
        {
            v &= 0x00FFFFFFu; // a good share of transparent pixels
        }
    }
    return values;
}

} // namespace

// The cases build on each other: partial is first made volatile and then converted to a palette,
// so their order matters.
TEST(SurfaceCopyTest, PathSelectionFollowsFlagsAndColour)
{
    auto opaque = MakeImage(2, 1, {0xFF102030u, 0xFF405060u});
    auto partial = MakeImage(2, 1, {0x80102030u, 0xFF405060u});
    EXPECT_EQ(Plox::SurfaceBlitters::SelectCopyNormalPath(*opaque, Color::White, false, false),
              CopyPath::PlainCopy);
    // The same opaque image and white colour as above; only the two flags differ.
    EXPECT_EQ(Plox::SurfaceBlitters::SelectCopyNormalPath(*opaque, Color::White, true, true),
              CopyPath::SurfaceBlit);
    // A colour other than white has to be multiplied into the pixels, which rules out the direct
    // surface blit even with both flags set.
    EXPECT_EQ(Plox::SurfaceBlitters::SelectCopyNormalPath(*opaque, Color(255, 0, 0), true, true),
              CopyPath::NativeBlend);
    // One pixel with alpha 0x80 is enough to need blending.
    EXPECT_EQ(Plox::SurfaceBlitters::SelectCopyNormalPath(*partial, Color::White, false, false),
              CopyPath::NativeBlend);
    partial->SetVolatile(true);
    EXPECT_EQ(Plox::SurfaceBlitters::SelectCopyNormalPath(*partial, Color::White, false, false),
              CopyPath::StraightBits);
    // With the first flag set, even a volatile image takes the native path again.
    EXPECT_EQ(Plox::SurfaceBlitters::SelectCopyNormalPath(*partial, Color::White, true, false),
              CopyPath::NativeBlend);
    // The image is still volatile here, so the palette alone moves the choice from StraightBits to
    // StraightPalette.
    ASSERT_TRUE(partial->ConvertToPalette());
    EXPECT_EQ(Plox::SurfaceBlitters::SelectCopyNormalPath(*partial, Color::White, false, false),
              CopyPath::StraightPalette);
}

TEST(SurfaceCopyTest, InvisibleCopiesLeaveTheSurfaceAlone)
{
    for (PixelLayout layout : kLayouts)
    {
        LockedSurface s(layout, 16, 16);
        for (int y = 0; y < 16; ++y)
        {
            for (int x = 0; x < 16; ++x)
            {
                // Gives neighbouring pixels different values, so a pixel written to the wrong
                // place shows as well. The pixel at (3, 2) gets 2931 + 262 = 3193. The largest
                // value, 16620 at (15, 15), still fits the 15 bits of Rgb555.
                s.surface.SetPixel(x, y, std::uint32_t(x * 977 + y * 131) & s.surface.Format().ColorMask());
            }
        }
        const auto before = s.All();
        // White under alpha 0: if the colour channels leaked into a blend, the surface would
        // become brighter.
        auto clear = MakeImage(8, 8, std::vector<std::uint32_t>(64, 0x00FFFFFFu));
        auto visible = MakeImage(8, 8, Noise(64, 7, true));
        const TRect<float> all(0, 0, 8, 8);
        Plox::SurfaceBlitters::CopyNormal(s.pixels, *clear, 2, 2, all, Color::White, CopyPath::PlainCopy);
        Plox::SurfaceBlitters::CopyNormal(s.pixels, *clear, 2, 2, all, Color::White, CopyPath::NativeBlend);
        Plox::SurfaceBlitters::CopyAdditive(s.pixels, *clear, 2, 2, all, Color::White);
        Plox::SurfaceBlitters::CopyFlippedNormal(s.pixels, *clear, 2, 2, all, Color(90, 20, 200, 128));
        // A tinted copy with colour alpha 0: w = 256 and c' = 0.
        Plox::SurfaceBlitters::CopyNormal(s.pixels, *visible, 2, 2, all, Color(90, 20, 200, 0),
                                          CopyPath::NativeBlend);
        // A tint with equal channels, next to the uneven one above; neither may leave a trace at
        // colour alpha 0.
        Plox::SurfaceBlitters::CopyNormal(s.pixels, *visible, 2, 2, all, Color(50, 50, 50, 0),
                                          CopyPath::NativeBlend);
        Plox::SurfaceBlitters::CopyAdditive(s.pixels, *visible, 2, 2, all, Color(255, 255, 255, 0));
        EXPECT_EQ(s.All(), before) << Platform::PixelLayoutName(layout);
        // The image counts as drawn even though none of its pixels was visible.
        EXPECT_TRUE(clear->mDrawn);
    }
}

TEST(SurfaceCopyTest, OpaqueAndKeyedPlainCopies)
{
    LockedSurface s32(PixelLayout::Xrgb8888, 8, 8);
    LockedSurface s565(PixelLayout::Rgb565, 8, 8);
    for (LockedSurface* s : {&s32, &s565})
    {
        // Native pixels are cached for one display: one image per surface.
        auto image = MakeImage(3, 1, {0xFFFFFFFFu, 0x00123456u, 0xFF0080FFu});
        // A background that is neither black nor one of the image's colours, so a skipped pixel
        // can be told from a written one.
        s->FillAll(0x1111);
        Plox::SurfaceBlitters::CopyNormal(s->pixels, *image, 1, 1, TRect<float>(0, 0, 3, 1), Color::White,
                                          CopyPath::PlainCopy);
        EXPECT_EQ(s->At(2, 1), 0x1111u); // alpha 0 skipped with the has-transparency flag
    }
    // Native pixels: 32 bits written whole (alpha in the top byte), 16 bits the low half.
    EXPECT_EQ(s32.At(1, 1), 0xFFFFFFFFu);
    // Source column 2 lands on surface column 1 + 2 = 3.
    EXPECT_EQ(s32.At(3, 1), 0xFF0080FFu);
    EXPECT_EQ(s565.At(1, 1), 0xFFFFu);
    // Red 0 gives 0, green 0x80 >> 2 = 32 gives 32 << 5 = 0x0400, and blue 0xFF >> 3 = 31 gives
    // 0x001F; together 0x041F.
    EXPECT_EQ(s565.At(3, 1), 0x041Fu);
}

// A 16-bit plain copy of an image without native pixels converts while it copies (in blocks
// of a row) and makes no native copy; the pixels equal those copied from the native copy, for
// opaque and keyed images, clipped on every side and across block ends.
TEST(SurfaceCopyTest, SixteenBitPlainCopyConvertsWhileCopyingAsTheNativeCopyDoes)
{
    constexpr int kWidth = 1300;
    constexpr int kHeight = 3;
    for (PixelLayout layout : {PixelLayout::Rgb565, PixelLayout::Rgb555})
    {
        for (bool keyed : {false, true})
        {
            auto bits = Noise(kWidth * kHeight, 5, false);
            if (keyed)
            {
                // The step runs over the whole pixel array, and 1300 leaves remainder 5 when
                // divided by 7, so the transparent columns shift from row to row: column 0 in the
                // first row, column 2 in the second.
                for (std::size_t i = 0; i < bits.size(); i += 7)
                {
                    bits[i] &= 0x00FFFFFFu;
                }
            }
            auto image = MakeImage(kWidth, kHeight, bits);
            LockedSurface converted(layout, 1200, 4);
            LockedSurface fromNative(layout, 1200, 4);
            converted.FillAll(0x1234);
            fromNative.FillAll(0x1234);
            // Source columns 3 to 1299 placed at x = -40 would cover -40 to 1256. On a surface
            // 1200 wide that cuts 40 columns on the left and 57 on the right, and with y = 2 the
            // third row falls below the 4-row surface.
            const TRect<float> rect(3, 0, kWidth - 3, kHeight);
            ASSERT_EQ(Plox::SurfaceBlitters::SelectCopyNormalPath(*image, Color::White, false, false),
                      CopyPath::PlainCopy);
            Plox::SurfaceBlitters::CopyNormal(converted.pixels, *image, -40, 2, rect, Color::White,
                                              CopyPath::PlainCopy);
            // Must be checked before GetNativeBits below, which creates the very copy whose
            // absence is tested here.
            EXPECT_FALSE(image->HasNativeBits());
            // Built for the display of the second surface, so that the next copy can read native
            // pixels instead of converting.
            image->GetNativeBits(*fromNative.pixels.display);
            Plox::SurfaceBlitters::CopyNormal(fromNative.pixels, *image, -40, 2, rect, Color::White,
                                              CopyPath::PlainCopy);
            ASSERT_EQ(converted.All(), fromNative.All()) << int(layout) << " keyed " << keyed;
            // Keeps the comparison from passing with two untouched surfaces. Column 0 shows source
            // column 43 of the first row, and 43 is not a multiple of 7, so this pixel is opaque
            // in the keyed image too.
            EXPECT_NE(converted.At(0, 2), 0x1234u);
        }
    }
}

TEST(SurfaceCopyTest, FlippedCopiesMirrorColumns)
{
    for (PixelLayout layout : kLayouts)
    {
        const auto bits = Noise(300 * 3, 11, true);
        auto image = MakeImage(300, 3, bits);
        for (bool additive : {false, true})
        {
            LockedSurface plain(layout, 320, 4);
            LockedSurface flipped(layout, 320, 4);
            LockedSurface column(layout, 320, 4);
            const TRect<float> rect(0, 0, 300, 3);
            // Uneven channels and an alpha below 255, so the copies go through the full tint and
            // blend arithmetic.
            const Color tint(200, 180, 255, 220);
            // A one-column rectangle flipped equals the normal copy.
            if (additive)
            {
                Plox::SurfaceBlitters::CopyAdditive(plain.pixels, *image, 5, 0, rect, tint);
                Plox::SurfaceBlitters::CopyFlippedAdditive(flipped.pixels, *image, 5, 0, rect, tint);
                Plox::SurfaceBlitters::CopyFlippedAdditive(column.pixels, *image, 5, 0,
                                                           TRect<float>(7, 0, 1, 3), tint);
            }
            else
            {
                Plox::SurfaceBlitters::CopyNormal(plain.pixels, *image, 5, 0, rect, tint,
                                                  CopyPath::NativeBlend);
                Plox::SurfaceBlitters::CopyFlippedNormal(flipped.pixels, *image, 5, 0, rect, tint);
                Plox::SurfaceBlitters::CopyFlippedNormal(column.pixels, *image, 5, 0,
                                                         TRect<float>(7, 0, 1, 3), tint);
            }
            for (int y = 0; y < 3; ++y)
            {
                for (int i = 0; i < 300; ++i)
                {
                    // With the copy at x = 5, source column 0 shows at 5 in the plain copy and at
                    // 5 + 299 = 304 in the flipped one.
                    ASSERT_EQ(flipped.At(5 + 299 - i, y), plain.At(5 + i, y)) << i;
                }
                // Source column 7 is drawn at 5 here, but at 5 + 7 = 12 by the full plain copy.
                EXPECT_EQ(column.At(5, y), plain.At(12, y));
            }
        }
    }
}

// Runs copies that stick out of the surface on each side. No pixel is compared; the test is about
// the calls returning without touching memory outside the surface or the image.
TEST(SurfaceCopyTest, CopiesClipToSurfaceAndSource)
{
    for (PixelLayout layout : kLayouts)
    {
        auto image = MakeImage(6, 6, Noise(36, 3, true));
        LockedSurface s(layout, 8, 8);
        // Starts before the 6 x 6 image and ends beyond it, so the source rectangle needs clipping
        // as well as the destination.
        const TRect<float> tooBig(-3, -2, 20, 20);
        for (Plox::SurfaceBlitters::CopyPath path :
             {CopyPath::StraightBits, CopyPath::NativeBlend, CopyPath::PlainCopy})
        {
            Plox::SurfaceBlitters::CopyNormal(s.pixels, *image, -4, 5, tooBig, Color::White, path);
            Plox::SurfaceBlitters::CopyNormal(s.pixels, *image, 6, -1, tooBig, Color(10, 10, 10, 200), path);
        }
        Plox::SurfaceBlitters::CopyAdditive(s.pixels, *image, 5, 5, tooBig, Color::White);
        Plox::SurfaceBlitters::CopyFlippedNormal(s.pixels, *image, -10, 3, tooBig, Color::White);
        Plox::SurfaceBlitters::CopyFlippedAdditive(s.pixels, *image, 7, 3, tooBig, Color::White);
    }
    SUCCEED();
}

// The straight blends: the fast spread and group forms (RGB-order flag set)
// and the mask formulas agree on transparent pixels and stay within one field
// step of each other elsewhere; an opaque pixel moves 16-bit surfaces 31/32 of
// the way in the fast form.
TEST(SurfaceCopyTest, StraightBlendFastFormsTrackTheMaskFormulas)
{
    for (PixelLayout layout : kLayouts)
    {
        const auto format = Platform::PixelFormat::ForLayout(layout);
        const auto bits = Noise(64, 5, true);
        auto image = MakeImage(64, 1, bits);
        // StraightBits is the path chosen for volatile images, as the path selection test shows.
        image->SetVolatile(true);
        // The two surfaces differ only in the last argument, the RGB-order flag, which selects the
        // fast forms or the mask formulas.
        LockedSurface fast(format, 64, 1, true);
        LockedSurface mask(format, 64, 1, false);
        for (int x = 0; x < 64; ++x)
        {
            // The product is formed before the mask is applied, so no bits outside the colour
            // fields are set. At x = 0, 0x9C5A stays whole on Rgb565 and becomes 0x1C5A on Rgb555.
            fast.surface.SetPixel(x, 0, 0x9C5Au * std::uint32_t(x + 1) & format.ColorMask());
            mask.surface.SetPixel(x, 0, fast.At(x, 0));
        }
        // One snapshot serves both surfaces, since mask was filled from the pixels of fast.
        const auto before = fast.All();
        Plox::SurfaceBlitters::CopyNormal(fast.pixels, *image, 0, 0, TRect<float>(0, 0, 64, 1), Color::White,
                                          CopyPath::StraightBits);
        Plox::SurfaceBlitters::CopyNormal(mask.pixels, *image, 0, 0, TRect<float>(0, 0, 64, 1), Color::White,
                                          CopyPath::StraightBits);
        for (int x = 0; x < 64; ++x)
        {
            const std::uint32_t a = fast.At(x, 0);
            const std::uint32_t b = mask.At(x, 0);
            // Transparent pixels must be exactly unchanged; the tolerance further down is not
            // enough for them.
            if ((bits[std::size_t(x)] >> 24) == 0)
            {
                EXPECT_EQ(a, before[std::size_t(x)]);
                EXPECT_EQ(b, before[std::size_t(x)]);
            }
            for (std::uint32_t m : {format.redMask, format.greenMask, format.blueMask})
            {
                // Moves each field down to bit 0 so that differences count in field steps; the
                // green mask 0x07E0 of Rgb565 gives a shift of 5.
                const int shift = std::countr_zero(m);
                const int fa = int((a & m) >> shift);
                const int fb = int((b & m) >> shift);
                // The limit is 2 steps for 16-bit layouts, whose fields and weights are coarser,
                // and 1 step for 32 bits.
                EXPECT_LE(std::abs(fa - fb), format.bitCount == 16 ? 2 : 1) << x;
            }
        }
    }
    LockedSurface s565(PixelLayout::Rgb565, 1, 1);
    auto white = MakeImage(1, 1, {0xFFFFFFFFu});
    white->SetVolatile(true);
    Plox::SurfaceBlitters::CopyNormal(s565.pixels, *white, 0, 0, TRect<float>(0, 0, 1, 1), Color::White,
                                      CopyPath::StraightBits);
    // From black, 31/32 of the way to the field maximum: 31 x 31 / 32 gives 30 for red and blue,
    // and 63 x 31 / 32 gives 61 for green.
    EXPECT_EQ(s565.At(0, 0), (30u << 11) | (61u << 5) | 30u);
}
