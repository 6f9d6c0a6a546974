// The surface blitters draw the same pixels with the one-pixel forms, SSE2 and
// AVX2 rows: random surfaces of odd sizes in every layout the rows serve (and
// one they do not), random fills, copies and stretches clipped at every edge,
// from ARGB, keyed and palette sources, and random rotations.
#include "SurfaceTestSupport.h"

#include "framework/base/MTRand.h"
#include "framework/graphics/SurfaceBlitters.h"
#include "framework/graphics/SurfaceRows.h"
#include "framework/raster/RasterSimd.h"

#include "tests/support/SimdFormsReport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using Platform::PixelFormat;
using Plox::Color;
using Plox::TRect;
using SurfaceTest::LockedSurface;

namespace
{

const PixelFormat kFormats[] = {
    PixelFormat::ForLayout(Platform::PixelLayout::Xrgb8888),
    PixelFormat::ForLayout(Platform::PixelLayout::Rgb565),
    PixelFormat::ForLayout(Platform::PixelLayout::Rgb555),
    PixelFormat::FromMasks(32, 0xFFu, 0xFF00u, 0xFF0000u), // blue and red swapped
    PixelFormat::FromMasks(16, 0x1Fu, 0x07E0u, 0xF800u),
    PixelFormat::FromMasks(16, 0x0F00u, 0x00F0u, 0x000Fu), // 4:4:4, the one-pixel forms only
};

constexpr int kWidth = 37;
constexpr int kHeight = 23;

struct Picture
{
    std::unique_ptr<Plox::MemoryImage> image;
    std::string kind;
};

// A random picture: opaque, keyed (alpha 0 or 255), or with partial alpha in
// runs; some converted to a palette.
Picture MakePicture(Plox::MTRand& random, int variant)
{
    const int width = 1 + int(random.NextInt(40));
    const int height = 1 + int(random.NextInt(26));
    std::vector<std::uint32_t> bits(std::size_t(width) * std::size_t(height));
    const bool palette = variant % 4 == 3;
    std::uint32_t alpha = 255;
    for (std::uint32_t& p : bits)
    {
        if (random.NextInt(5) == 0)
        {
            // A new run of one alpha class.
            const std::uint32_t kind = random.NextInt(3);
            alpha = variant % 3 == 0   ? 255
                    : variant % 3 == 1 ? (kind == 0 ? 0 : 255)
                    : kind == 0        ? 0
                    : kind == 1        ? 255
                    : palette          ? 64 * (1 + random.NextInt(3)) // few colours in all
                                       : 1 + random.NextInt(254);
        }
        const std::uint32_t colour = palette ? random.NextInt(12) * 0x151515u : random.NextInt(1u << 24);
        p = alpha << 24 | colour;
    }
    Picture picture{SurfaceTest::MakeImage(width, height, bits), "variant " + std::to_string(variant)};
    if (palette)
    {
        EXPECT_TRUE(picture.image->ConvertToPalette());
    }
    return picture;
}

TRect<float> RandomRect(Plox::MTRand& random, int spanX, int spanY)
{
    return TRect<float>(float(int(random.NextInt(std::uint32_t(spanX + 20))) - 10) + 0.25f,
                        float(int(random.NextInt(std::uint32_t(spanY + 20))) - 10),
                        float(random.NextInt(std::uint32_t(spanX + 10))) + 0.5f,
                        float(random.NextInt(std::uint32_t(spanY + 10))));
}

// Draws with each form onto copies of one random surface; every form must
// leave the same pixels as the one-pixel form.
void ExpectSameInEveryForm(const PixelFormat& format, std::uint32_t seed,
                           const std::function<void(const Plox::SurfacePixels&)>& draw,
                           const std::string& what, int width = kWidth, int height = kHeight)
{
    const Plox::RasterSimd saved = Plox::ActiveRasterSimd();
    std::vector<std::uint32_t> reference;
    for (const Plox::RasterSimd simd :
         {Plox::RasterSimd::kScalar, Plox::RasterSimd::kSse2, Plox::RasterSimd::kAvx2})
    {
        Plox::SetRasterSimd(simd);
        LockedSurface surface(format, width, height);
        Plox::MTRand noise(seed);
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                surface.surface.SetPixel(x, y, noise.NextInt(0xFFFFFFFFu));
            }
        }
        draw(surface.pixels);
        if (simd == Plox::RasterSimd::kScalar)
        {
            reference = surface.All();
        }
        else
        {
            ASSERT_EQ(surface.All(), reference)
                << what << " form " << int(simd) << " masks " << std::hex << format.redMask << "/"
                << format.greenMask << "/" << format.blueMask;
        }
    }
    Plox::SetRasterSimd(saved);
}

