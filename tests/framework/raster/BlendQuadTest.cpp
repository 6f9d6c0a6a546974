#include "framework/raster/BlendQuad.h"
#include "framework/raster/PixelOps.h"
#include "framework/raster/RasterSimd.h"
#include "framework/raster/ScanConverters.h"
#include "tests/framework/raster/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

// The four-pixel blend and the span it drives must give the one-pixel
// operators' results bit for bit.
namespace
{

using namespace Plox;

#if defined(__SSE2__)

std::uint32_t Lane(__m128i v, int i)
{
    alignas(16) std::uint32_t words[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(words), v);
    return words[i];
}

// Runs the four-lane blend against the one-pixel blend for every destination
// alpha, every weight and every x from 0 to 255, the destination and source
// words of each lane made from (da, s, x).
template <class MakeD, class MakeP> void CheckQuadForEveryAlphaAndWeight(MakeD makeD, MakeP makeP)
{
    for (std::uint32_t da = 0; da < 256; ++da)
    {
        for (std::uint32_t s = 0; s < 256; ++s)
        {
            for (std::uint32_t x = 0; x < 256; x += 4)
            {
                std::uint32_t d[4];
                std::uint32_t p[4];
                for (std::uint32_t i = 0; i < 4; ++i)
                {
                    d[i] = makeD(da, s, x + i);
                    p[i] = makeP(da, s, x + i);
                }
                const __m128i out =
                    BlendOverArgbQuad(LanesOf(d), _mm_set1_epi32(static_cast<int>(s)), LanesOf(p));
                for (int i = 0; i < 4; ++i)
                {
                    const std::uint32_t expected =
                        BlendOverArgb(d[i], s, (p[i] >> 16) & 0xFF, (p[i] >> 8) & 0xFF, p[i] & 0xFF);
                    ASSERT_EQ(Lane(out, i), expected) << std::hex << d[i] << " s " << s << " p " << p[i];
                }
            }
        }
    }
}

// Every destination channel value, the source channels varying with it so
// that each quotient of the reachable range is met; then every source channel
// over a destination channel at both ends: the largest numerators.
TEST(RasterBlendQuad, MatchesOnePixelBlendExhaustively)
{
    CheckQuadForEveryAlphaAndWeight(
        [](std::uint32_t da, std::uint32_t s, std::uint32_t x)
        { return (da << 24) | (x << 16) | ((255 - x) << 8) | ((x * 7 + s) & 0xFF); },
        [](std::uint32_t da, std::uint32_t s, std::uint32_t x)
        { return (((x + s) & 0xFF) << 16) | (((x * 3 + da) & 0xFF) << 8) | ((255 - x + da) & 0xFF); });
    CheckQuadForEveryAlphaAndWeight(
        [](std::uint32_t da, std::uint32_t, std::uint32_t) { return (da << 24) | 0xFF00FFu; },
        [](std::uint32_t, std::uint32_t, std::uint32_t x) { return x * 0x010101u; });
}

// Draws pixels with the operator's span from the 16.16 texel coordinates u, v stepping du, dv a
// pixel, and a copy of them pixel by pixel with the operator itself: the same pixels, and the
// span leaves the coordinates where the pixels' walk ends.
template <class Op>
::testing::AssertionResult SpanDrawsTheOperatorsPixels(const Op& op, std::vector<std::uint32_t> pixels, std::uint32_t u,
                                                       std::uint32_t v, std::int32_t du, std::int32_t dv)
{
    std::vector<std::uint32_t> viaPixels = pixels;
    std::int32_t step[kAttrCount] = {};
    step[kAttrU] = du;
    step[kAttrV] = dv;
    std::uint32_t attrSpan[kAttrCount] = {};
    attrSpan[kAttrU] = u;
    attrSpan[kAttrV] = v;
    std::uint32_t attrPixels[kAttrCount];
    std::copy(std::begin(attrSpan), std::end(attrSpan), std::begin(attrPixels));
    op.Span(pixels.data(), pixels.data() + pixels.size(), attrSpan, step);
    for (std::uint32_t& pixel : viaPixels)
    {
        op(&pixel, attrPixels);
        attrPixels[kAttrU] += static_cast<std::uint32_t>(du);
        attrPixels[kAttrV] += static_cast<std::uint32_t>(dv);
    }
    for (std::size_t i = 0; i < pixels.size(); ++i)
    {
        if (pixels[i] != viaPixels[i])
        {
            return ::testing::AssertionFailure() << "pixel " << i << " of " << pixels.size() << ": span " << std::hex
                                                 << pixels[i] << ", one pixel at a time " << viaPixels[i];
        }
    }
    if (attrSpan[kAttrU] != attrPixels[kAttrU] || attrSpan[kAttrV] != attrPixels[kAttrV])
    {
        return ::testing::AssertionFailure() << "the span ends at other coordinates";
    }
    return ::testing::AssertionSuccess();
}

// The span of the blended ARGB and RGB converters against the one-pixel
// operator, nearest and bilinear, in each vector form the processor runs (four lanes,
// eight with AVX2, sixteen onto RGB with AVX-512), over random textures of the given width, random
// translucent or opaque destinations, coordinates reaching outside the
// texture, steps either way and span lengths from 0 to 40 (shorter than a
// group, and with tails).
template <bool kBilinear, class Dest = DestArgb32> void CheckSpanAgainstPixels(std::uint32_t seed, int width)
{
    using Op = TexturedPixel<Dest, kBilinear, Modulation::None, true>;
    static_assert(Op::kQuadSpan);
    const PloxTest::SimdChoice restore;
    std::mt19937 random(seed);
    const int height = 1 + static_cast<int>(random() % 40);
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(width * height));
    for (std::uint32_t& texel : texels)
    {
        // Alphas cluster at the ends so the skip and opaque stores are met too.
        const std::uint32_t pick = random() % 4;
        const std::uint32_t alpha =
            pick == 0 ? random() % 12 : (pick == 1 ? 236 + random() % 20 : random() % 256);
        texel = (alpha << 24) | (random() & 0xFFFFFFu);
    }
    const RasterTexture texture{texels.data(), width, static_cast<std::int32_t>(texels.size())};
    const Op op(texture, RasterTint{255, 255, 255, 255});
    for (const PloxTest::SpanForm& simd : PloxTest::VectorForms())
    {
        PloxTest::UseForm(simd);
        for (int round = 0; round < 2000; ++round)
        {
            const int count = static_cast<int>(random() % 41);
            const bool opaqueDestination = random() % 3 == 0;
            std::vector<std::uint32_t> viaSpan(static_cast<std::size_t>(count));
            for (std::uint32_t& pixel : viaSpan)
            {
                pixel = opaqueDestination ? (random() | 0xFF000000u) : random();
            }
            const auto du = static_cast<std::int32_t>(random() % 0x30000u) - 0x18000;
            const auto dv = static_cast<std::int32_t>(random() % 0x30000u) - 0x18000;
            // Start anywhere in and a little around the texture, so out-of-range reads are met.
            const std::uint32_t u = random() % (static_cast<std::uint32_t>(width + 8) << 16) - (4u << 16);
            const std::uint32_t v = random() % (static_cast<std::uint32_t>(height + 8) << 16) - (4u << 16);
            ASSERT_TRUE(SpanDrawsTheOperatorsPixels(op, viaSpan, u, v, du, dv))
                << "form " << simd << " width " << width << " round " << round << " count " << count;
        }
    }
}

