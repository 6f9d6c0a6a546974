#include "framework/raster/RasterSimd.h"
#include "framework/base/LcgRandom.h"
#include "framework/raster/PixelOps.h"
#include "framework/raster/RasterizeTriangleList.h"
#include "framework/raster/TexelFetch.h"
#include "tests/framework/raster/RasterTestSupport.h"
#include "tests/support/SimdFormsReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

// The eight-lane AVX2 blend against the one-pixel blend, and the whole
// rasterizer drawing the same pixels whichever vector form is chosen (the
// spans of each form are held to the one-pixel operators in BlendQuadTest).
namespace
{

using namespace Plox;

bool HaveAvx2()
{
    return BestRasterSimd() == RasterSimd::kAvx2;
}

using PloxTest::Next32;

// The quotient behind every channel of the blend, for every divisor and every
// numerator it can meet.
// The span comparisons run every vector form this processor runs (the sixteen-pixel span where it
// has AVX-512), and name those it cannot run as not run.
TEST(RasterSimd, EveryFormTheProcessorRunsIsCompared)
{
    PloxTest::ReportFormsCompared("rasterizer spans",
                                  {Plox::SimdForm::kSse2, Plox::SimdForm::kAvx2, Plox::SimdForm::kAvx512});
    std::vector<std::string> compared;
    for (const PloxTest::SpanForm& form : PloxTest::VectorForms())
    {
        std::ostringstream name;
        name << form;
        compared.push_back(name.str());
    }
    std::vector<std::string> expected = {"SSE2"};
    if (Plox::ProcessorSimdForm() >= Plox::SimdForm::kAvx2)
        expected.push_back("AVX2");
    if (Plox::ProcessorSimdForm() >= Plox::SimdForm::kAvx512)
        expected.push_back("AVX-512");
    EXPECT_EQ(compared, expected);
}

TEST(RasterSimd, EightLaneQuotientIsExactForEveryNumeratorAndDivisor)
{
    if (!HaveAvx2())
        GTEST_SKIP() << "no AVX2 on this processor";
    constexpr std::uint32_t kNumerators = 1u << 17;
    std::vector<std::uint32_t> n(kNumerators), d(kNumerators), out(kNumerators);
    for (std::uint32_t i = 0; i < kNumerators; ++i)
        n[i] = i;
    for (std::uint32_t divisor = 1; divisor <= 256; ++divisor)
    {
        std::fill(d.begin(), d.end(), divisor);
        DivideLanesAvx2(n.data(), d.data(), out.data(), kNumerators);
        for (std::uint32_t i = 0; i < kNumerators; ++i)
        {
            const std::uint32_t expected = i / divisor;
            if (expected <= 255)
                ASSERT_EQ(out[i], expected) << i << " / " << divisor;
            else
                ASSERT_GE(out[i], 255u) << i << " / " << divisor;
        }
    }
}

// Every destination alpha, every weight and every channel value, eight lanes
// at a time, against BlendOverArgb, with the colour as it is and weighted.
TEST(RasterSimd, EightLaneBlendMatchesOnePixelBlendExhaustively)
{
    if (!HaveAvx2())
        GTEST_SKIP() << "no AVX2 on this processor";
    constexpr std::size_t kCount = 256;
    std::vector<std::uint32_t> d(kCount), s(kCount), p(kCount), out(kCount);
    for (std::uint32_t da = 0; da < 256; ++da)
    {
        for (std::uint32_t weight = 0; weight < 256; ++weight)
        {
            for (int form = 0; form < 2; ++form)
            {
                for (std::uint32_t x = 0; x < kCount; ++x)
                {
                    s[x] = weight;
                    if (form == 0)
                    {
                        d[x] = (da << 24) | (x << 16) | ((255 - x) << 8) | ((x * 7 + weight) & 0xFF);
                        p[x] = (((x + weight) & 0xFF) << 16) | (((x * 3 + da) & 0xFF) << 8) |
                               ((255 - x + da) & 0xFF);
                    }
                    else
                    {
                        // The largest numerators: destination channels at both ends, every source channel.
                        d[x] = (da << 24) | 0xFF00FFu;
                        p[x] = x * 0x010101u;
                    }
                }
                BlendOverArgbLanesAvx2(d.data(), s.data(), p.data(), out.data(), kCount);
                for (std::size_t i = 0; i < kCount; ++i)
                {
                    const std::uint32_t expected =
                        BlendOverArgb(d[i], s[i], (p[i] >> 16) & 0xFF, (p[i] >> 8) & 0xFF, p[i] & 0xFF);
                    ASSERT_EQ(out[i], expected) << std::hex << "d " << d[i] << " s " << s[i] << " p " << p[i];
                }
                // The same colours weighted by s first, as an unsmoothed span weighs its texels.
                WeightedBlendOverArgbLanesAvx2(d.data(), s.data(), p.data(), out.data(), kCount);
                for (std::size_t i = 0; i < kCount; ++i)
                {
                    const std::uint32_t expected =
                        BlendOverArgb(d[i], s[i], (((p[i] >> 16) & 0xFF) * s[i]) >> 8,
                                      (((p[i] >> 8) & 0xFF) * s[i]) >> 8, ((p[i] & 0xFF) * s[i]) >> 8);
                    ASSERT_EQ(out[i], expected)
                        << std::hex << "weighted: d " << d[i] << " s " << s[i] << " c " << p[i];
                }
            }
        }
    }
}

// Whole rotated quads drawn through the rasterizer, clipped to random
// rectangles, onto translucent ARGB: the same pixels in both forms (each form
// is held to the one-pixel operators above).
TEST(RasterSimd, ClippedQuadsDrawTheSamePixelsInBothForms)
{
    if (!HaveAvx2())
        GTEST_SKIP() << "no AVX2 on this processor";
    const PloxTest::SimdChoice restore;
    LcgRandom random(21);
    constexpr int kWidth = 97;
    constexpr int kHeight = 61;
    const int textureWidth = 33;
    const int textureHeight = 19;
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(textureWidth * textureHeight));
    for (std::uint32_t& texel : texels)
        texel = Next32(random);
    const RasterTextureImage texture{texels.data(), textureWidth, textureHeight, true, false};
    int drewSomething = 0;
    for (int round = 0; round < 200; ++round)
    {
        std::vector<std::uint32_t> background(static_cast<std::size_t>(kWidth * kHeight));
        for (std::uint32_t& pixel : background)
            pixel = Next32(random);
        const float matrix[9] = {static_cast<float>(random.Next() % 400) / 100.0f - 2.0f,
                                 static_cast<float>(random.Next() % 400) / 100.0f - 2.0f,
                                 0,
                                 static_cast<float>(random.Next() % 400) / 100.0f - 2.0f,
                                 static_cast<float>(random.Next() % 400) / 100.0f - 2.0f,
                                 0,
                                 0,
                                 0,
                                 1};
        RasterVertex strip[4];
        RasterMatrixQuad(0, 0, textureWidth, textureHeight, textureWidth, textureHeight, matrix,
                         static_cast<float>(random.Next() % kWidth),
                         static_cast<float>(random.Next() % kHeight), strip);
        const int left = random.Next() % kWidth;
        const int top = random.Next() % kHeight;
        const RasterRect clip{left, top, 1 + random.Next() % (kWidth - left),
                              1 + random.Next() % (kHeight - top)};
        const bool bilinear = random.Next() % 2 == 0;
        std::vector<std::uint32_t> drawn[2] = {background, background};
        for (int form = 0; form < 2; ++form)
        {
            SetRasterSimd(form == 0 ? RasterSimd::kSse2 : RasterSimd::kAvx2);
            const RasterDestination target{reinterpret_cast<std::uint8_t*>(drawn[form].data()),
                                           static_cast<std::uint32_t>(kWidth * 4),
                                           kWidth,
                                           kHeight,
                                           kRasterFormatArgb8888,
                                           4};
            RasterizeTriangleList(strip, 4, &texture, kRasterOpaqueWhite, 0, clip, target, bilinear, false);
        }
        ASSERT_EQ(drawn[0], drawn[1]) << "round " << round;
        drewSomething += drawn[0] != background;
    }
    EXPECT_GT(drewSomething, 50) << "too few quads met their clip rectangle";
}