// The surface rows have four- and eight-pixel forms (the AVX-512 choice runs the eight-pixel ones):
// the comparisons below run each the processor runs, and the output names those it cannot.
TEST(SurfaceRows, EveryFormTheProcessorRunsIsCompared)
{
    const bool all = PloxTest::ReportFormsCompared("surface rows", {Plox::SimdForm::kSse2, Plox::SimdForm::kAvx2});
    EXPECT_EQ(all, Plox::BestRasterSimd() == Plox::RasterSimd::kAvx2);
    // The choice of each form gives its own rows, the plain choice none.
    const Plox::RasterSimd saved = Plox::ActiveRasterSimd();
    Plox::SetRasterSimd(Plox::RasterSimd::kScalar);
    EXPECT_EQ(Plox::SurfaceRows::Active(), nullptr);
    Plox::SetRasterSimd(Plox::RasterSimd::kSse2);
    EXPECT_EQ(Plox::SurfaceRows::Active(), &Plox::SurfaceRows::Sse2Forms());
    if (all)
    {
        Plox::SetRasterSimd(Plox::RasterSimd::kAvx2);
        EXPECT_EQ(Plox::SurfaceRows::Active(), &Plox::SurfaceRows::Avx2Forms());
    }
    Plox::SetRasterSimd(saved);
}

TEST(SurfaceRows, FillsMatchTheOnePixelForm)
{
    Plox::MTRand random(5);
    for (const PixelFormat& format : kFormats)
    {
        for (int trial = 0; trial < 40; ++trial)
        {
            const TRect<float> rect = RandomRect(random, kWidth, kHeight);
            const int alpha = trial % 4 == 0 ? 255 : trial % 4 == 1 ? 0 : int(random.NextInt(256));
            const Color colour(int(random.NextInt(256)), int(random.NextInt(256)), int(random.NextInt(256)),
                               alpha);
            ExpectSameInEveryForm(
                format, random.NextInt(1000),
                [&](const Plox::SurfacePixels& pixels)
                { Plox::SurfaceBlitters::FillRectNormal(pixels, rect, colour); },
                "fill " + std::to_string(trial));
        }
    }
}

// Fills of whole rows (one pass over the box where the rows follow each other
// in memory) on surfaces of odd and even widths.
TEST(SurfaceRows, WholeSurfaceFillsMatchTheOnePixelForm)
{
    for (const int width : {32, 37, 1})
    {
        for (const PixelFormat& format : kFormats)
        {
            for (const int alpha : {255, 100, 0})
            {
                ExpectSameInEveryForm(
                    format, std::uint32_t(width + alpha),
                    [&](const Plox::SurfacePixels& pixels) {
                        Plox::SurfaceBlitters::FillRectNormal(pixels, TRect<float>(-3, 1, 100, 3),
                                                              Color(10, 200, 30, alpha));
                    },
                    "whole rows, width " + std::to_string(width), width, 5);
            }
        }
    }
}

