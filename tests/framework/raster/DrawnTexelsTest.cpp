// Where a picture draws anything, and spans that pass over the rest: the runs of drawn texels a
// texture yields, and pictures with clear areas drawn with their runs giving the very pixels they
// give without them, in every vector form.
#include "framework/raster/DrawnTexels.h"
#include "framework/base/LcgRandom.h"
#include "framework/raster/RasterSimd.h"
#include "framework/raster/RasterizeTriangleList.h"
#include "tests/framework/raster/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace
{

using namespace Plox;

std::string RunsText(const std::vector<TexelRun>& runs)
{
    std::string text;
    for (const TexelRun& run : runs)
    {
        text += "[" + std::to_string(run.begin) + "," + std::to_string(run.end) + ")";
    }
    return text;
}

TEST(DrawnTexels, RunsHoldTheTexelsAboveAnAlphaOfEight)
{
    constexpr std::uint32_t kClear = 0x08FFFFFFu; // faint: a blend leaves the pixel
    constexpr std::uint32_t kDrawn = 0x09000000u;
    constexpr std::uint32_t kOpaque = 0xFF102030u;
    struct Case
    {
        const char* name;
        std::vector<std::uint32_t> texels;
        std::string runs;
    };
    const auto make = [](std::initializer_list<std::pair<int, std::uint32_t>> parts)
    {
        std::vector<std::uint32_t> texels;
        for (const auto& [count, texel] : parts)
        {
            texels.insert(texels.end(), static_cast<std::size_t>(count), texel);
        }
        return texels;
    };
    const Case cases[] = {
        {"all clear", make({{100, kClear}}), ""},
        {"all drawn", make({{100, kOpaque}}), "[0,100)"},
        {"faintest drawn alpha", make({{10, kClear}, {1, kDrawn}, {89, kClear}}), "[10,11)"},
        {"a short gap is closed", make({{3, kOpaque}, {7, kClear}, {2, kOpaque}, {88, kClear}}), "[0,12)"},
        {"a gap of eight stays", make({{3, kOpaque}, {8, kClear}, {2, kOpaque}, {87, kClear}}), "[0,3)[11,13)"},
        {"up to the end", make({{60, kClear}, {40, kDrawn}}), "[60,100)"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(RunsText(FindDrawnTexelRuns(c.texels.data(), static_cast<std::int64_t>(c.texels.size()))), c.runs)
            << c.name;
    }
    // Crumbs (a drawn texel every ninth) would need a run per nine texels: one run over all.
    std::vector<std::uint32_t> crumbs(900, kClear);
    for (std::size_t i = 0; i < crumbs.size(); i += 9)
    {
        crumbs[i] = kOpaque;
    }
    EXPECT_EQ(RunsText(FindDrawnTexelRuns(crumbs.data(), 900)), "[0,900)");
    EXPECT_TRUE(FindDrawnTexelRuns(nullptr, 10).empty());
}

using PloxTest::Next32;

// A picture of the size, clear (alpha 0) inside the box and drawn (alpha 1, the faintest) elsewhere.
std::vector<std::uint32_t> WithClearBox(int width, int height, int x, int y, int w, int h)
{
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(width * height), 0x01FFFFFFu);
    for (int row = y; row < y + h; ++row)
    {
        for (int column = x; column < x + w; ++column)
        {
            texels[static_cast<std::size_t>(row * width + column)] = 0x00FFFFFFu;
        }
    }
    return texels;
}

TEST(DrawnTexels, ClearBoxRoundTheMiddle)
{
    struct Case
    {
        const char* name;
        int width, height;
        std::vector<std::uint32_t> texels;
        TexelBox expected;
    };
    std::vector<Case> cases = {
        {"a rim of ten", 240, 300, WithClearBox(240, 300, 10, 10, 220, 280), {10, 10, 220, 280}},
        {"clear all over", 16, 8, WithClearBox(16, 8, 0, 0, 16, 8), {0, 0, 16, 8}},
        {"drawn all over", 16, 8, WithClearBox(16, 8, 0, 0, 0, 0), {}},
        {"a hole off the middle", 40, 40, WithClearBox(40, 40, 0, 0, 10, 10), {}},
        {"a tall thin hole", 40, 40, WithClearBox(40, 40, 19, 2, 3, 36), {19, 2, 3, 36}},
        {"one clear texel", 5, 5, WithClearBox(5, 5, 2, 2, 1, 1), {2, 2, 1, 1}},
    };
    // A cross of clear texels: the box is the larger of its arms.
    Case cross{"a cross", 30, 30, WithClearBox(30, 30, 14, 0, 3, 30), {}};
    for (int row = 12; row < 18; ++row)
    {
        for (int column = 0; column < 30; ++column)
        {
            cross.texels[static_cast<std::size_t>(row * 30 + column)] = 0;
        }
    }
    cross.expected = {0, 12, 30, 6};
    cases.push_back(cross);
    for (const Case& c : cases)
    {
        const TexelBox box = ClearBoxRoundMiddle(c.texels.data(), c.width, c.height);
        EXPECT_EQ(box.width * box.height == 0 ? TexelBox{} : box, c.expected) << c.name;
    }
    EXPECT_EQ(ClearBoxRoundMiddle(nullptr, 10, 10), TexelBox{});
}

// A texture that is clear (faintly, alpha 0 to 8) but for a few boxes of drawn texels: a glow's
// rim, a sprite on clear ground, single dots, boxes touching the edges.
std::vector<std::uint32_t> Blobs(LcgRandom& random, int width, int height)
{
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(width * height));
    for (std::uint32_t& texel : texels)
    {
        texel = (Next32(random) & 0x00FFFFFFu) | (random.Next() % 9) << 24;
    }
    const int boxes = static_cast<int>(random.Next() % 5);
    for (int b = 0; b < boxes; ++b)
    {
        const int x0 = static_cast<int>(random.Next() % width);
        const int y0 = static_cast<int>(random.Next() % height);
        const int x1 = x0 + 1 + static_cast<int>(random.Next() % (width - x0));
        const int y1 = y0 + 1 + static_cast<int>(random.Next() % (height - y0));
        const bool solid = random.Next() % 2 == 0;
        for (int y = y0; y < y1; ++y)
        {
            for (int x = x0; x < x1; ++x)
            {
                const std::uint32_t alpha = solid ? 255u : 9u + random.Next() % 247;
                texels[static_cast<std::size_t>(y * width + x)] = (Next32(random) & 0x00FFFFFFu) | alpha << 24;
            }
        }
    }
    return texels;
}