// Tinted pictures with an alpha channel (a fading or coloured picture), rotated and scaled,
// nearest and bilinear, onto ARGB and RGB: every vector form draws the pixels of the one-pixel
// form. Faint tints put the weight at 8 or less where the fetched alpha is above 8: such a
// pixel is still mixed, not kept. A third of the backgrounds are opaque but for one pixel in
// sixteen (an ARGB group blended onto opaque pixels alone takes a form without division, one
// with a translucent pixel the dividing form).
TEST(RasterSimd, TintedBlendedQuadsDrawThePixelsOfTheOnePixelForm)
{
    const PloxTest::SimdChoice restore;
    LcgRandom random(5);
    constexpr int kWidth = 89;
    constexpr int kHeight = 53;
    const int textureWidth = 29;
    const int textureHeight = 23;
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(textureWidth * textureHeight));
    for (std::uint32_t& texel : texels)
        texel = Next32(random);
    const RasterTextureImage texture{texels.data(), textureWidth, textureHeight, true, false};
    const std::int32_t formats[] = {kRasterFormatArgb8888, kRasterFormatRgb888};
    const std::vector<PloxTest::SpanForm> forms = PloxTest::FormsToCompare();
    int drewSomething = 0;
    for (int round = 0; round < 300; ++round)
    {
        SCOPED_TRACE(round);
        std::vector<std::uint32_t> background(static_cast<std::size_t>(kWidth * kHeight));
        for (std::uint32_t& pixel : background)
            pixel = Next32(random);
        if (round % 3 == 0)
            for (std::uint32_t& pixel : background)
                pixel |= (pixel & 0xF) != 0 ? 0xFF000000u : 0u;
        const bool turned = random.Next() % 2 == 0;
        const float scale = 0.5f + static_cast<float>(random.Next() % 300) / 100.0f;
        const float matrix[9] = {turned ? static_cast<float>(random.Next() % 400) / 100.0f - 2.0f : scale,
                                 turned ? static_cast<float>(random.Next() % 400) / 100.0f - 2.0f : 0.0f,
                                 0,
                                 turned ? static_cast<float>(random.Next() % 400) / 100.0f - 2.0f : 0.0f,
                                 turned ? static_cast<float>(random.Next() % 400) / 100.0f - 2.0f : scale,
                                 0,
                                 0,
                                 0,
                                 1};
        RasterVertex strip[4];
        RasterMatrixQuad(0, 0, textureWidth, textureHeight, textureWidth, textureHeight, matrix,
                         static_cast<float>(random.Next() % kWidth) - 10.0f,
                         static_cast<float>(random.Next() % kHeight) - 10.0f, strip);
        const int alphaChoice = random.Next() % 4;
        const RasterTint tint{alphaChoice == 0 ? 255 : (alphaChoice == 1 ? random.Next() % 12 : random.Next() % 256),
                              random.Next() % 256, random.Next() % 256, random.Next() % 256};
        const bool bilinear = random.Next() % 2 == 0;
        const std::int32_t format = formats[random.Next() % 2];
        std::vector<std::vector<std::uint32_t>> drawn(forms.size(), background);
        for (std::size_t form = 0; form < forms.size(); ++form)
        {
            PloxTest::UseForm(forms[form]);
            const RasterDestination target{reinterpret_cast<std::uint8_t*>(drawn[form].data()),
                                           static_cast<std::uint32_t>(kWidth * 4),
                                           kWidth,
                                           kHeight,
                                           format,
                                           4};
            RasterizeTriangleList(strip, 4, &texture, tint, 0, RasterRect{0, 0, kWidth, kHeight}, target, bilinear,
                                  false);
        }
        for (std::size_t form = 1; form < forms.size(); ++form)
            ASSERT_EQ(drawn[0], drawn[form]) << "form " << forms[form] << " tint " << tint.a << "," << tint.r << ","
                                             << tint.g << "," << tint.b << (bilinear ? " bilinear" : " nearest")
                                             << " format " << std::hex << format;
        drewSomething += drawn[0] != background;
    }
    EXPECT_GT(drewSomething, 150);
}