// Long runs of a fill go through the processor's string store (or memset where the pattern's
// bytes are equal): every byte of the run holds the pattern, starting over at the run's first
// byte whatever its alignment, and not one byte past either end is written.
TEST(SurfaceRows, LongFillsStoreThePatternAndNothingElse)
{
    struct Case
    {
        int bytes; // of a pixel
        std::uint32_t pixel;
    };
    const Case cases[] = {{4, 0x00285AA0u}, {4, 0x7F7F7F7Fu}, {4, 0xFF000000u}, {2, 0xF81Fu}, {2, 0x0000u}};
    std::vector<const Plox::SurfaceRows::Forms*> forms = {&Plox::SurfaceRows::Sse2Forms()};
    if (Plox::BestRasterSimd() == Plox::RasterSimd::kAvx2)
    {
        forms.push_back(&Plox::SurfaceRows::Avx2Forms());
    }
    for (const Case& c : cases)
    {
        const int threshold = int(Plox::SurfaceRows::kStringFillBytes) / c.bytes;
        for (const int count : {threshold - 1, threshold, threshold + 1, threshold + 3, 1024, 4099})
        {
            for (const std::size_t shift : {0, 2, 4, 6, 12})
            {
                if (shift % std::size_t(c.bytes) != 0)
                {
                    continue;
                }
                const std::size_t length = std::size_t(count) * std::size_t(c.bytes);
                std::vector<std::uint8_t> expected(length + 64, 0xA5);
                for (std::size_t i = 0; i < length; ++i)
                {
                    expected[shift + i] = std::uint8_t(c.pixel >> (8 * (i % std::size_t(c.bytes))));
                }
                for (const Plox::SurfaceRows::Forms* form : forms)
                {
                    std::vector<std::uint8_t> row(expected.size(), 0xA5);
                    (c.bytes == 4 ? form->fill32 : form->fill16)(row.data() + shift, count, c.pixel);
                    ASSERT_TRUE(row == expected) << std::hex << "pixel " << c.pixel << std::dec << " count "
                                                 << count << " shift " << shift << " form "
                                                 << (form == forms.front() ? "SSE2" : "AVX2");
                }
            }
        }
    }
}

TEST(SurfaceRows, CopiesMatchTheOnePixelForm)
{
    Plox::MTRand random(6);
    for (const PixelFormat& format : kFormats)
    {
        for (int trial = 0; trial < 48; ++trial)
        {
            const Picture picture = MakePicture(random, trial);
            Plox::MemoryImage& image = *picture.image;
            const TRect<float> from = RandomRect(random, image.GetWidth(), image.GetHeight());
            const int x = int(random.NextInt(kWidth + 20)) - 15;
            const int y = int(random.NextInt(kHeight + 20)) - 15;
            const Color colour = trial % 5 == 4 ? Color(200, 100, 50, 180) : Color::White;
            const auto path = Plox::SurfaceBlitters::SelectCopyNormalPath(image, colour, false, false);
            ExpectSameInEveryForm(
                format, random.NextInt(1000),
                [&](const Plox::SurfacePixels& pixels)
                {
                    Plox::SurfaceBlitters::CopyNormal(pixels, image, x, y, from, colour, path);
                    Plox::SurfaceBlitters::CopyFlippedNormal(pixels, image, y, x, from, colour);
                },
                picture.kind + " copy " + std::to_string(trial));
        }
    }
}