// Blended pictures with clear areas, moved by whole and part pixels, scaled (down and up, and by
// a hair), mirrored and turned (which keep drawing every pixel), smooth and not, plain and tinted,
// whole or a part, onto ARGB and RGB, clipped and reaching past the destination: drawn with their
// runs, every form gives the pixels the one-pixel form gives without them. The texels lie in a
// buffer of their own, so a read past them is caught by the sanitizer.
TEST(DrawnTexels, PicturesDrawnWithTheirRunsGiveThePixelsDrawnWithoutThem)
{
    LcgRandom random(41);
    constexpr int kWidth = 131;
    constexpr int kHeight = 61;
    const std::int32_t formats[] = {kRasterFormatArgb8888, kRasterFormatRgb888};
    const float offsets[] = {0.0f, 0.0f, 0.5f, 0.25f, 0.75f, 0.3f};
    const float scales[] = {1.0f, 1.0f, 1.0f, 1.001f, 0.999f, 0.5f, 0.73f, 1.6f, 2.0f, 3.0f};
    const std::vector<PloxTest::SpanForm> forms = PloxTest::FormsToCompare();
    const PloxTest::SimdChoice restore;
    int changed = 0;
    for (int round = 0; round < 800; ++round)
    {
        SCOPED_TRACE(round);
        const int textureWidth = 1 + static_cast<int>(random.Next() % 120);
        const int textureHeight = 1 + static_cast<int>(random.Next() % 40);
        const std::vector<std::uint32_t> texels = Blobs(random, textureWidth, textureHeight);
        const std::vector<TexelRun> runs =
            FindDrawnTexelRuns(texels.data(), static_cast<std::int64_t>(texels.size()));
        RasterTextureImage plain{texels.data(), textureWidth, textureHeight, true, true};
        RasterTextureImage withRuns = plain;
        // An empty list says nothing draws: give it a place to point at.
        static const TexelRun kNone{0, 0};
        withRuns.drawnRuns = runs.empty() ? &kNone : runs.data();
        withRuns.drawnRunCount = static_cast<std::int32_t>(runs.size());
        // With each row's first run, or searching the list.
        const std::vector<std::uint32_t> byRow = IndexRunsByRow(runs, textureWidth, textureHeight);
        withRuns.drawnRunsByRow = round % 2 == 0 ? byRow.data() : nullptr;

        const PloxTest::TexturePart part = PloxTest::RandomTexturePart(random, textureWidth, textureHeight);
        const int sx = part.x;
        const int sy = part.y;
        const int sw = part.width;
        const int sh = part.height;
        const float scale = scales[random.Next() % 10];
        const std::uint32_t shape = random.Next() % 8;
        const float turn = shape == 0 ? 0.2f : 0.0f;
        const float mirror = shape == 1 ? -1.0f : 1.0f;
        const float matrix[9] = {mirror * scale * std::cos(turn), -std::sin(turn), 0, std::sin(turn),
                                 scale * std::cos(turn), 0, 0, 0, 1};
        const float x = static_cast<float>(random.Next() % (kWidth + 60)) - 30.0f + offsets[random.Next() % 6];
        const float y = static_cast<float>(random.Next() % (kHeight + 30)) - 15.0f + offsets[random.Next() % 6];
        RasterVertex strip[4];
        RasterMatrixQuad(sx, sy, sw, sh, textureWidth, textureHeight, matrix, x, y, strip);
        const RasterRect clip =
            random.Next() % 3 == 0
                ? RasterRect{static_cast<std::int32_t>(random.Next() % 60), static_cast<std::int32_t>(random.Next() % 30),
                             1 + static_cast<std::int32_t>(random.Next() % 80),
                             1 + static_cast<std::int32_t>(random.Next() % 40)}
                : RasterRect{0, 0, kWidth, kHeight};
        const RasterTint tint = PloxTest::RandomTintOrWhite(random);
        const bool bilinear = random.Next() % 3 != 0;
        const std::int32_t format = formats[random.Next() % 2];
        std::vector<std::uint32_t> background(static_cast<std::size_t>(kWidth * kHeight));
        for (std::uint32_t& pixel : background)
        {
            pixel = Next32(random);
        }
        const auto draw = [&](const PloxTest::SpanForm& form, const RasterTextureImage& texture)
        {
            PloxTest::UseForm(form);
            std::vector<std::uint32_t> pixels = background;
            const RasterDestination target{pixels.data(), kWidth * 4, kWidth, kHeight, format, 4};
            RasterizeTriangleList(strip, 4, &texture, tint, 0, clip, target, bilinear, false);
            return pixels;
        };
        const std::vector<std::uint32_t> reference = draw({RasterSimd::kScalar}, plain);
        for (const PloxTest::SpanForm& form : forms)
        {
            ASSERT_EQ(draw(form, withRuns), reference)
                << "form " << form << " texture " << textureWidth << "x" << textureHeight
                << " runs " << RunsText(runs) << " part " << sx << "," << sy << " " << sw << "x" << sh << " at "
                << x << "," << y << " scale " << scale << " shape " << shape << " tint " << tint.a << ","
                << tint.r << "," << tint.g << "," << tint.b << (bilinear ? " smooth" : " nearest") << " format "
                << std::hex << format;
        }
        changed += reference != background;
    }
    EXPECT_GT(changed, 150);
}

} // namespace