// Pictures moved without rotation or scale (and some scaled by a hair, whose steps drift by a
// texel or two across a row) in all four destination formats, opaque and blended, plain and
// tinted, at whole,
// half and odd sub-pixel positions, whole or a part of the texture, clipped: the row copies of
// the vector forms draw exactly the pixels the one-pixel operators draw.
TEST(RasterSimd, MovedPicturesDrawThePixelsOfTheOnePixelForm)
{
    const PloxTest::SimdChoice restore;
    LcgRandom random(77);
    constexpr int kWidth = 83;
    constexpr int kHeight = 57;
    const struct
    {
        std::int32_t code;
        int bytes;
    } formats[] = {{kRasterFormatArgb8888, 4},
                   {kRasterFormatRgb888, 4},
                   {kRasterFormatRgb565, 2},
                   {kRasterFormatRgb555, 2}};
    const float offsets[] = {0.0f, 0.5f, 0.25f, 0.75f, 0.3f};
    const float scales[] = {1.0f, 1.0f, 1.0f, 1.001f, 0.999f};
    int differentFromBackground = 0;
    for (int round = 0; round < 400; ++round)
    {
        SCOPED_TRACE(round);
        const int textureWidth = 1 + random.Next() % 70;
        const int textureHeight = 1 + random.Next() % 40;
        const bool blended = random.Next() % 4 == 0;
        std::vector<std::uint32_t> texels(static_cast<std::size_t>(textureWidth * textureHeight));
        for (std::uint32_t& texel : texels)
            texel = Next32(random) | (blended ? 0u : 0xFF000000u);
        const RasterTextureImage texture{texels.data(), textureWidth, textureHeight, blended, false};
        const int sx = random.Next() % textureWidth;
        const int sy = random.Next() % textureHeight;
        const int sw = 1 + random.Next() % (textureWidth - sx);
        const int sh = 1 + random.Next() % (textureHeight - sy);
        const float scale = scales[random.Next() % 5];
        const float matrix[9] = {scale, 0, 0, 0, scale, 0, 0, 0, 1};
        const float x =
            static_cast<float>(random.Next() % (kWidth + 20)) - 10.0f + offsets[random.Next() % 5];
        const float y =
            static_cast<float>(random.Next() % (kHeight + 20)) - 10.0f + offsets[random.Next() % 5];
        RasterVertex strip[4];
        RasterMatrixQuad(sx, sy, sw, sh, textureWidth, textureHeight, matrix, x, y, strip);
        const RasterRect clip = random.Next() % 3 == 0
                                    ? RasterRect{random.Next() % 30, random.Next() % 20, 40, 30}
                                    : RasterRect{0, 0, kWidth, kHeight};
        const auto& format = formats[random.Next() % 4];
        // A third tinted (a fading or coloured picture), now and then see-through.
        const RasterTint tint =
            random.Next() % 3 == 0 ? RasterTint{random.Next() % 2 == 0 ? 255 : random.Next() % 256,
                                                random.Next() % 256, random.Next() % 256, random.Next() % 256}
                                   : kRasterOpaqueWhite;
        std::vector<std::uint8_t> background(static_cast<std::size_t>(kWidth * kHeight * format.bytes));
        for (std::uint8_t& byte : background)
            byte = static_cast<std::uint8_t>(random.Next());
        std::vector<std::uint8_t> drawn[2] = {background, background};
        for (int form = 0; form < 2; ++form)
        {
            SetRasterSimd(form == 0 ? RasterSimd::kScalar : BestRasterSimd());
            const RasterDestination target{drawn[form].data(),
                                           static_cast<std::uint32_t>(kWidth * format.bytes),
                                           kWidth,
                                           kHeight,
                                           format.code,
                                           format.bytes};
            RasterizeTriangleList(strip, 4, &texture, tint, 0, clip, target, false, false);
        }
        ASSERT_EQ(drawn[0], drawn[1]) << "texture " << textureWidth << "x" << textureHeight << " part " << sx
                                      << "," << sy << " " << sw << "x" << sh << " at " << x << "," << y
                                      << " scale " << scale << " format " << std::hex << format.code;
        differentFromBackground += drawn[0] != background;
    }
    EXPECT_GT(differentFromBackground, 200);
}