// Opaque copies of pictures wider than the vector loops (whole steps, lone
// vectors and tails), at every alignment of the first pixel, clipped or not,
// and of whole rows where picture and surface are as wide (one run in memory).
TEST(SurfaceRows, WideOpaqueCopiesMatchTheOnePixelForm)
{
    struct Case
    {
        int pictureWidth;
        int surfaceWidth;
        int x;
        TRect<float> from;
    };
    const Case cases[] = {
        {150, 171, 0, TRect<float>(0, 0, 150, 7)},   {150, 171, 3, TRect<float>(0, 0, 150, 7)},
        {150, 171, 21, TRect<float>(0, 0, 150, 7)},  {150, 171, -5, TRect<float>(0, 0, 150, 7)},
        {150, 171, 7, TRect<float>(9, 2, 133, 4)},   {150, 171, 1, TRect<float>(13, 0, 37, 7)},
        {71, 71, 0, TRect<float>(0, 0, 71, 7)},      {64, 64, 0, TRect<float>(0, 0, 64, 7)},
        {64, 64, 0, TRect<float>(0, 3, 64, 4)},      {71, 71, 2, TRect<float>(0, 0, 71, 7)},
        {9, 9, 0, TRect<float>(0, 0, 9, 7)},         {150, 171, 5, TRect<float>(140, 0, 7, 7)},
        {150, 171, 100, TRect<float>(0, 0, 150, 7)},
    };
    Plox::MTRand random(12);
    for (const PixelFormat& format : {PixelFormat::ForLayout(Platform::PixelLayout::Xrgb8888),
                                      PixelFormat::FromMasks(32, 0xFFu, 0xFF00u, 0xFF0000u)})
    {
        for (const Case& c : cases)
        {
            std::vector<std::uint32_t> bits(std::size_t(c.pictureWidth) * 7);
            for (std::uint32_t& p : bits)
            {
                p = 0xFF000000u | random.NextInt(1u << 24);
            }
            const auto image = SurfaceTest::MakeImage(c.pictureWidth, 7, bits);
            const auto path = Plox::SurfaceBlitters::SelectCopyNormalPath(*image, Color::White, false, false);
            ASSERT_EQ(path, Plox::SurfaceBlitters::CopyPath::PlainCopy);
            ExpectSameInEveryForm(
                format, random.NextInt(1000),
                [&](const Plox::SurfacePixels& pixels)
                { Plox::SurfaceBlitters::CopyNormal(pixels, *image, c.x, 0, c.from, Color::White, path); },
                "wide copy of " + std::to_string(c.pictureWidth) + " at " + std::to_string(c.x),
                c.surfaceWidth, 7);
        }
    }
}

// The row copies themselves against memcpy of each row: rows of every
// length around the vector sizes and steps, every alignment of both sides,
// pitches wider than the rows or equal (one run), and copies past the
// caches (stored around them) in both shapes. Bytes around the rows stay.
TEST(SurfaceRows, RowCopiesStoreEachRowAsItIs)
{
    struct Case
    {
        int count;
        int rows;
        std::size_t extraPixels; // of the destination pitch beyond the row
        std::size_t extraSource; // of the source stride beyond the row
    };
    std::vector<Case> cases;
    for (const int count : {1, 3, 7, 8, 9, 16, 31, 32, 33, 40, 63, 64, 65, 97, 130})
    {
        cases.push_back({count, 5, 3, 1});
        cases.push_back({count, 4, 0, 0});
        cases.push_back({count, 3, 0, 2});
    }
    // Past the streaming size: rows apart, and one run.
    const int bigRows = int(Plox::SurfaceRows::kStreamingCopyBytes / (4 * 1021)) + 3;
    cases.push_back({1021, bigRows, 2, 5});
    cases.push_back({1021, bigRows, 0, 0});
    ASSERT_TRUE(Plox::SurfaceRows::StreamsCopy(std::size_t(1021) * 4 * std::size_t(bigRows)));
    ASSERT_FALSE(Plox::SurfaceRows::StreamsCopy(Plox::SurfaceRows::kStreamingCopyBytes));

    std::vector<const Plox::SurfaceRows::Forms*> forms = {&Plox::SurfaceRows::Sse2Forms()};
    if (Plox::BestRasterSimd() == Plox::RasterSimd::kAvx2)
    {
        forms.push_back(&Plox::SurfaceRows::Avx2Forms());
    }
    Plox::MTRand random(13);
    for (const Case& c : cases)
    {
        const std::size_t stride = std::size_t(c.count) + c.extraSource;
        const std::size_t pitch = (std::size_t(c.count) + c.extraPixels) * 4;
        // Room for the misaligned starts: up to 7 pixels (a 32-byte vector) and odd bytes.
        std::vector<std::uint32_t> source(stride * std::size_t(c.rows) + 8);
        for (std::uint32_t& p : source)
        {
            p = random.NextInt(0xFFFFFFFFu);
        }
        const bool big = Plox::SurfaceRows::StreamsCopy(std::size_t(c.count) * 4 * std::size_t(c.rows));
        for (const int sourceShift : big ? std::vector<int>{1} : std::vector<int>{0, 1, 5})
        {
            for (const std::size_t destShift :
                 big ? std::vector<std::size_t>{12} : std::vector<std::size_t>{0, 4, 12, 28})
            {
                const std::uint32_t* from = source.data() + sourceShift;
                std::vector<std::uint8_t> expected(pitch * std::size_t(c.rows) + 64, 0xA5);
                for (int y = 0; y < c.rows; ++y)
                {
                    std::memcpy(expected.data() + destShift + std::size_t(y) * pitch,
                                from + std::size_t(y) * stride, std::size_t(c.count) * 4);
                }
                for (const Plox::SurfaceRows::Forms* form : forms)
                {
                    std::vector<std::uint8_t> dest(expected.size(), 0xA5);
                    form->copyRows32(dest.data() + destShift, pitch, from, stride, c.count, c.rows);
                    ASSERT_TRUE(dest == expected)
                        << "count " << c.count << " rows " << c.rows << " pitch " << pitch << " stride "
                        << stride << " shifts " << sourceShift << "/" << destShift << " form "
                        << (form == forms.front() ? "SSE2" : "AVX2");
                }
            }
        }
    }
}