namespace
{

// Whether pixel k of a span reads only texels of the box, worked out as the fetches work it out
// (32-bit wrapping arithmetic; smooth: the taps round (u - 0.5, v - 0.5)).
bool ReadsOnlyTheBox(const RasterTexture& texture, std::uint32_t u, std::uint32_t v, std::int32_t du,
                     std::int32_t dv, std::int64_t k, bool bilinear)
{
    const std::uint32_t uk = u + static_cast<std::uint32_t>(k) * static_cast<std::uint32_t>(du);
    const std::uint32_t vk = v + static_cast<std::uint32_t>(k) * static_cast<std::uint32_t>(dv);
    const std::int64_t column = bilinear ? static_cast<std::int32_t>(uk - 0x8000u) >> 16 : std::int64_t{uk >> 16};
    const std::int64_t row = bilinear ? static_cast<std::int32_t>(vk - 0x8000u) >> 16 : std::int64_t{vk >> 16};
    const std::int64_t reach = bilinear ? 1 : 0;
    return column >= texture.clearX && column + reach < std::int64_t{texture.clearX} + texture.clearWidth &&
           row >= texture.clearY && row + reach < std::int64_t{texture.clearY} + texture.clearHeight;
}

// Spans in every direction over a box, near and across the edges of 32-bit positions: the stretch
// found holds only pixels that read nothing but the box's texels, and, where the positions do not
// wrap round within the span, all of them (or there are fewer than kShortestClearStretch).
TEST(DrawnTexels, ClearStretchHoldsExactlyThePixelsReadingOnlyTheBox)
{
    LcgRandom random(7);
    const std::int32_t steps[] = {0, 1, -1, 0x10000, 0xFFFF, -0x10000, 0x8000, -0x3000, 0x12345, 0x7FFFFFFF};
    int found = 0;
    for (int round = 0; round < 20000; ++round)
    {
        RasterTexture texture{nullptr, 200, 200 * 100};
        texture.clearX = static_cast<std::int32_t>(random.Next() % 60);
        texture.clearY = static_cast<std::int32_t>(random.Next() % 40);
        texture.clearWidth = 1 + static_cast<std::int32_t>(random.Next() % 100);
        texture.clearHeight = 1 + static_cast<std::int32_t>(random.Next() % 50);
        const bool bilinear = random.Next() % 2 == 0;
        // Positions round the box, and some far off (wrapping round 2^32 within the span).
        const std::uint32_t u = random.Next() % 8 == 0 ? Next32(random)
                                                       : Next32(random) % (180u << 16);
        const std::uint32_t v = random.Next() % 8 == 0 ? Next32(random)
                                                       : Next32(random) % (100u << 16);
        const std::int32_t du = random.Next() % 3 == 0 ? steps[random.Next() % 10]
                                                       : static_cast<std::int32_t>(Next32(random) % 0x30000) - 0x18000;
        const std::int32_t dv = random.Next() % 3 == 0 ? steps[random.Next() % 10]
                                                       : static_cast<std::int32_t>(Next32(random) % 0x30000) - 0x18000;
        const std::int64_t count = 1 + random.Next() % 300;
        std::int64_t first = -1;
        std::int64_t end = -1;
        const bool stretch = ClearStretchOfSpan(texture, u, v, du, dv, count, bilinear, first, end);
        std::int64_t inside = 0;
        for (std::int64_t k = 0; k < count; ++k)
        {
            const bool reads = ReadsOnlyTheBox(texture, u, v, du, dv, k, bilinear);
            inside += reads;
            if (stretch && k >= first && k < end)
            {
                ASSERT_TRUE(reads) << "pixel " << k << " of [" << first << "," << end << ") round " << round;
            }
        }
        // Whether the positions wrap round within the span, as the fetch holds them (signed when
        // smooth, unsigned when nearest): a wrapped position landing in the box may be missed.
        const auto wraps = [&](std::uint32_t position, std::int32_t step)
        {
            const std::int64_t start = bilinear ? std::int64_t{static_cast<std::int32_t>(position - 0x8000u)}
                                                : std::int64_t{position};
            const std::int64_t last = start + (count - 1) * std::int64_t{step};
            const std::int64_t low = bilinear ? std::int64_t{INT32_MIN} : 0;
            const std::int64_t high = bilinear ? std::int64_t{INT32_MAX} : std::int64_t{UINT32_MAX};
            return last < low || last > high;
        };
        if (stretch)
        {
            ++found;
            ASSERT_GE(end - first, kShortestClearStretch);
        }
        if (!wraps(u, du) && !wraps(v, dv))
        {
            // Pixels reading only the box lie together: the stretch is all of them.
            ASSERT_EQ(stretch ? end - first : 0, inside >= kShortestClearStretch ? inside : 0) << "round " << round;
        }
    }
    EXPECT_GT(found, 1000);
}

// A glow (a rim round a clear middle, as a HUD's compass lights it) turned, moved and scaled,
// smooth and not, tinted to every kind of level, onto every destination format: drawn with its
// clear box, each form gives the pixels the one-pixel form gives without it.
TEST(DrawnTexels, PicturesDrawnPastTheirClearBoxGiveThePixelsDrawnWithoutIt)
{
    struct Glow
    {
        int width, height, rim;
    };
    const Glow glows[] = {{88, 88, 10}, {113, 40, 4}, {33, 17, 3}, {200, 64, 12}};
    const float angles[] = {0.0f, 3.0f, -20.0f, 20.0f, 45.0f, 90.0f, 135.0f, 200.0f};
    const float scales[] = {1.0f, 0.7f, 1.5f};
    const std::int32_t alphas[] = {255, 200, 96, 9};
    const std::int32_t formats[] = {kRasterFormatArgb8888, kRasterFormatRgb888, kRasterFormatRgb565,
                                    kRasterFormatRgb555};
    constexpr int kWidth = 160;
    constexpr int kHeight = 120;
    LcgRandom random(5);
    const std::vector<PloxTest::SpanForm> forms = PloxTest::FormsToCompare();
    const PloxTest::SimdChoice restore;
    int passed = 0;
    for (const Glow& glow : glows)
    {
        std::vector<std::uint32_t> texels = WithClearBox(glow.width, glow.height, glow.rim, glow.rim,
                                                         glow.width - 2 * glow.rim, glow.height - 2 * glow.rim);
        for (std::uint32_t& texel : texels)
            if (texel >> 24 != 0)
                texel = (Next32(random) & 0x00FFFFFFu) | (1u + random.Next() % 255) << 24;
        const TexelBox box = ClearBoxRoundMiddle(texels.data(), glow.width, glow.height);
        const RasterTextureImage plain{texels.data(), glow.width, glow.height, true, true};
        RasterTextureImage withBox = plain;
        withBox.clearX = box.x;
        withBox.clearY = box.y;
        withBox.clearWidth = box.width;
        withBox.clearHeight = box.height;
        for (const float angle : angles)
            for (const float scale : scales)
                for (const std::int32_t alpha : alphas)
                    for (const std::int32_t format : formats)
                        for (const bool bilinear : {true, false})
                        {
                            const float turn = angle * 3.14159265f / 180.0f;
                            const float matrix[9] = {scale * std::cos(turn), -scale * std::sin(turn), 0,
                                                     scale * std::sin(turn), scale * std::cos(turn), 0, 0, 0, 1};
                            const float x = 80.0f + static_cast<float>(random.Next() % 8) * 0.25f;
                            const float y = 60.0f + static_cast<float>(random.Next() % 8) * 0.25f;
                            RasterVertex strip[4];
                            RasterMatrixQuad(0, 0, glow.width, glow.height, glow.width, glow.height, matrix, x, y,
                                             strip);
                            const RasterTint tint{alpha, 255, alpha == 255 ? 255 : 180, 255};
                            const std::int32_t bytes = RasterFormatPixelBytes(format);
                            std::vector<std::uint8_t> background(static_cast<std::size_t>(kWidth * kHeight * bytes));
                            for (std::uint8_t& byte : background)
                                byte = static_cast<std::uint8_t>(random.Next());
                            const auto draw = [&](const PloxTest::SpanForm& form, const RasterTextureImage& texture)
                            {
                                PloxTest::UseForm(form);
                                std::vector<std::uint8_t> pixels = background;
                                const RasterDestination target{pixels.data(), static_cast<std::uint32_t>(kWidth * bytes),
                                                               kWidth, kHeight, format, bytes};
                                RasterizeTriangleList(strip, 4, &texture, tint, 0, RasterRect{0, 0, kWidth, kHeight},
                                                      target, bilinear, false);
                                return pixels;
                            };
                            const std::vector<std::uint8_t> reference = draw({RasterSimd::kScalar}, plain);
                            for (const PloxTest::SpanForm& form : forms)
                                ASSERT_EQ(draw(form, withBox), reference)
                                    << "form " << form << " glow " << glow.width << "x"
                                    << glow.height << " angle " << angle << " scale " << scale << " alpha " << alpha
                                    << " format " << std::hex << format << (bilinear ? " smooth" : " nearest");
                            passed += reference != background;
                        }
    }
    EXPECT_GT(passed, 700);
}

} // namespace