// Opaque pictures turned, scaled and mirrored, untinted and unsmoothed, onto ARGB and RGB: the
// vector form gathers eight texels at a time and draws the pixels of the one-pixel form, texels
// read past a part's edge (or past the texture, as 0) included.
TEST(RasterSimd, TurnedOpaquePicturesDrawThePixelsOfTheOnePixelForm)
{
    const PloxTest::SimdChoice restore;
    LcgRandom random(93);
    constexpr int kWidth = 101;
    constexpr int kHeight = 67;
    int differentFromBackground = 0;
    for (int round = 0; round < 300; ++round)
    {
        SCOPED_TRACE(round);
        const int textureWidth = 1 + random.Next() % 60;
        const int textureHeight = 1 + random.Next() % 40;
        std::vector<std::uint32_t> texels(static_cast<std::size_t>(textureWidth * textureHeight));
        for (std::uint32_t& texel : texels)
            texel = Next32(random) | 0xFF000000u;
        const RasterTextureImage texture{texels.data(), textureWidth, textureHeight, false, false};
        const int sx = random.Next() % textureWidth;
        const int sy = random.Next() % textureHeight;
        const int sw = 1 + random.Next() % (textureWidth - sx);
        const int sh = 1 + random.Next() % (textureHeight - sy);
        auto element = [&] { return static_cast<float>(random.Next() % 500) / 100.0f - 2.5f; };
        const float matrix[9] = {element(), element(), 0, element(), element(), 0, 0, 0, 1};
        RasterVertex strip[4];
        RasterMatrixQuad(sx, sy, sw, sh, textureWidth, textureHeight, matrix,
                         static_cast<float>(random.Next() % kWidth), static_cast<float>(random.Next() % kHeight),
                         strip);
        const RasterRect clip = random.Next() % 3 == 0
                                    ? RasterRect{random.Next() % 40, random.Next() % 30, 50, 30}
                                    : RasterRect{0, 0, kWidth, kHeight};
        const std::int32_t format = random.Next() % 2 == 0 ? kRasterFormatArgb8888 : kRasterFormatRgb888;
        std::vector<std::uint32_t> background(static_cast<std::size_t>(kWidth * kHeight));
        for (std::uint32_t& pixel : background)
            pixel = Next32(random);
        std::vector<std::uint32_t> drawn[2] = {background, background};
        for (int form = 0; form < 2; ++form)
        {
            SetRasterSimd(form == 0 ? RasterSimd::kScalar : BestRasterSimd());
            const RasterDestination target{drawn[form].data(), static_cast<std::uint32_t>(kWidth * 4), kWidth,
                                           kHeight, format, 4};
            RasterizeTriangleList(strip, 4, &texture, kRasterOpaqueWhite, 0, clip, target, false, false);
        }
        ASSERT_EQ(drawn[0], drawn[1]) << "format " << std::hex << format;
        differentFromBackground += drawn[0] != background;
    }
    EXPECT_GT(differentFromBackground, 150);
}