TEST(RasterBlendQuad, NearestSpanMatchesOnePixelOperator)
{
    CheckSpanAgainstPixels<false>(1, 64);
    CheckSpanAgainstPixels<false>(2, 64);
    CheckSpanAgainstPixels<false>(5, 1);
    CheckSpanAgainstPixels<false>(6, 17);
    CheckSpanAgainstPixels<false>(7, 63);
}

TEST(RasterBlendQuad, BilinearSpanMatchesOnePixelOperator)
{
    CheckSpanAgainstPixels<true>(3, 64);
    CheckSpanAgainstPixels<true>(4, 64);
    CheckSpanAgainstPixels<true>(8, 1);
    CheckSpanAgainstPixels<true>(9, 17);
    CheckSpanAgainstPixels<true>(10, 63);
}

TEST(RasterBlendQuad, RgbSpansMatchOnePixelOperator)
{
    CheckSpanAgainstPixels<false, DestRgb32>(11, 64);
    CheckSpanAgainstPixels<false, DestRgb32>(12, 1);
    CheckSpanAgainstPixels<false, DestRgb32>(13, 63);
    CheckSpanAgainstPixels<true, DestRgb32>(14, 64);
    CheckSpanAgainstPixels<true, DestRgb32>(15, 1);
    CheckSpanAgainstPixels<true, DestRgb32>(16, 17);
}

