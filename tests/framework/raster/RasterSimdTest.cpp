#include "framework/raster/RasterSimd.h"
#include "framework/base/LcgRandom.h"
#include "framework/raster/PixelOps.h"
#include "framework/raster/RasterizeTriangleList.h"
#include "framework/raster/ScanConverters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// The AVX2 forms of the blended span against the one-pixel operators, and the
// whole rasterizer drawing the same pixels whichever vector form is chosen.
namespace
{

using namespace Plox;

bool HaveAvx2()
{
    return BestRasterSimd() == RasterSimd::kAvx2;
}

// Restores the chosen form when a test ends.
class SimdChoice
{
public:
    SimdChoice() : mSaved(ActiveRasterSimd()) {}
    ~SimdChoice() { SetRasterSimd(mSaved); }
    SimdChoice(const SimdChoice&) = delete;
    SimdChoice& operator=(const SimdChoice&) = delete;

private:
    RasterSimd mSaved;
};

std::uint32_t Next32(LcgRandom& random)
{
    const auto hi = static_cast<std::uint32_t>(random.Next());
    const auto mid = static_cast<std::uint32_t>(random.Next());
    const auto lo = static_cast<std::uint32_t>(random.Next());
    return (hi << 30) ^ (mid << 15) ^ lo;
}

// Every destination alpha, every weight and every channel value, eight lanes
// at a time, against BlendOverArgb.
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
            }
        }
    }
}

// The blended ARGB span in each vector form against the one-pixel operator:
// random textures of odd widths (alphas clustered at the skip and opaque
// ends), random translucent and opaque destinations, coordinates reaching
// outside the texture, steps either way, every span length up to 40.
template <bool kBilinear> void CheckSpanInEachForm(std::uint32_t seed)
{
    using Op = TexturedPixel<DestArgb32, kBilinear, Modulation::None, true>;
    static_assert(Op::kQuadSpan);
    SimdChoice restore;
    LcgRandom random(seed);
    for (const RasterSimd simd : {RasterSimd::kSse2, RasterSimd::kAvx2})
    {
        if (simd == RasterSimd::kAvx2 && !HaveAvx2())
            continue;
        SetRasterSimd(simd);
        for (const int width : {1, 3, 17, 63})
        {
            const int height = 1 + random.Next() % 23;
            std::vector<std::uint32_t> texels(static_cast<std::size_t>(width * height));
            for (std::uint32_t& texel : texels)
            {
                const int pick = random.Next() % 4;
                const std::uint32_t alpha =
                    pick == 0 ? random.Next() % 12
                              : (pick == 1 ? 236 + random.Next() % 20 : random.Next() % 256);
                texel = (alpha << 24) | (Next32(random) & 0xFFFFFFu);
            }
            const RasterTexture texture{texels.data(), width, static_cast<std::int32_t>(texels.size())};
            const Op op(texture, RasterTint{255, 255, 255, 255});
            for (int round = 0; round < 400; ++round)
            {
                const int count = random.Next() % 41;
                std::vector<std::uint32_t> viaSpan(static_cast<std::size_t>(count));
                const bool opaqueDestination = random.Next() % 3 == 0;
                for (std::uint32_t& pixel : viaSpan)
                    pixel = opaqueDestination ? (Next32(random) | 0xFF000000u) : Next32(random);
                std::vector<std::uint32_t> viaPixels = viaSpan;
                std::int32_t step[kAttrCount] = {};
                step[kAttrU] = static_cast<std::int32_t>(Next32(random) % 0x30000u) - 0x18000;
                step[kAttrV] = static_cast<std::int32_t>(Next32(random) % 0x30000u) - 0x18000;
                std::uint32_t attrSpan[kAttrCount] = {};
                attrSpan[kAttrU] =
                    Next32(random) % (static_cast<std::uint32_t>(width + 8) << 16) - (4u << 16);
                attrSpan[kAttrV] =
                    Next32(random) % (static_cast<std::uint32_t>(height + 8) << 16) - (4u << 16);
                std::uint32_t attrPixels[kAttrCount];
                std::copy(std::begin(attrSpan), std::end(attrSpan), std::begin(attrPixels));
                op.Span(viaSpan.data(), viaSpan.data() + count, attrSpan, step);
                for (std::uint32_t& pixel : viaPixels)
                {
                    op(&pixel, attrPixels);
                    attrPixels[kAttrU] += static_cast<std::uint32_t>(step[kAttrU]);
                    attrPixels[kAttrV] += static_cast<std::uint32_t>(step[kAttrV]);
                }
                ASSERT_EQ(viaSpan, viaPixels) << "form " << static_cast<int>(simd) << " width " << width
                                              << " round " << round << " count " << count;
                EXPECT_EQ(attrSpan[kAttrU], attrPixels[kAttrU]);
                EXPECT_EQ(attrSpan[kAttrV], attrPixels[kAttrV]);
            }
        }
    }
}

TEST(RasterSimd, NearestSpanMatchesOnePixelOperatorInEachForm)
{
    CheckSpanInEachForm<false>(11);
    CheckSpanInEachForm<false>(12);
}

TEST(RasterSimd, BilinearSpanMatchesOnePixelOperatorInEachForm)
{
    CheckSpanInEachForm<true>(13);
    CheckSpanInEachForm<true>(14);
}

// Whole rotated quads drawn through the rasterizer, clipped to random
// rectangles, onto translucent ARGB: the same pixels in both forms (each form
// is held to the one-pixel operators above).
TEST(RasterSimd, ClippedQuadsDrawTheSamePixelsInBothForms)
{
    if (!HaveAvx2())
        GTEST_SKIP() << "no AVX2 on this processor";
    SimdChoice restore;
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

} // namespace