// Pictures with alpha turned and scaled, nearest and bilinear, tinted or not, onto 5:6:5 and
// 5:5:5: the eight-lane 16-bit span draws the pixels of the one-pixel form (spans of every
// length, so partial blocks of one to seven pixels, and clear, faint and opaque texels).
TEST(RasterSimd, BlendedPicturesOnSixteenBitPixelsDrawThePixelsOfTheOnePixelForm)
{
    const PloxTest::SimdChoice restore;
    LcgRandom random(57);
    constexpr int kWidth = 89;
    constexpr int kHeight = 53;
    const std::uint32_t alphas[] = {0x00, 0x08, 0x09, 0x30, 0x80, 0xEF, 0xF0, 0xFF};
    int differentFromBackground = 0;
    for (int round = 0; round < 300; ++round)
    {
        SCOPED_TRACE(round);
        const int textureWidth = 1 + random.Next() % 50;
        const int textureHeight = 1 + random.Next() % 40;
        std::vector<std::uint32_t> texels(static_cast<std::size_t>(textureWidth * textureHeight));
        for (std::uint32_t& texel : texels)
            texel = alphas[random.Next() % 8] << 24 | (Next32(random) & 0xFFFFFFu);
        const RasterTextureImage texture{texels.data(), textureWidth, textureHeight, true, true};
        auto element = [&] { return static_cast<float>(random.Next() % 500) / 100.0f - 2.5f; };
        const float matrix[9] = {element(), element(), 0, element(), element(), 0, 0, 0, 1};
        RasterVertex strip[4];
        RasterMatrixQuad(0, 0, textureWidth, textureHeight, textureWidth, textureHeight, matrix,
                         static_cast<float>(random.Next() % kWidth), static_cast<float>(random.Next() % kHeight),
                         strip);
        const std::int32_t format = random.Next() % 2 == 0 ? kRasterFormatRgb565 : kRasterFormatRgb555;
        const bool bilinear = random.Next() % 2 == 0;
        const RasterTint tint = random.Next() % 2 == 0 ? kRasterOpaqueWhite
                                                       : RasterTint{random.Next() % 256, random.Next() % 256,
                                                                    random.Next() % 256, random.Next() % 256};
        std::vector<std::uint16_t> background(static_cast<std::size_t>(kWidth * kHeight));
        for (std::uint16_t& pixel : background)
            pixel = static_cast<std::uint16_t>(random.Next());
        std::vector<std::uint16_t> drawn[2] = {background, background};
        for (int form = 0; form < 2; ++form)
        {
            SetRasterSimd(form == 0 ? RasterSimd::kScalar : BestRasterSimd());
            const RasterDestination target{drawn[form].data(), static_cast<std::uint32_t>(kWidth * 2), kWidth,
                                           kHeight, format, 2};
            RasterizeTriangleList(strip, 4, &texture, tint, 0, {0, 0, kWidth, kHeight}, target, bilinear, false);
        }
        ASSERT_EQ(drawn[0], drawn[1]) << "format " << std::hex << format << " bilinear " << bilinear;
        differentFromBackground += drawn[0] != background;
    }
    EXPECT_GT(differentFromBackground, 150);
}