TEST(SurfaceRows, StretchesMatchTheOnePixelForm)
{
    Plox::MTRand random(7);
    for (const PixelFormat& format : kFormats)
    {
        for (int trial = 0; trial < 48; ++trial)
        {
            const Picture picture = MakePicture(random, trial);
            Plox::MemoryImage& image = *picture.image;
            const TRect<float> from(float(random.NextInt(3)), float(random.NextInt(3)),
                                    float(image.GetWidth()) - float(random.NextInt(3)),
                                    float(image.GetHeight()));
            const TRect<float> to(float(int(random.NextInt(50)) - 12) + 0.5f,
                                  float(int(random.NextInt(30)) - 8), float(1 + random.NextInt(70)) + 0.3f,
                                  float(1 + random.NextInt(40)));
            const TRect<float> clip =
                trial % 2 == 0 ? TRect<float>(0, 0, kWidth, kHeight) : RandomRect(random, kWidth, kHeight);
            const int mode = trial % 6 == 5 ? 1 : 0;
            ExpectSameInEveryForm(
                format, random.NextInt(1000),
                [&](const Plox::SurfacePixels& pixels)
                {
                    Plox::SurfaceBlitters::CopyScaledFast(pixels, image, to, clip, from, Color::White, mode);
                    Plox::SurfaceBlitters::CopyScaledFlipped(pixels, image, to, clip, from, Color::White,
                                                             mode);
                },
                picture.kind + " stretch " + std::to_string(trial));
        }
    }
}

// Opaque pictures wider than the vector groups stretched by every kind of scale (shrunk, near 1,
// by 1.5, enlarged a lot), mirrored or not, clipped or not, onto 32-bit and 16-bit rows: the rows
// that gather eight or sixteen columns at a time, and the rows copied from the row above where
// two rows stretch the same source row, store the pixels of the one-pixel form. The source's
// last row is read up to its very end (a read past it would leave the picture's memory).
TEST(SurfaceRows, WideOpaqueStretchesMatchTheOnePixelForm)
{
    constexpr int kSurfaceWidth = 203;
    constexpr int kSurfaceHeight = 41;
    Plox::MTRand random(17);
    for (const PixelFormat& format : {kFormats[0], kFormats[1], kFormats[2], kFormats[3]})
    {
        for (int trial = 0; trial < 40; ++trial)
        {
            const int width = 1 + int(random.NextInt(trial % 4 == 0 ? 12 : 160));
            const int height = 1 + int(random.NextInt(30));
            std::vector<std::uint32_t> bits(std::size_t(width) * std::size_t(height));
            for (std::uint32_t& p : bits)
            {
                p = 0xFF000000u | random.NextInt(1u << 24);
            }
            const auto image = SurfaceTest::MakeImage(width, height, bits);
            const float scales[] = {0.4f, 0.875f, 1.0f, 1.5f, 2.75f, 9.0f};
            const float scaleX = scales[random.NextInt(6)];
            const float scaleY = scales[random.NextInt(6)];
            const TRect<float> from(0, 0, float(width), float(height));
            const TRect<float> to(float(int(random.NextInt(40)) - 20), float(int(random.NextInt(10)) - 5),
                                  float(width) * scaleX, float(height) * scaleY);
            const TRect<float> clip = trial % 3 == 0 ? TRect<float>(0, 0, kSurfaceWidth, kSurfaceHeight)
                                                     : RandomRect(random, kSurfaceWidth, kSurfaceHeight);
            const bool mirrored = trial % 2 == 1;
            ExpectSameInEveryForm(
                format, random.NextInt(1000),
                [&](const Plox::SurfacePixels& pixels)
                {
                    if (mirrored)
                    {
                        Plox::SurfaceBlitters::CopyScaledFlipped(pixels, *image, to, clip, from, Color::White,
                                                                 0);
                    }
                    else
                    {
                        Plox::SurfaceBlitters::CopyScaledFast(pixels, *image, to, clip, from, Color::White,
                                                              0);
                    }
                },
                "opaque stretch " + std::to_string(trial) + " of " + std::to_string(width) + " by " +
                    std::to_string(scaleX) + " x " + std::to_string(scaleY),
                kSurfaceWidth, kSurfaceHeight);
        }
    }
}