// Spans of every length from 1 to 40 (every tail of a four-, eight- and sixteen-pixel block),
// nearest and bilinear, plain and tinted, onto RGB and ARGB, walking each way and across the
// texture's edges, where the 16.16 coordinates wrap round from 0 to 2^32 and back: in each
// vector form, the one-pixel operator's pixels and the coordinates it ends at.
template <class Dest, bool kBilinear, Modulation kModulation> void CheckSpansOfEveryLength(std::uint32_t seed)
{
    using Op = TexturedPixel<Dest, kBilinear, kModulation, true>;
    static_assert(Op::kQuadSpan);
    const PloxTest::SimdChoice restore;
    std::mt19937 random(seed);
    constexpr int kWidth = 13;
    constexpr int kHeight = 7;
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(kWidth * kHeight));
    for (std::uint32_t& texel : texels)
    {
        texel = random() % 3 == 0 ? (random() | 0xFF000000u) : random();
    }
    const RasterTexture texture{texels.data(), kWidth, static_cast<std::int32_t>(texels.size())};
    const Op op(texture, RasterTint{180, 255, 120, 40});
    const struct
    {
        std::uint32_t u, v;
        std::int32_t du, dv;
    } walks[] = {
        {0x8000u, 0x28000u, 0x6000, 0},                // along a row, a texel every few pixels
        {0xFFFF0000u, 0x18000u, 0x4000, 0x800},        // from left of the texture (u below 0) into it
        {0x40000u, 0x30000u, -0x3000, -0x1800},        // out of it to the left and above, wrapping past 0
        {0xFFFFC000u, 0xFFFF8000u, 0x2800, 0x2000},    // from above and left, both wrapping back from 2^32
        {0xC8000u, 0x8000u, -0x1C000, 0x7000},         // a turned walk, steps over a texel a pixel
        {0x8000u, 0x68000u, 0x10000, 0},               // a texel a pixel along the last row
    };
    for (const PloxTest::SpanForm& form : PloxTest::VectorForms())
    {
        PloxTest::UseForm(form);
        for (const auto& walk : walks)
        {
            for (int count = 1; count <= 40; ++count)
            {
                std::vector<std::uint32_t> viaSpan(static_cast<std::size_t>(count));
                for (std::uint32_t& pixel : viaSpan)
                {
                    pixel = random() % 2 == 0 ? (random() | 0xFF000000u) : random();
                }
                ASSERT_TRUE(SpanDrawsTheOperatorsPixels(op, viaSpan, walk.u, walk.v, walk.du, walk.dv))
                    << "form " << form << " walk from " << std::hex << walk.u << "," << walk.v << std::dec
                    << " count " << count;
            }
        }
    }
}

TEST(RasterBlendQuad, SpansOfEveryLengthMatchOnePixelOperator)
{
    CheckSpansOfEveryLength<DestRgb32, false, Modulation::None>(31);
    CheckSpansOfEveryLength<DestRgb32, false, Modulation::Tint>(32);
    CheckSpansOfEveryLength<DestRgb32, true, Modulation::None>(33);
    CheckSpansOfEveryLength<DestRgb32, true, Modulation::Tint>(34);
    CheckSpansOfEveryLength<DestArgb32, false, Modulation::Tint>(35);
    CheckSpansOfEveryLength<DestArgb32, true, Modulation::Tint>(36);
}