using PloxTest::FormsToCompare;

// One draw of a quad onto a copy of a 32-bit background (width pixels a row) by each form.
std::vector<std::vector<std::uint32_t>> DrawnByEachForm(const std::vector<PloxTest::SpanForm>& forms,
                                                        const std::vector<std::uint32_t>& background, int width,
                                                        std::int32_t format, const RasterVertex strip[4],
                                                        const RasterTextureImage& texture, const RasterTint& tint,
                                                        const RasterRect& clip, bool bilinear)
{
    const PloxTest::SimdChoice restore;
    std::vector<std::vector<std::uint32_t>> drawn(forms.size(), background);
    for (std::size_t form = 0; form < forms.size(); ++form)
    {
        PloxTest::UseForm(forms[form]);
        const RasterDestination target{reinterpret_cast<std::uint8_t*>(drawn[form].data()),
                                       static_cast<std::uint32_t>(width * 4),
                                       width,
                                       static_cast<std::int32_t>(background.size()) / width,
                                       format,
                                       4};
        RasterizeTriangleList(strip, 4, &texture, tint, 0, clip, target, bilinear, false);
    }
    return drawn;
}

// Pictures with an alpha channel moved without rotation or scale (and some scaled by a hair),
// smoothed and not, plain and tinted (a pulsing glow), onto ARGB and RGB, at whole and sub-pixel
// positions, whole or a part of the texture, reaching past the destination's edges, clipped: the
// vector forms, which read the texels of such rows as rows instead of gathering them, draw the
// pixels of the one-pixel form.
TEST(RasterSimd, MovedBlendedPicturesDrawThePixelsOfTheOnePixelForm)
{
    LcgRandom random(3);
    constexpr int kWidth = 101;
    constexpr int kHeight = 47;
    const std::int32_t formats[] = {kRasterFormatArgb8888, kRasterFormatRgb888};
    const float offsets[] = {0.0f, 0.0f, 0.5f, 0.25f, 0.75f, 0.3f};
    const float scales[] = {1.0f, 1.0f, 1.0f, 1.0f, 1.001f, 0.999f};
    const std::vector<PloxTest::SpanForm> forms = FormsToCompare();
    int differentFromBackground = 0;
    for (int round = 0; round < 600; ++round)
    {
        SCOPED_TRACE(round);
        const int textureWidth = 1 + random.Next() % 90;
        const int textureHeight = 1 + random.Next() % 30;
        std::vector<std::uint32_t> texels(static_cast<std::size_t>(textureWidth * textureHeight));
        for (std::uint32_t& texel : texels)
        {
            // Opaque, clear and faint texels among the random ones.
            const std::uint32_t kind = random.Next() % 4;
            const std::uint32_t colour = Next32(random);
            texel = kind == 0 ? colour | 0xFF000000u : (kind == 1 ? colour & 0x07FFFFFFu : colour);
        }
        const RasterTextureImage texture{texels.data(), textureWidth, textureHeight, true, false};
        const PloxTest::TexturePart part = PloxTest::RandomTexturePart(random, textureWidth, textureHeight);
        const int sx = part.x;
        const int sy = part.y;
        const int sw = part.width;
        const int sh = part.height;
        const float scale = scales[random.Next() % 6];
        const float matrix[9] = {scale, 0, 0, 0, scale, 0, 0, 0, 1};
        const float x =
            static_cast<float>(random.Next() % (kWidth + 40)) - 20.0f + offsets[random.Next() % 6];
        const float y =
            static_cast<float>(random.Next() % (kHeight + 20)) - 10.0f + offsets[random.Next() % 6];
        RasterVertex strip[4];
        RasterMatrixQuad(sx, sy, sw, sh, textureWidth, textureHeight, matrix, x, y, strip);
        const RasterRect clip = random.Next() % 3 == 0
                                    ? RasterRect{random.Next() % 40, random.Next() % 20, 1 + random.Next() % 60,
                                                 1 + random.Next() % 30}
                                    : RasterRect{0, 0, kWidth, kHeight};
        const RasterTint tint = PloxTest::RandomTintOrWhite(random);
        const bool bilinear = random.Next() % 3 != 0;
        const std::int32_t format = formats[random.Next() % 2];
        std::vector<std::uint32_t> background(static_cast<std::size_t>(kWidth * kHeight));
        for (std::uint32_t& pixel : background)
            pixel = Next32(random);
        const auto drawn =
            DrawnByEachForm(forms, background, kWidth, format, strip, texture, tint, clip, bilinear);
        for (std::size_t form = 1; form < forms.size(); ++form)
        {
            ASSERT_EQ(drawn[0], drawn[form])
                << "form " << forms[form] << " texture " << textureWidth << "x" << textureHeight << " part " << sx
                << "," << sy << " " << sw << "x" << sh << " at " << x << "," << y << " scale " << scale << " tint "
                << tint.a << "," << tint.r << "," << tint.g << "," << tint.b
                << (bilinear ? " bilinear" : " nearest") << " format " << std::hex << format;
        }
        differentFromBackground += drawn[0] != background;
    }
    EXPECT_GT(differentFromBackground, 300);
}