// Rotations drawn with each form leave the same pixels: random angles and
// centres, odd sizes, clipped by the surface and by a clip rectangle, sources
// with every alpha class (some with a palette, which keeps the one-pixel
// form), white and tinted, normal and additive, on every layout (the 32-bit
// ones in either byte order take the row form; the top byte of the surface's
// pixels starts random and must be cleared the same way).
TEST(SurfaceRows, RotationsMatchTheOnePixelForm)
{
    Plox::MTRand random(11);
    for (const PixelFormat& format : kFormats)
    {
        for (int trial = 0; trial < 40; ++trial)
        {
            const int sw = 2 + int(random.NextInt(41));
            const int sh = 2 + int(random.NextInt(29));
            const bool palette = trial % 10 == 9;
            std::vector<std::uint32_t> bits(std::size_t(sw) * std::size_t(sh));
            for (std::uint32_t& p : bits)
            {
                const std::uint32_t kind = random.NextInt(4);
                const std::uint32_t partial = palette ? 64 * (1 + random.NextInt(3)) : random.NextInt(256);
                const std::uint32_t colour =
                    palette ? random.NextInt(12) * 0x151515u : random.NextInt(1u << 24);
                p = (kind == 0 ? 0u : kind == 1 ? 255u : partial) << 24 | colour;
            }
            auto image = SurfaceTest::MakeImage(sw, sh, bits);
            if (palette)
            {
                ASSERT_TRUE(image->ConvertToPalette());
            }
            const double angle = double(random.NextInt(100000)) / 100000.0 * 6.2831853;
            const float x = float(int(random.NextInt(4000)) - 1500) / 100.0f;
            const float y = float(int(random.NextInt(3000)) - 1000) / 100.0f;
            const float cx = float(random.NextInt(std::uint32_t(sw * 100))) / 100.0f;
            const float cy = float(random.NextInt(std::uint32_t(sh * 100))) / 100.0f;
            const TRect<float> from(float(random.NextInt(3)), float(random.NextInt(3)), float(sw), float(sh));
            const TRect<float> clip =
                trial % 3 == 0 ? TRect<float>(0, 0, kWidth, kHeight) : RandomRect(random, kWidth, kHeight);
            const Color colour = trial % 7 == 6 ? Color(200, 100, 50, 180) : Color::White;
            const int mode = trial % 8 == 7 ? 1 : 0;
            ExpectSameInEveryForm(
                format, random.NextInt(1000),
                [&](const Plox::SurfacePixels& pixels) {
                    Plox::SurfaceBlitters::CopyTurned(pixels, *image, x, y, from, clip, colour, mode, angle,
                                                      cx, cy);
                },
                "rotation " + std::to_string(trial), kWidth + trial % 9, kHeight);
        }
    }
}

