/*
 * Draws seeded random triangles and checks properties of the result instead of fixed pictures. The
 * first test calls the rasterizer entries directly and then the triangle list driver, each time on
 * a canvas filled with a sentinel, and looks for sentinels lost outside the allowed box. The other
 * two replay one seed through related entries by way of DrawRandom and compare the canvases pixel
 * by pixel. Entry numbers are laid out in blocks of 32: ARGB, RGB, 5:6:5, then 5:5:5, with the
 * same flag set at the same offset in each block.
 */
#include "framework/raster/PixelOps.h"
#include "framework/raster/RasterizeTriangleList.h"
#include "tests/framework/raster/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

// Random triangles through every entry: nothing is written outside the clip,
// twin entries visit the same pixels, and 16-bit outputs are the packed 32-bit ones.
namespace
{

using namespace Plox;

constexpr int kSize = 48;
// The top byte is 0, which lets the twin test tell an RGB pixel that was written, with its top
// byte 0xFF, from one left alone.
constexpr std::uint32_t kSentinel32 = 0x00123456u;
constexpr std::uint16_t kSentinel16 = 0x8421u; // bit 15 set: never written by 5:5:5

struct Random
{
    // The fixed seed makes a failing round come back on the next run. Adding or reordering draws
    // changes every triangle after that point.
    std::mt19937 engine{20240607u};

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine); }
    float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(engine); }
    std::uint32_t Word() { return static_cast<std::uint32_t>(engine()); }
    bool Chance(int percent) { return Int(0, 99) < percent; }

    // Mostly plain coordinates, some slivers, and now and then wild values.
    float Coordinate()
    {
        // Each numbered case has a chance of 1 in 20, so three quarters of the coordinates are
        // plain ones reaching up to 20 pixels beyond the canvas.
        switch (Int(0, 19))
        {
        case 0:
            return std::numeric_limits<float>::quiet_NaN();
        case 1:
            return Chance(50) ? std::numeric_limits<float>::infinity()
                              : -std::numeric_limits<float>::infinity();
        case 2:
            return Real(-1e30f, 1e30f);
        case 3:
            return Real(-40000.0f, 40000.0f);
        case 4:
            // Values within 0.001 of 20 give nearly coincident vertices, and so slivers, when
            // several vertices draw this case.
            return 20.0f + Real(-0.001f, 0.001f);
        default:
            return Real(-20.0f, kSize + 20.0f);
        }
    }

    std::int32_t FixedCoordinate()
    {
        switch (Int(0, 9))
        {
        case 0:
            return static_cast<std::int32_t>(Word());
        case 1:
            // Within one pixel of either end of the 32-bit range, where rounding or taking
            // differences can overflow.
            return Chance(50) ? INT32_MAX - Int(0, 0xFFFF) : INT32_MIN + Int(0, 0xFFFF);
        case 2:
            // 0x140000 is 20.0 in 16.16, so these points differ from it by at most three of the
            // smallest steps.
            return 0x140000 + Int(-3, 3);
        default:
            return Int(-20 * 65536, (kSize + 20) * 65536);
        }
    }
};

template <class Pixel>
void ExpectOutsideUntouched(const std::vector<Pixel>& pixels, Pixel sentinel, const RasterTarget& box,
                            const char* what, int round)
{
    for (int y = 0; y < kSize; ++y)
    {
        for (int x = 0; x < kSize; ++x)
        {
            // Both ends of the box are inclusive. A box whose maximum lies below its minimum
            // contains no pixel, so the whole canvas must then still hold the sentinel.
            const bool inside = x >= box.minX && x <= box.maxX && y >= box.minY && y <= box.maxY;
            if (!inside)
            {
                // A failed ASSERT leaves this helper alone; the calling test carries on with its
                // next statement.
                ASSERT_EQ(pixels[static_cast<std::size_t>(y * kSize + x)], sentinel)
                    << what << " round " << round << " wrote " << x << "," << y;
            }
        }
    }
}

std::vector<std::uint32_t> RandomTexels(Random& random, int count)
{
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(count));
    for (std::uint32_t& texel : texels)
    {
        texel = random.Word();
    }
    return texels;
}