// Whole textures of every width up to 40 and a few heights, drawn smooth at whole positions: the
// lower taps of the last rows and the right taps of the last columns reach the texture's last
// texel and past it, in every place of an eight- and a sixteen-pixel block. Every form draws the one-pixel
// form's pixels, and none reads past the texels (the sanitizer checks the reads).
TEST(RasterSimd, SmoothRowsAtTheTexturesEndDrawThePixelsOfTheOnePixelForm)
{
    LcgRandom random(8);
    constexpr int kWidth = 64;
    constexpr int kHeight = 12;
    const std::vector<PloxTest::SpanForm> forms = FormsToCompare();
    const float matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int textureWidth = 1; textureWidth <= 40; ++textureWidth)
    {
        for (int textureHeight : {1, 2, 3, 5, 8})
        {
            // Exactly the texels, in a buffer of their own: a read past them is caught.
            std::vector<std::uint32_t> texels(static_cast<std::size_t>(textureWidth * textureHeight));
            for (std::uint32_t& texel : texels)
                texel = Next32(random) | 0x80000000u;
            const RasterTextureImage texture{texels.data(), textureWidth, textureHeight, true, false};
            for (int x : {textureWidth / 2 + 1, textureWidth / 2 + 3})
            {
                RasterVertex strip[4];
                RasterMatrixQuad(0, 0, textureWidth, textureHeight, textureWidth, textureHeight, matrix,
                                 static_cast<float>(x), static_cast<float>(textureHeight / 2 + 1), strip);
                const std::vector<std::uint32_t> background(static_cast<std::size_t>(kWidth * kHeight),
                                                            0xFF406080u);
                const auto drawn = DrawnByEachForm(forms, background, kWidth, kRasterFormatRgb888, strip, texture,
                                                   RasterTint{200, 255, 180, 90}, RasterRect{0, 0, kWidth, kHeight},
                                                   true);
                for (std::size_t form = 1; form < forms.size(); ++form)
                {
                    ASSERT_EQ(drawn[0], drawn[form])
                        << "form " << forms[form] << " texture " << textureWidth << "x" << textureHeight << " at " << x;
                }
                ASSERT_NE(drawn[0], background);
            }
        }
    }
}