// The white rotation onto 16 bits with red on top (the spread form) drawn by rows equals the
// one-pixel form over a table: angles on and off the axes (none, a hair, a sixth, quarter and
// half turns, past a half, backwards), pictures from the smallest drawable (2 x 2) through odd
// widths to rows of several vectors, whole, an inner part or a rectangle reaching past the
// picture, placed inside the surface, across its left and top edges, across its right and bottom
// edges and cut by a clip rectangle, on a surface of odd width.
TEST(SurfaceRows, SixteenBitRotationTableMatchesTheOnePixelForm)
{
    const PixelFormat formats[] = {PixelFormat::ForLayout(Platform::PixelLayout::Rgb565),
                                   PixelFormat::ForLayout(Platform::PixelLayout::Rgb555)};
    const double angles[] = {0.0, 0.001, 0.5235987755982988, 1.5707963267948966, 2.356194490192345,
                             3.141592653589793, 4.5, -0.3};
    struct Size
    {
        int width;
        int height;
    };
    const Size sizes[] = {{2, 2}, {3, 7}, {17, 5}, {33, 31}, {64, 40}};
    constexpr int kSurfaceWidth = 61;
    constexpr int kSurfaceHeight = 47;
    Plox::MTRand random(21);
    int drawn = 0;
    for (const PixelFormat& format : formats)
    {
        for (const Size size : sizes)
        {
            std::vector<std::uint32_t> bits(std::size_t(size.width) * std::size_t(size.height));
            for (std::uint32_t& p : bits)
            {
                const std::uint32_t kind = random.NextInt(4);
                p = (kind == 0 ? 0u : kind == 1 ? 255u : random.NextInt(256)) << 24 | random.NextInt(1u << 24);
            }
            auto image = SurfaceTest::MakeImage(size.width, size.height, bits);
            const float w = float(size.width);
            const float h = float(size.height);
            const TRect<float> parts[] = {TRect<float>(0, 0, w, h), TRect<float>(1, 1, w - 1, h - 1),
                                          TRect<float>(0, 0, w + 5, h + 3)};
            for (const double angle : angles)
            {
                for (int place = 0; place < 4; ++place)
                {
                    const TRect<float>& from = parts[(drawn++) % 3];
                    const float x = place == 1   ? -w / 2 + 0.3f
                                    : place == 2 ? kSurfaceWidth - w / 2 - 0.7f
                                                 : (kSurfaceWidth - w) / 2 + 0.25f;
                    const float y = place == 1   ? -h / 2 - 0.4f
                                    : place == 2 ? kSurfaceHeight - h / 2 + 0.6f
                                                 : (kSurfaceHeight - h) / 2 - 0.5f;
                    const TRect<float> clip = place == 3 ? TRect<float>(7.5f, 3, 29, 31)
                                                         : TRect<float>(0, 0, kSurfaceWidth, kSurfaceHeight);
                    ExpectSameInEveryForm(
                        format, random.NextInt(1000),
                        [&](const Plox::SurfacePixels& pixels) {
                            Plox::SurfaceBlitters::CopyTurned(pixels, *image, x, y, from, clip, Color::White, 0,
                                                              angle, w / 2, h / 2);
                        },
                        "16-bit rotation of " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                            " by " + std::to_string(angle) + " placed " + std::to_string(place),
                        kSurfaceWidth, kSurfaceHeight);
                }
            }
        }
    }
}