TEST(RasterRandom, HundredThousandTrianglesStayInsideTheClip)
{
    Random random;
    std::vector<std::uint32_t> texels = RandomTexels(random, 16 * 16);
    // The last number is the count of texels, 16 * 16, not the height; the image given to the
    // driver further down takes width and height instead.
    const RasterTexture texture{texels.data(), 16, 256};
    std::vector<std::uint32_t> canvas32(kSize * kSize);
    std::vector<std::uint16_t> canvas16(kSize * kSize);
    int triangles = 0;
    // A round adds 40 triangles from the direct calls and 10 from the driver, so the loop ends
    // after 2000 rounds.
    for (int round = 0; triangles < 100000; ++round)
    {
        // Every entry directly, with raw fixed-point vertices and a random box.
        const int entry = round % kTriRasterizerEntries;
        // Entries below 64 write four bytes a pixel, the rest two; canvas, row pitch and sentinel
        // check must all follow this one choice.
        const bool wide = entry < 64;
        std::fill(canvas32.begin(), canvas32.end(), kSentinel32);
        std::fill(canvas16.begin(), canvas16.end(), kSentinel16);
        const int x0 = random.Int(0, kSize - 1);
        const int y0 = random.Int(0, kSize - 1);
        const RasterTarget target{wide ? static_cast<void*>(canvas32.data())
                                       : static_cast<void*>(canvas16.data()),
                                  static_cast<std::uint32_t>(kSize * (wide ? 4 : 2)),
                                  x0,
                                  y0,
                                  random.Int(x0, kSize - 1),
                                  random.Int(y0, kSize - 1)};
        // The first value runs from -5 to 300 and the last up to 256, so tints outside the byte
        // range are covered too.
        const RasterTint tint{random.Int(-5, 300), random.Int(0, 255), random.Int(0, 255),
                              random.Int(0, 256)};
        for (int i = 0; i < 40; ++i, ++triangles)
        {
            FixedVertex vertices[3];
            for (FixedVertex& vertex : vertices)
            {
                // The mask 0xFF0000 leaves a whole number from 0 to 255 in 16.16. One vertex in
                // ten gets an unmasked word in the fourth such value, and the last value runs from
                // -2 to 18, past both ends of a 16-texel side.
                vertex = {random.FixedCoordinate(),
                          random.FixedCoordinate(),
                          static_cast<std::int32_t>(random.Word() & 0xFF0000u),
                          static_cast<std::int32_t>(random.Word() & 0xFF0000u),
                          static_cast<std::int32_t>(random.Word() & 0xFF0000u),
                          random.Chance(10) ? static_cast<std::int32_t>(random.Word())
                                            : static_cast<std::int32_t>(random.Word() & 0xFF0000u),
                          static_cast<std::int32_t>(random.Word()),
                          random.Int(-2 * 65536, 18 * 65536)};
            }
            GetTriRasterizer(entry)(vertices, target, texture, tint);
        }
        if (wide)
        {
            ExpectOutsideUntouched(canvas32, kSentinel32, target, "entry", entry);
        }
        else
        {
            ExpectOutsideUntouched(canvas16, kSentinel16, target, "entry", entry);
            // From entry 96 on the pixels are 5:5:5, whose bit 15 must stay clear; the sentinel
            // has that bit set, so untouched pixels need their own exception.
            if (entry >= 96)
            {
                for (std::uint16_t pixel : canvas16)
                {
                    ASSERT_TRUE(pixel == kSentinel16 || (pixel & 0x8000) == 0) << "entry " << entry;
                }
            }
        }

        // The driver, with float vertices including non-finite and huge ones.
        const std::int32_t formats[4] = {0x8888, 0x888, 0x565, 0x555};
        const std::int32_t format = formats[random.Int(0, 3)];
        const bool wideFormat = format == 0x8888 || format == 0x888;
        // The direct calls above have drawn on these canvases, so both are filled again before the
        // driver is judged.
        std::fill(canvas32.begin(), canvas32.end(), kSentinel32);
        std::fill(canvas16.begin(), canvas16.end(), kSentinel16);
        const RasterDestination destination{wideFormat ? static_cast<void*>(canvas32.data())
                                                       : static_cast<void*>(canvas16.data()),
                                            static_cast<std::uint32_t>(kSize * (wideFormat ? 4 : 2)),
                                            kSize,
                                            kSize,
                                            format,
                                            wideFormat ? 4 : 2};
        // The rectangle may start left of or above the canvas, reach past its far sides, or have a
        // zero or negative size.
        const RasterRect clip{random.Int(-10, kSize), random.Int(-10, kSize), random.Int(-2, kSize),
                              random.Int(-2, kSize)};
        RasterVertex strip[12];
        for (RasterVertex& vertex : strip)
        {
            vertex = {random.Coordinate(), random.Coordinate(), random.Real(-0.5f, 1.5f),
                      random.Real(-0.5f, 1.5f), random.Word()};
        }
        const RasterTextureImage image{texels.data(), 16, 16, random.Chance(50), false};
        // One call in five passes no texture, which sends the driver through its untextured path
        // as well.
        RasterizeTriangleList(strip, 12, random.Chance(80) ? &image : nullptr, tint, 0, clip, destination,
                              random.Chance(50), random.Chance(50));
        // Twelve vertices taken as a strip make 12 - 2 = 10 triangles.
        triangles += 10;
        // The part of the clip that lies on the canvas, with inclusive ends: x = -10 and width 30
        // give columns 0 to 19. With x = 5 and width -2 the last column is 2, before the first, so
        // nothing may be written. The null pointer is harmless here, as the check reads the bounds
        // alone.
        const RasterTarget box{nullptr,
                               0,
                               std::max(clip.x, 0),
                               std::max(clip.y, 0),
                               std::min(clip.x + clip.width, kSize) - 1,
                               std::min(clip.y + clip.height, kSize) - 1};
        if (wideFormat)
        {
            ExpectOutsideUntouched(canvas32, kSentinel32, box, "driver", round);
        }
        else
        {
            ExpectOutsideUntouched(canvas16, kSentinel16, box, "driver", round);
        }
    }
}