// See-through layers as a HUD draws them every frame: a faint rim round a clear middle with
// texels of every alpha scattered over it, of several sizes, scaled up and down, upright and
// turned, tinted to several levels (and untinted), smoothed and not, onto 32-bit RGB and ARGB
// pixels: every form, the sixteen-pixel span among them, draws the one-pixel form's pixels.
TEST(RasterSimd, TintedLayersOfEverySizeAngleAndScaleDrawThePixelsOfTheOnePixelForm)
{
    LcgRandom random(17);
    constexpr int kWidth = 160;
    constexpr int kHeight = 150;
    const std::vector<PloxTest::SpanForm> forms = FormsToCompare();
    const struct
    {
        int width, height;
    } sizes[] = {{88, 88}, {17, 9}, {40, 33}, {3, 50}};
    const float degrees[] = {0.0f, 7.5f, -20.0f, 90.0f, 180.0f, 233.0f};
    const float scales[] = {1.0f, 112.0f / 88.0f, 0.61f, 1.0005f};
    const RasterTint tints[] = {kRasterOpaqueWhite, {40, 255, 255, 255}, {200, 255, 140, 60}, {7, 90, 255, 30}};
    const std::int32_t formats[] = {kRasterFormatRgb888, kRasterFormatArgb8888};
    std::vector<std::uint32_t> background(static_cast<std::size_t>(kWidth * kHeight));
    for (std::uint32_t& pixel : background)
        pixel = Next32(random);
    for (const auto& size : sizes)
    {
        std::vector<std::uint32_t> texels(static_cast<std::size_t>(size.width * size.height));
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
            {
                const bool rim = x < 6 || y < 6 || x >= size.width - 6 || y >= size.height - 6;
                const std::uint32_t colour = Next32(random) & 0xFFFFFFu;
                const std::uint32_t pick = random.Next() % 8;
                const std::uint32_t alpha = pick == 0 ? random.Next() % 256 : (rim ? 0x60u : 0u);
                texels[static_cast<std::size_t>(y * size.width + x)] = (alpha << 24) | colour;
            }
        const RasterTextureImage texture{texels.data(), size.width, size.height, true, false};
        for (const float angle : degrees)
            for (const float scale : scales)
            {
                const float turn = angle * 3.14159265f / 180.0f;
                const float matrix[9] = {scale * std::cos(turn), -scale * std::sin(turn), 0, scale * std::sin(turn),
                                         scale * std::cos(turn), 0, 0, 0, 1};
                RasterVertex strip[4];
                RasterMatrixQuad(0, 0, size.width, size.height, size.width, size.height, matrix, 80.3f, 74.6f,
                                 strip);
                for (const RasterTint& tint : tints)
                    for (const std::int32_t format : formats)
                        for (const bool bilinear : {true, false})
                        {
                            const auto drawn = DrawnByEachForm(forms, background, kWidth, format, strip, texture,
                                                               tint, RasterRect{0, 0, kWidth, kHeight}, bilinear);
                            ASSERT_NE(drawn[0], background);
                            for (std::size_t form = 1; form < forms.size(); ++form)
                                ASSERT_EQ(drawn[0], drawn[form])
                                    << "form " << forms[form] << " size " << size.width << "x" << size.height
                                    << " angle " << angle << " scale " << scale << " tint " << tint.a << ","
                                    << tint.r << "," << tint.g << "," << tint.b
                                    << (bilinear ? " bilinear" : " nearest") << " format " << std::hex << format;
                        }
            }
    }
}

// The run of consecutive texels a span starts with, at the edges of its range.
TEST(RasterSimd, ConsecutiveTexelRuns)
{
    const struct
    {
        std::uint32_t u, v;
        std::int32_t du, dv;
        std::int64_t count, expected;
    } cases[] = {
        {0x8000, 0x8000, 0x10000, 0, 500, 500},      // a whole step: the whole span
        {0x0000, 0x8000, 0xFFFF, 0, 500, 1},         // one short from the texel's edge: one pixel
        {0x0001, 0x8000, 0xFFFF, 0, 500, 2},         // two, then a texel repeats
        {0x8000, 0x8000, 0xFFFF, 0, 500, 500},       // the drift stays within the texel
        {0x8000, 0x8000, 0xFFFF, 0, 0x9000, 0x8001}, // until it crosses
        {0xFFFF, 0x8000, 0x10001, 0, 500, 1},        // one long from the edge
        {0x8000, 0x0000, 0x10000, -1, 500, 1},       // the row changes after the first pixel
        {0x8000, 0xFFFF, 0x10000, 1, 500, 1},        // and going down
        {0x8000, 0x8000, 0x10000, 1, 500, 500},      // well inside the row
        {0xFFFE8000, 0x8000, 0x10000, 0, 500, 2},    // no wrap past the 16-bit column range
        {0x8000, 0x8000, 0x10000, 0, 0, 1},          // never less than one
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConsecutiveTexels(c.u, c.v, c.du, c.dv, c.count), c.expected)
            << std::hex << c.u << " " << c.v << " " << c.du << " " << c.dv;
}

} // namespace
