// The vector forms of the blit rows give the one-pixel forms' results bit for
// bit: every source alpha against every destination alpha, every channel pair
// at chosen alphas, palette sources, and whole blits of random images.
#include "DrawTestSupport.h"
#include "framework/raster/RasterTestSupport.h"

#include "framework/base/MTRand.h"
#include "framework/graphics/BlitRows.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PixelBlend.h"
#include "framework/raster/RasterSimd.h"
#include "tests/support/SimdFormsReport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using Plox::BlitRows::AddParams;
using Plox::BlitRows::OverParams;
using Plox::BlitRows::SourceRow;

namespace
{

using OverFn = void (*)(std::uint32_t*, const SourceRow&, int, const OverParams&);
using AddFn = void (*)(std::uint32_t*, const SourceRow&, int, const AddParams&);

struct Form
{
    const char* name;
    OverFn over;
    AddFn add;
};

// The vector forms this processor runs.
std::vector<Form> VectorForms()
{
    std::vector<Form> forms;
    if (!Plox::BlitRows::HaveVectorForms())
    {
        return forms;
    }
    forms.push_back({"SSE2", Plox::BlitRows::OverRowSse2, Plox::BlitRows::AddRowSse2});
    if (Plox::BestRasterSimd() == Plox::RasterSimd::kAvx2)
    {
        forms.push_back({"AVX2", Plox::BlitRows::OverRowAvx2, Plox::BlitRows::AddRowAvx2});
    }
    if (Plox::BlitRows::HaveAvx512Forms())
    {
        // Source-over only: the additive row has no sixteen-pixel form.
        forms.push_back({"AVX-512", Plox::BlitRows::OverRowAvx512, nullptr});
    }
    return forms;
}

std::vector<OverParams> OverCases()
{
    std::vector<OverParams> cases;
    OverParams p;
    cases.push_back(p); // white
    p.kind = OverParams::kOwnAlpha;
    cases.push_back(p);
    for (const std::uint32_t k : {0u, 1u, 128u, 255u})
    {
        for (const std::uint32_t a : {1u, 100u, 255u})
        {
            p = OverParams{OverParams::kGrey, k, k, k, a};
            cases.push_back(p);
        }
    }
    cases.push_back({OverParams::kTint, 255, 128, 64, 200});
    cases.push_back({OverParams::kTint, 0, 255, 1, 255});
    cases.push_back({OverParams::kTint, 17, 230, 255, 3});
    return cases;
}

std::vector<AddParams> AddCases()
{
    std::vector<AddParams> cases;
    for (const bool sourceAlpha : {false, true})
    {
        cases.push_back({sourceAlpha, false, 0, 0, 0});
        cases.push_back({sourceAlpha, true, 255, 128, 64});
        cases.push_back({sourceAlpha, true, 0, 1, 255});
        cases.push_back({sourceAlpha, true, 200, 200, 200});
    }
    return cases;
}

std::string Describe(const OverParams& p)
{
    return "kind " + std::to_string(int(p.kind)) + " colour " + std::to_string(p.red) + "," +
           std::to_string(p.green) + "," + std::to_string(p.blue) + "," + std::to_string(p.alpha);
}

std::string Describe(const AddParams& p)
{
    return "alpha " + std::to_string(p.sourceAlpha) + " tinted " + std::to_string(p.tinted) + " " +
           std::to_string(p.red) + "," + std::to_string(p.green) + "," + std::to_string(p.blue);
}

// Runs the operation over the row in pieces of random lengths (1 to longest
// pixels), so every form meets short rows and partial groups, the widest its
// runs of several whole groups, and the source-over rows their long runs onto
// destinations that are not opaque.
template <typename Fn, typename Params>
void RunInPieces(Fn fn, std::uint32_t* dest, const SourceRow& source, int count, const Params& params,
                 std::uint32_t seed, std::uint32_t longest)
{
    Plox::MTRand random(seed);
    int at = 0;
    while (at < count)
    {
        const int piece = std::min(count - at, 1 + int(random.NextInt(longest)));
        SourceRow part = source;
        if (part.bits != nullptr)
        {
            part.bits += at;
        }
        else
        {
            part.indices += at;
        }
        fn(dest + at, part, piece, params);
        at += piece;
    }
}

template <typename Fn, typename Params>
void ExpectFormsAgree(Fn Form::*member, Fn reference, const std::vector<std::uint32_t>& dest,
                      const SourceRow& source, const Params& params, const std::string& what)
{
    const int count = int(dest.size());
    std::vector<std::uint32_t> expected = dest;
    reference(expected.data(), source, count, params);
    for (const Form& form : VectorForms())
    {
        if (form.*member == nullptr)
        {
            continue;
        }
        const struct
        {
            std::uint32_t seed;
            std::uint32_t longest;
        } pieces[] = {{1u, 37u}, {2u, 37u}, {3u, 160u}, {4u, 1100u}};
        for (const auto& [seed, longest] : pieces)
        {
            std::vector<std::uint32_t> got = dest;
            RunInPieces(form.*member, got.data(), source, count, params, seed, longest);
            for (int i = 0; i < count; ++i)
            {
                if (got[std::size_t(i)] != expected[std::size_t(i)])
                {
                    ADD_FAILURE() << form.name << " " << what << " pixel " << i << " source " << std::hex
                                  << (source.bits != nullptr ? source.bits[i]
                                                             : source.palette[source.indices[i]])
                                  << " dest " << dest[std::size_t(i)] << ": " << got[std::size_t(i)]
                                  << " for " << expected[std::size_t(i)];
                    return;
                }
            }
        }
    }
}

// Every source alpha against every destination alpha, random channels; laid
// out with the destination alpha changing fastest (groups of mixed
// destinations) and slowest (whole groups of one destination alpha, among
// them all opaque).
void MakeAlphaPairs(bool destFastest, std::vector<std::uint32_t>& source, std::vector<std::uint32_t>& dest)
{
    Plox::MTRand random(destFastest ? 7u : 8u);
    source.clear();
    dest.clear();
    for (std::uint32_t outer = 0; outer < 256; ++outer)
    {
        for (std::uint32_t inner = 0; inner < 256; ++inner)
        {
            const std::uint32_t sa = destFastest ? outer : inner;
            const std::uint32_t da = destFastest ? inner : outer;
            for (int copy = 0; copy < 3; ++copy)
            {
                source.push_back(sa << 24 | (random.NextInt(1u << 24)));
                dest.push_back(da << 24 | (random.NextInt(1u << 24)));
            }
        }
    }
}

// The comparisons below run every vector form of the rows this processor runs: none is left out
// (the sixteen-pixel source-over row where the processor has AVX-512), and those it cannot run are
// named in the output as not run.
TEST(BlitRows, EveryFormTheProcessorRunsIsCompared)
{
    PloxTest::ReportFormsCompared("blit rows", {Plox::SimdForm::kSse2, Plox::SimdForm::kAvx2, Plox::SimdForm::kAvx512});
    std::vector<std::string> expected;
    for (const auto& [form, name] : {std::pair{Plox::SimdForm::kSse2, "SSE2"}, std::pair{Plox::SimdForm::kAvx2, "AVX2"},
                                     std::pair{Plox::SimdForm::kAvx512, "AVX-512"}})
    {
        if (form <= Plox::ProcessorSimdForm())
        {
            expected.push_back(name);
        }
    }
    std::vector<std::string> compared;
    for (const Form& form : VectorForms())
    {
        compared.push_back(form.name);
    }
    EXPECT_EQ(compared, expected);
}

TEST(BlitRows, OverFormsMatchTheOnePixelFormForEveryAlphaPair)
{
    std::vector<std::uint32_t> source;
    std::vector<std::uint32_t> dest;
    for (const bool destFastest : {true, false})
    {
        MakeAlphaPairs(destFastest, source, dest);
        SourceRow row;
        row.bits = source.data();
        for (const OverParams& params : OverCases())
        {
            ExpectFormsAgree(&Form::over, Plox::BlitRows::OverRowScalar, dest, row, params, Describe(params));
        }
    }
}

// The weight and alpha of every alpha pair, read back exactly: a white blend
// of source red 255 over destination red 0 leaves red w - 1, and of source
// green 0 over destination green 255 leaves green 255 - w (w is at least 1
// wherever the source alpha is), so equal pixels mean equal weights. Groups
// of mixed and of equal destination alphas, all-opaque and all-transparent
// groups among them.
TEST(BlitRows, EveryAlphaPairGetsTheExactWeightAndAlpha)
{
    using namespace Plox::PixelBlend;
    for (const bool destFastest : {true, false})
    {
        std::vector<std::uint32_t> source;
        std::vector<std::uint32_t> dest;
        for (std::uint32_t outer = 0; outer < 256; ++outer)
        {
            for (std::uint32_t inner = 0; inner < 256; ++inner)
            {
                source.push_back((destFastest ? outer : inner) << 24 | 0xFF0000u);
                dest.push_back((destFastest ? inner : outer) << 24 | 0x00FF00u);
            }
        }
        SourceRow row;
        row.bits = source.data();
        std::vector<std::uint32_t> blended = dest;
        Plox::BlitRows::OverRowScalar(blended.data(), row, int(blended.size()), OverParams{});
        for (std::size_t i = 0; i < blended.size(); ++i)
        {
            const std::uint32_t sa = Alpha(source[i]);
            const OverWeights o = sa == 0 ? OverWeights{Alpha(dest[i]), 0} : Weights(Alpha(dest[i]), sa);
            ASSERT_EQ(blended[i], sa == 0 ? dest[i] : Pack(o.alpha, o.weight - 1, 255 - o.weight, 0))
                << "alphas " << sa << "/" << Alpha(dest[i]);
        }
        ExpectFormsAgree(&Form::over, Plox::BlitRows::OverRowScalar, dest, row, OverParams{}, "weights");
    }
}

// Every alpha pair with 16 channel values, shifted from pair to pair so that
// every weight meets every channel value, each channel against a different
// destination value, for the white, grey and tinted blends.
TEST(BlitRows, EveryAlphaPairWithChannelValuesAcrossTheRange)
{
    std::vector<std::uint32_t> source;
    std::vector<std::uint32_t> dest;
    for (std::uint32_t sa = 0; sa < 256; ++sa)
    {
        for (std::uint32_t da = 0; da < 256; ++da)
        {
            for (std::uint32_t k = 0; k < 16; ++k)
            {
                const std::uint32_t c = (k * 16 + sa * 7 + da) & 0xFF;
                source.push_back(sa << 24 | c << 16 | (255 - c) << 8 | ((c * 37) & 0xFF));
                dest.push_back(da << 24 | ((c * 101 + da) & 0xFF) << 16 | c << 8 | (255 - c));
            }
        }
    }
    SourceRow row;
    row.bits = source.data();
    for (const OverParams& params : {OverParams{}, OverParams{OverParams::kGrey, 128, 128, 128, 200},
                                     OverParams{OverParams::kTint, 255, 128, 64, 200}})
    {
        ExpectFormsAgree(&Form::over, Plox::BlitRows::OverRowScalar, dest, row, params, Describe(params));
    }
}

TEST(BlitRows, AddFormsMatchTheOnePixelFormForEveryAlphaPair)
{
    std::vector<std::uint32_t> source;
    std::vector<std::uint32_t> dest;
    MakeAlphaPairs(true, source, dest);
    SourceRow row;
    row.bits = source.data();
    for (const AddParams& params : AddCases())
    {
        ExpectFormsAgree(&Form::add, Plox::BlitRows::AddRowScalar, dest, row, params, Describe(params));
    }
}

// Every source channel value against every destination channel value (the
// same in red, green and blue, each rounding its own way) at alphas where the
// weights take their extreme and middle values.
TEST(BlitRows, EveryChannelPairAtChosenAlphas)
{
    for (const std::uint32_t sa : {1u, 127u, 254u, 255u})
    {
        for (const std::uint32_t da : {0u, 128u, 255u})
        {
            std::vector<std::uint32_t> source;
            std::vector<std::uint32_t> dest;
            for (std::uint32_t s = 0; s < 256; ++s)
            {
                for (std::uint32_t d = 0; d < 256; ++d)
                {
                    source.push_back(sa << 24 | s * 0x010101u);
                    dest.push_back(da << 24 | d * 0x010101u);
                }
            }
            SourceRow row;
            row.bits = source.data();
            const std::string where = " alphas " + std::to_string(sa) + "/" + std::to_string(da);
            for (const OverParams& params : OverCases())
            {
                ExpectFormsAgree(&Form::over, Plox::BlitRows::OverRowScalar, dest, row, params,
                                 Describe(params) + where);
            }
            for (const AddParams& params : AddCases())
            {
                ExpectFormsAgree(&Form::add, Plox::BlitRows::AddRowScalar, dest, row, params,
                                 Describe(params) + where);
            }
        }
    }
}

TEST(BlitRows, PaletteSourcesMatchTheOnePixelForm)
{
    Plox::MTRand random(11);
    std::vector<std::uint32_t> palette(256);
    for (std::uint32_t& entry : palette)
    {
        entry = random.NextInt(0xFFFFFFFFu);
    }
    palette[3] = 0x00123456u; // transparent and opaque entries too
    palette[4] = 0xFF654321u;
    std::vector<std::uint8_t> indices(4099);
    std::vector<std::uint32_t> dest(indices.size());
    for (std::size_t i = 0; i < indices.size(); ++i)
    {
        indices[i] = std::uint8_t(random.NextInt(256));
        dest[i] = random.NextInt(0xFFFFFFFFu) | (i % 3 == 0 ? 0xFF000000u : 0u);
    }
    SourceRow row;
    row.palette = palette.data();
    row.indices = indices.data();
    for (const OverParams& params : OverCases())
    {
        ExpectFormsAgree(&Form::over, Plox::BlitRows::OverRowScalar, dest, row, params, Describe(params));
    }
    for (const AddParams& params : AddCases())
    {
        ExpectFormsAgree(&Form::add, Plox::BlitRows::AddRowScalar, dest, row, params, Describe(params));
    }
}

// Whole blits of random images (odd sizes, clipped at every edge, palette and
// ARGB sources, opaque and translucent destinations) drawn with each vector
// width equal a reference built pixel by pixel from PixelBlend.

std::uint32_t ReferencePixel(std::uint32_t s, std::uint32_t d, const Plox::Color& color, int drawMode,
                             bool sourceAlpha, bool opaqueDest)
{
    using namespace Plox::PixelBlend;
    const SourceRow row{&s, nullptr, nullptr};
    const bool white = IsOpaqueWhite(color);
    const ClampedColor c = Clamp(color);
    std::uint32_t out = d;
    if (drawMode == 1)
    {
        AddParams p{sourceAlpha, !white, c.r * c.a / 255, c.g * c.a / 255, c.b * c.a / 255};
        Plox::BlitRows::AddRowScalar(&out, row, 1, p);
        return out;
    }
    if (white && opaqueDest)
    {
        const std::uint32_t a = Alpha(s);
        if (a == 255)
        {
            return s;
        }
        if (a == 0)
        {
            return d;
        }
        OverParams p;
        p.kind = OverParams::kOwnAlpha;
        Plox::BlitRows::OverRowScalar(&out, row, 1, p);
        return out;
    }
    OverParams p{white                      ? OverParams::kWhite
                 : c.r == c.g && c.g == c.b ? OverParams::kGrey
                                            : OverParams::kTint,
                 c.r, c.g, c.b, c.a};
    Plox::BlitRows::OverRowScalar(&out, row, 1, p);
    return out;
}

// dest holds the background, marked opaque or translucent.
void SetDestination(Plox::MemoryImage& dest, const std::vector<std::uint32_t>& background, int width,
                    int height, bool opaque)
{
    dest.SetBits(background.data(), width, height, false);
    dest.SetImageMode(!opaque, !opaque);
}

TEST(BlitRows, RandomBlitsDrawTheReferencePixelsInEveryForm)
{
    const PloxTest::SimdChoice keep;
    Plox::MTRand random(2024);
    const Plox::Color colours[] = {Plox::Color::White, Plox::Color(255, 128, 64, 200),
                                   Plox::Color(90, 90, 90, 255), Plox::Color(255, 255, 255, 77)};
    for (int trial = 0; trial < 60; ++trial)
    {
        const int sw = 1 + int(random.NextInt(45));
        const int sh = 1 + int(random.NextInt(20));
        const int dw = 1 + int(random.NextInt(53));
        const int dh = 1 + int(random.NextInt(20));
        const bool palette = trial % 3 == 0;
        std::vector<std::uint32_t> picture(std::size_t(sw) * std::size_t(sh));
        for (std::uint32_t& p : picture)
        {
            // Runs of one alpha class, as pictures have, with palette sources held to few colours.
            const std::uint32_t kind = random.NextInt(4);
            const std::uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : random.NextInt(256);
            p = alpha << 24 | (palette ? random.NextInt(8) * 0x1F2F3Fu : random.NextInt(1u << 24));
        }
        const bool opaqueDest = trial % 2 == 0;
        std::vector<std::uint32_t> background(std::size_t(dw) * std::size_t(dh));
        for (std::uint32_t& p : background)
        {
            p = (opaqueDest ? 0xFF000000u : random.NextInt(256) << 24) | random.NextInt(1u << 24);
        }
        const int x = int(random.NextInt(40)) - 20;
        const int y = int(random.NextInt(20)) - 10;
        const Plox::TRect<float> rect(float(int(random.NextInt(10)) - 3), float(int(random.NextInt(6)) - 2),
                                      float(random.NextInt(50)), float(random.NextInt(24)));
        const Plox::Color& colour = colours[trial % 4];
        const int drawMode = (trial / 4) % 2;

        Plox::MemoryImage source;
        source.SetBits(picture.data(), sw, sh, true);
        if (palette)
        {
            ASSERT_TRUE(source.ConvertToPalette());
        }
        // The reference: every destination pixel inside both images and the rectangle.
        std::vector<std::uint32_t> expected = background;
        const int sx0 = int(rect.mX);
        const int sy0 = int(rect.mY);
        for (int j = 0; j < int(rect.mHeight); ++j)
        {
            for (int i = 0; i < int(rect.mWidth); ++i)
            {
                const int sx = sx0 + i;
                const int sy = sy0 + j;
                const int dx = x + i;
                const int dy = y + j;
                if (sx < 0 || sy < 0 || sx >= sw || sy >= sh || dx < 0 || dy < 0 || dx >= dw || dy >= dh)
                {
                    continue;
                }
                std::uint32_t& d = expected[std::size_t(dy) * std::size_t(dw) + std::size_t(dx)];
                d = ReferencePixel(picture[std::size_t(sy) * std::size_t(sw) + std::size_t(sx)], d, colour,
                                   drawMode, source.HasAlpha(), opaqueDest);
            }
        }
        for (const Plox::RasterSimd simd :
             {Plox::RasterSimd::kScalar, Plox::RasterSimd::kSse2, Plox::RasterSimd::kAvx2})
        {
            Plox::SetRasterSimd(simd);
            Plox::MemoryImage dest;
            SetDestination(dest, background, dw, dh, opaqueDest);
            dest.Blit(&source, x, y, rect, colour, drawMode);
            ASSERT_EQ(PloxTest::AllPixels(dest), expected)
                << "trial " << trial << " form " << int(simd) << " palette " << palette;
        }
    }
}

// A row whose source shares memory with its destination (an image drawn onto
// itself, shifted by 1 to 9 pixels either way) gives what the one-pixel form
// gives reading each pixel just before it is written, in every form.
TEST(BlitRows, OverlappingRowsMatchTheOnePixelForm)
{
    const PloxTest::SimdChoice keep;
    Plox::MTRand random(99);
    std::vector<std::uint32_t> start(64);
    for (std::uint32_t& p : start)
    {
        const std::uint32_t kind = random.NextInt(3);
        p = (kind == 0 ? 0u : kind == 1 ? 255u : random.NextInt(256)) << 24 | random.NextInt(1u << 24);
    }
    const auto check = [&](auto row, auto reference, const auto& params, const std::string& what)
    {
        for (int shift = -9; shift <= 9; ++shift)
        {
            for (const int count : {1, 3, 4, 7, 8, 9, 16, 17, 31, 40})
            {
                const std::size_t at = 12;
                std::vector<std::uint32_t> expected = start;
                reference(expected.data() + at, SourceRow{expected.data() + at + shift, nullptr, nullptr},
                          count, params);
                for (const Plox::RasterSimd simd :
                     {Plox::RasterSimd::kScalar, Plox::RasterSimd::kSse2, Plox::RasterSimd::kAvx2})
                {
                    Plox::SetRasterSimd(simd);
                    std::vector<std::uint32_t> got = start;
                    row(got.data() + at, SourceRow{got.data() + at + shift, nullptr, nullptr}, count, params);
                    ASSERT_EQ(got, expected)
                        << what << " shift " << shift << " count " << count << " form " << int(simd);
                }
            }
        }
    };
    for (const OverParams& p : OverCases())
    {
        check(Plox::BlitRows::OverRow, Plox::BlitRows::OverRowScalar, p, Describe(p));
    }
    for (const AddParams& p : AddCases())
    {
        check(Plox::BlitRows::AddRow, Plox::BlitRows::AddRowScalar, p, Describe(p));
    }
}

// A memory image blitted onto itself, shifted by 1 to 9 pixels across and 0 or
// 1 rows either way (so rows overlap within a row and across row ends), draws
// the pixels a pixel-by-pixel pass in drawing order draws, in every form and
// through the opaque copies, tints and additive. An image marked opaque that
// holds translucent pixels takes the own-alpha path, whose runs are found
// before drawing: there every form draws what the one-pixel forms draw.
TEST(BlitRows, AnImageBlittedOntoItselfMatchesThePixelByPixelPass)
{
    const PloxTest::SimdChoice keep;
    Plox::MTRand random(4242);
    const int w = 23;
    const int h = 7;
    const Plox::Color colours[] = {Plox::Color::White, Plox::Color(255, 128, 64, 200),
                                   Plox::Color(90, 90, 90, 255)};
    for (const int variant : {0, 1, 2})
    {
        const bool opaque = variant == 0;
        const bool markedOpaque = variant == 2;
        std::vector<std::uint32_t> picture(std::size_t(w) * std::size_t(h));
        for (std::uint32_t& p : picture)
        {
            const std::uint32_t kind = random.NextInt(3);
            const std::uint32_t alpha = opaque || kind == 1 ? 255 : kind == 0 ? 0 : random.NextInt(256);
            p = alpha << 24 | random.NextInt(1u << 24);
        }
        for (int shift = -9; shift <= 9; ++shift)
        {
            for (const int rows : {-1, 0, 1})
            {
                for (const Plox::Color& colour : colours)
                {
                    for (const int drawMode : {0, 1})
                    {
                        const Plox::TRect<float> rect(0.0f, 0.0f, float(w), float(h));
                        std::vector<std::uint32_t> expected = picture;
                        for (int j = markedOpaque ? h : std::max(0, rows); j < std::min(h, h + rows); ++j)
                        {
                            for (int i = std::max(0, shift); i < std::min(w, w + shift); ++i)
                            {
                                const std::uint32_t s =
                                    expected[std::size_t(j - rows) * std::size_t(w) + std::size_t(i - shift)];
                                std::uint32_t& d = expected[std::size_t(j) * std::size_t(w) + std::size_t(i)];
                                d = ReferencePixel(s, d, colour, drawMode, !opaque, opaque);
                            }
                        }
                        for (const Plox::RasterSimd simd :
                             {Plox::RasterSimd::kScalar, Plox::RasterSimd::kSse2, Plox::RasterSimd::kAvx2})
                        {
                            Plox::SetRasterSimd(simd);
                            Plox::MemoryImage image;
                            image.SetBits(picture.data(), w, h, true);
                            if (markedOpaque)
                            {
                                image.SetImageMode(false, false);
                            }
                            ASSERT_EQ(image.HasAlpha(), variant == 1);
                            image.Blit(&image, shift, rows, rect, colour, drawMode);
                            if (markedOpaque && simd == Plox::RasterSimd::kScalar)
                            {
                                expected = PloxTest::AllPixels(image);
                            }
                            ASSERT_EQ(PloxTest::AllPixels(image), expected)
                                << "variant " << variant << " shift " << shift << " rows " << rows << " mode "
                                << drawMode << " form " << int(simd);
                        }
                    }
                }
            }
        }
    }
}

// The rotated white copy drawn with each vector width equals the one-pixel
// form: random angles and centres, odd sizes, clipped by the destination and
// by a clip rectangle, sources with every alpha class, opaque and translucent
// destinations.
TEST(BlitRows, RandomTurnedCopiesMatchTheOnePixelFormInEveryForm)
{
    const PloxTest::SimdChoice keep;
    Plox::MTRand random(777);
    for (int trial = 0; trial < 80; ++trial)
    {
        const int sw = 2 + int(random.NextInt(41));
        const int sh = 2 + int(random.NextInt(29));
        const int dw = 1 + int(random.NextInt(57));
        const int dh = 1 + int(random.NextInt(37));
        std::vector<std::uint32_t> picture(std::size_t(sw) * std::size_t(sh));
        for (std::uint32_t& p : picture)
        {
            const std::uint32_t kind = random.NextInt(4);
            p = (kind == 0 ? 0u : kind == 1 ? 255u : random.NextInt(256)) << 24 | random.NextInt(1u << 24);
        }
        const bool opaqueDest = trial % 2 == 0;
        std::vector<std::uint32_t> background(std::size_t(dw) * std::size_t(dh));
        for (std::uint32_t& p : background)
        {
            p = (opaqueDest ? 0xFF000000u : random.NextInt(256) << 24) | random.NextInt(1u << 24);
        }
        const double angle = double(random.NextInt(100000)) / 100000.0 * 6.2831853;
        const float x = float(int(random.NextInt(4000)) - 2000) / 100.0f;
        const float y = float(int(random.NextInt(3000)) - 1500) / 100.0f;
        const float cx = float(random.NextInt(sw * 100)) / 100.0f;
        const float cy = float(random.NextInt(sh * 100)) / 100.0f;
        const Plox::TRect<float> rect(float(random.NextInt(3)), float(random.NextInt(3)), float(sw),
                                      float(sh));
        const Plox::TRect<float> clip(float(random.NextInt(8)), float(random.NextInt(8)),
                                      float(random.NextInt(60)), float(random.NextInt(40)));
        Plox::MemoryImage source;
        source.SetBits(picture.data(), sw, sh, true);
        std::vector<std::uint32_t> expected;
        for (const Plox::RasterSimd simd :
             {Plox::RasterSimd::kScalar, Plox::RasterSimd::kSse2, Plox::RasterSimd::kAvx2})
        {
            Plox::SetRasterSimd(simd);
            Plox::MemoryImage dest;
            SetDestination(dest, background, dw, dh, opaqueDest);
            dest.CopyTurned(&source, x, y, rect, clip, Plox::Color::White, 0, angle, cx, cy);
            if (simd == Plox::RasterSimd::kScalar)
            {
                expected = PloxTest::AllPixels(dest);
                continue;
            }
            ASSERT_EQ(PloxTest::AllPixels(dest), expected) << "trial " << trial << " form " << int(simd);
        }
    }
}

} // namespace