// Smooth spans that start next to texel centres, as a picture moved onto whole pixels samples:
// on either side of the fraction up to which three of the four taps add nothing (a tap weighing
// 257 / 65536 or less takes none of an opaque texel, one weighing 258 takes a little), along
// either axis, stepping a texel a pixel, a hair short or over, down or up by a 65536th. The
// vector forms, which take such blocks from one tap, draw the one-pixel operator's pixels, plain
// and tinted, onto ARGB and RGB.
template <class Dest, Modulation kModulation> void CheckSpansNearTexelCentres(std::uint32_t seed)
{
    using Op = TexturedPixel<Dest, true, kModulation, true>;
    static_assert(Op::kQuadSpan);
    const PloxTest::SimdChoice restore;
    std::mt19937 random(seed);
    constexpr int kWidth = 24;
    constexpr int kHeight = 6;
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(kWidth * kHeight));
    for (std::uint32_t& texel : texels)
    {
        // Mostly opaque (an alpha of 255 shows the least weight a tap passes on), some faint.
        texel = random() % 4 != 0 ? (random() | 0xFF000000u) : random();
    }
    const RasterTexture texture{texels.data(), kWidth, static_cast<std::int32_t>(texels.size())};
    const Op op(texture, RasterTint{200, 255, 140, 60});
    const std::int32_t nearCentre[] = {-262, -261, -260, -259, -258, -257, -256, -255, -254, -2, -1, 0,
                                       1,    2,    254,  255,  256,  257,  258,  259,  260,  261, 262};
    const std::int32_t steps[][2] = {{0x10000, 0}, {0xFFFF, 0}, {0x10001, 0}, {0x10000, 1}, {0xFFFF, -1}};
    for (const PloxTest::SpanForm& simd : PloxTest::VectorForms())
    {
        PloxTest::UseForm(simd);
        for (const std::int32_t du : nearCentre)
        {
            for (const std::int32_t dv : nearCentre)
            {
                for (const auto& step2 : steps)
                {
                    std::vector<std::uint32_t> viaSpan(19);
                    for (std::uint32_t& pixel : viaSpan)
                    {
                        pixel = random();
                    }
                    const std::uint32_t u = (2u << 16) + 0x8000u + static_cast<std::uint32_t>(du);
                    const std::uint32_t v = (2u << 16) + 0x8000u + static_cast<std::uint32_t>(dv);
                    ASSERT_TRUE(SpanDrawsTheOperatorsPixels(op, viaSpan, u, v, step2[0], step2[1]))
                        << "form " << simd << " u " << du << " v " << dv << " steps " << step2[0] << "," << step2[1];
                }
            }
        }
    }
}

TEST(RasterBlendQuad, SmoothSpansNearTexelCentresMatchOnePixelOperator)
{
    CheckSpansNearTexelCentres<DestArgb32, Modulation::None>(21);
    CheckSpansNearTexelCentres<DestArgb32, Modulation::Tint>(22);
    CheckSpansNearTexelCentres<DestRgb32, Modulation::None>(23);
    CheckSpansNearTexelCentres<DestRgb32, Modulation::Tint>(24);
}

// The nearest RGB span over every texel alpha, every source channel value and
// every destination channel value, in each vector form: a 256 x 256 texture
// (row = alpha, column = x) walked along one row per span, onto destinations
// made from y. Red, green and blue take different values of x and y, so a
// channel mixed up with another or carried into its neighbour shows.
TEST(RasterBlendQuad, RgbNearestSpanIsExactForEveryAlphaAndChannel)
{
    using Op = TexturedPixel<DestRgb32, false, Modulation::None, true>;
    static_assert(Op::kQuadSpan);
    const PloxTest::SimdChoice restore;
    std::vector<std::uint32_t> texels(256u * 256u);
    for (std::uint32_t a = 0; a < 256; ++a)
    {
        for (std::uint32_t x = 0; x < 256; ++x)
        {
            texels[a * 256 + x] = (a << 24) | (x << 16) | ((255 - x) << 8) | ((x * 7 + a) & 0xFF);
        }
    }
    const RasterTexture texture{texels.data(), 256, static_cast<std::int32_t>(texels.size())};
    const Op op(texture, RasterTint{255, 255, 255, 255});
    std::int32_t step[kAttrCount] = {};
    step[kAttrU] = 0x10000;
    for (const PloxTest::SpanForm& simd : PloxTest::VectorForms())
    {
        PloxTest::UseForm(simd);
        for (std::uint32_t a = 0; a < 256; ++a)
        {
            for (std::uint32_t y = 0; y < 256; ++y)
            {
                // The destination's own alpha byte varies too: the mix must ignore it.
                const std::uint32_t d =
                    (((y * 13) & 0xFF) << 24) | (((y + a) & 0xFF) << 16) | (y << 8) | (255 - y);
                std::vector<std::uint32_t> viaSpan(256, d);
                std::vector<std::uint32_t> viaPixels(256, d);
                std::uint32_t attr[kAttrCount] = {};
                attr[kAttrV] = (a << 16) | 0x8000u;
                std::uint32_t attrPixels[kAttrCount];
                std::copy(std::begin(attr), std::end(attr), std::begin(attrPixels));
                for (std::uint32_t& pixel : viaPixels)
                {
                    op(&pixel, attrPixels);
                    attrPixels[kAttrU] += 0x10000u;
                }
                op.Span(viaSpan.data(), viaSpan.data() + 256, attr, step);
                ASSERT_EQ(viaSpan, viaPixels)
                    << "form " << simd << " alpha " << a << " y " << y;
            }
        }
    }
}

#endif

} // namespace