// The native pixels a picture is drawn from (premultiplied, in the display's
// fields) are the same in every form, for ARGB and palette pictures and for
// fields narrower and wider than 8 bits.
TEST(SurfaceRows, NativePixelsMatchTheOnePixelForm)
{
    std::vector<PixelFormat> formats(std::begin(kFormats), std::end(kFormats));
    formats.push_back(PixelFormat::FromMasks(32, 0x3FF00000u, 0xFFC00u, 0x3FFu));
    Plox::MTRand random(9);
    std::vector<std::uint32_t> bits(37 * 5);
    for (std::uint32_t& p : bits)
    {
        p = random.NextInt(0xFFFFFFFFu);
    }
    bits[0] = 0xFFFFFFFFu;
    bits[1] = 0;
    std::vector<std::uint32_t> few(bits.size());
    for (std::size_t i = 0; i < few.size(); ++i)
    {
        few[i] = bits[i % 200];
    }
    for (const PixelFormat& format : formats)
    {
        Plox::NativeDisplay display;
        display.SetPixelFormat(format.bitCount, format.redMask, format.greenMask, format.blueMask);
        for (const bool palette : {false, true})
        {
            auto image = SurfaceTest::MakeImage(37, 5, palette ? few : bits);
            if (palette)
            {
                ASSERT_TRUE(image->ConvertToPalette());
            }
            const Plox::RasterSimd saved = Plox::ActiveRasterSimd();
            std::vector<std::uint32_t> reference;
            for (const Plox::RasterSimd simd :
                 {Plox::RasterSimd::kScalar, Plox::RasterSimd::kSse2, Plox::RasterSimd::kAvx2})
            {
                Plox::SetRasterSimd(simd);
                image->FreeNativeData();
                const std::uint32_t* native = image->GetNativeBits(display);
                const std::vector<std::uint32_t> got(native, native + (palette ? 256 : bits.size()));
                if (simd == Plox::RasterSimd::kScalar)
                {
                    reference = got;
                }
                else
                {
                    EXPECT_EQ(got, reference) << "form " << int(simd) << " masks " << std::hex
                                              << format.redMask << " palette " << palette;
                }
            }
            Plox::SetRasterSimd(saved);
        }
    }
}

// An opaque picture whose native pixels were never made is reduced to the 16-bit fields while it
// is copied: every form stores the same pixels, over rows of every length (whole vectors and
// tails) and every clip, and no native copy of the picture is made on the way.
TEST(SurfaceRows, OpaqueConvertingCopiesMatchTheOnePixelForm)
{
    struct Case
    {
        PixelFormat format;
        bool rowLayout; // one the vector rows serve (else the one-pixel forms draw throughout)
    };
    const Case cases[] = {
        {PixelFormat::ForLayout(Platform::PixelLayout::Rgb565), true},
        {PixelFormat::ForLayout(Platform::PixelLayout::Rgb555), true},
        {PixelFormat::FromMasks(16, 0x1Fu, 0x07E0u, 0xF800u), true},
        {PixelFormat::FromMasks(16, 0x0F00u, 0x00F0u, 0x000Fu), false},
    };
    Plox::MTRand random(11);
    for (const Case& c : cases)
    {
        for (int trial = 0; trial < 40; ++trial)
        {
            const int width = 1 + int(random.NextInt(70));
            const int height = 1 + int(random.NextInt(6));
            std::vector<std::uint32_t> bits(std::size_t(width) * std::size_t(height));
            for (std::uint32_t& p : bits)
            {
                p = 0xFF000000u | random.NextInt(1u << 24);
            }
            bits[0] = 0xFFFFFFFFu;
            const TRect<float> from = trial % 2 == 0 ? TRect<float>(0, 0, float(width), float(height))
                                                     : RandomRect(random, width, height);
            const int x = int(random.NextInt(20)) - 10;
            const int y = int(random.NextInt(6)) - 3;
            ExpectSameInEveryForm(
                c.format, random.NextInt(1000),
                [&](const Plox::SurfacePixels& pixels)
                {
                    const auto image = SurfaceTest::MakeImage(width, height, bits);
                    const auto path =
                        Plox::SurfaceBlitters::SelectCopyNormalPath(*image, Color::White, false, false);
                    Plox::SurfaceBlitters::CopyNormal(pixels, *image, x, y, from, Color::White, path);
                    // The vector forms convert while copying: no native copy of the picture.
                    if (c.rowLayout && Plox::ActiveRasterSimd() != Plox::RasterSimd::kScalar)
                    {
                        EXPECT_FALSE(image->HasNativeBits()) << "trial " << trial;
                    }
                },
                "opaque copy " + std::to_string(trial), 80, 9);
        }
    }
}

} // namespace