// Random triangles inside a canvas, drawn by one entry.
template <class Pixel>
std::vector<Pixel> DrawRandom(int entry, std::uint32_t seed, Pixel fill, const RasterTexture& texture,
                              const RasterTint& tint, bool opaqueVertices)
{
    std::vector<Pixel> canvas(kSize * kSize, fill);
    const RasterTarget target{
        canvas.data(), static_cast<std::uint32_t>(kSize * sizeof(Pixel)), 0, 0, kSize - 1, kSize - 1};
    Random random;
    // Reseeding gives each call with the same seed the same triangles, whatever entry or pixel
    // type it draws with; the comparisons between entries rest on this.
    random.engine.seed(seed);
    for (int i = 0; i < 30; ++i)
    {
        FixedVertex vertices[3];
        for (FixedVertex& vertex : vertices)
        {
            // The word is drawn whether or not alpha is forced, so the flag does not shift the
            // later random numbers.
            const std::uint32_t colour = random.Word() | (opaqueVertices ? 0xFF000000u : 0u);
            vertex = PloxTest::Vertex(random.Real(0, kSize), random.Real(0, kSize), colour,
                                      random.Real(1.0f, 15.0f), random.Real(1.0f, 15.0f));
        }
        GetTriRasterizer(entry)(vertices, target, texture, tint);
    }
    return canvas;
}

TEST(RasterRandom, RgbEntriesVisitThePixelsOfTheirArgbTwins)
{
    Random random;
    std::vector<std::uint32_t> texels = RandomTexels(random, 16 * 16);
    for (std::uint32_t& texel : texels)
    {
        // Keeps the colour and draws a new alpha from 0 to 255, so the pixels compared include
        // faint and nearly opaque texels.
        texel = (texel & 0x00FFFFFFu) | (static_cast<std::uint32_t>(random.Int(0, 255)) << 24);
    }
    const RasterTexture texture{texels.data(), 16, 256};
    for (int flags = 16; flags < 32; ++flags)
    {
        for (std::uint32_t seed = 1; seed <= 4; ++seed)
        {
            const RasterTint tint{random.Int(0, 255), random.Int(0, 255), random.Int(0, 255),
                                  random.Int(0, 255)};
            const auto argb = DrawRandom<std::uint32_t>(flags, seed, kSentinel32, texture, tint, false);
            const auto rgb = DrawRandom<std::uint32_t>(32 + flags, seed, kSentinel32, texture, tint, false);
            for (std::size_t i = 0; i < argb.size(); ++i)
            {
                // The two outputs hold different values, so coverage is compared instead: an ARGB
                // pixel counts as visited when it no longer equals the sentinel, an RGB one when
                // its top byte has become 0xFF.
                ASSERT_EQ(argb[i] != kSentinel32, (rgb[i] >> 24) == 0xFFu)
                    << "flag set " << flags << " pixel " << i;
            }
        }
    }
}

TEST(RasterRandom, SixteenBitEntriesWriteThePackedRgbOutput)
{
    Random random;
    std::vector<std::uint32_t> texels = RandomTexels(random, 16 * 16);
    for (std::uint32_t& texel : texels)
    {
        // Texels, vertices and tint all get full alpha in this test. The 32-bit and 16-bit
        // canvases start from different fills, and a see-through pixel would mix that difference
        // into the result.
        texel |= 0xFF000000u;
    }
    const RasterTexture texture{texels.data(), 16, 256};
    for (int flags = 16; flags < 32; ++flags)
    {
        const RasterTint tint{255, random.Int(0, 255), random.Int(0, 255), random.Int(0, 255)};
        const auto rgb = DrawRandom<std::uint32_t>(32 + flags, 7, kSentinel32, texture, tint, true);
        const auto r565 = DrawRandom<std::uint16_t>(64 + flags, 7, kSentinel16, texture, tint, true);
        const auto r555 = DrawRandom<std::uint16_t>(96 + flags, 7, kSentinel16, texture, tint, true);
        int written = 0;
        for (std::size_t i = 0; i < rgb.size(); ++i)
        {
            if (rgb[i] == kSentinel32)
            {
                // A pixel the RGB entry left alone must also be untouched in both 16-bit canvases,
                // so coverage is compared along with colour.
                ASSERT_EQ(r565[i], kSentinel16) << flags;
                ASSERT_EQ(r555[i], kSentinel16) << flags;
                continue;
            }
            ++written;
            ASSERT_EQ(r565[i], Pack565(rgb[i])) << "flag set " << flags << " pixel " << i;
            ASSERT_EQ(r555[i], Pack555(rgb[i])) << "flag set " << flags << " pixel " << i;
        }
        // The canvas has 48 * 48 = 2304 pixels; requiring more than 500 written ones keeps the
        // test from passing on nearly empty drawings.
        EXPECT_GT(written, 500) << flags;
    }
}

} // namespace
