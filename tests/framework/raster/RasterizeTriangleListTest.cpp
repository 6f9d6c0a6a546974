/*
 * Draws small vertex strips through RasterizeTriangleList into an in-memory canvas and checks
 * which pixels change and to what colour. Quad builds the strip, Destination wraps the canvas as a
 * target, and CountWritten or direct pixel reads judge the outcome. The tests pin clipping, strip
 * length, the choice between copying, blending and tinting, the refusal of bad vertices and
 * formats, and coverage along the diagonal that two triangles share.
 */
#include "framework/raster/RasterizeTriangleList.h"
#include "tests/framework/raster/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{

using namespace Plox;
using Canvas = PloxTest::RasterCanvas<std::uint32_t>;

// The result points into the canvas, so the canvas has to outlive it. The second field is the row
// length in bytes: a 200 pixel row gives 800.
RasterDestination Destination(Canvas& canvas, std::int32_t format = kRasterFormatArgb8888)
{
    return {canvas.pixels.data(),
            static_cast<std::uint32_t>(canvas.width * 4),
            canvas.width,
            canvas.height,
            format,
            4};
}

// A pixel drawn in the background colour counts as untouched, which is why callers draw white over
// 0.
int CountWritten(const Canvas& canvas, std::uint32_t background)
{
    int written = 0;
    for (std::uint32_t pixel : canvas.pixels)
    {
        written += pixel != background ? 1 : 0;
    }
    return written;
}

// A strip of two triangles covering [x0, x1] x [y0, y1].
std::vector<RasterVertex> Quad(float x0, float y0, float x1, float y1, std::uint32_t colour = 0xFFFFFFFFu)
{
    // The order is top left, top right, bottom left, bottom right, so the triangles are vertices
    // 0-1-2 and 1-2-3 and share the edge from top right to bottom left.
    return {{x0, y0, 0, 0, colour}, {x1, y0, 1, 0, colour}, {x0, y1, 0, 1, colour}, {x1, y1, 1, 1, colour}};
}

const RasterRect kWhole = {0, 0, 1000, 1000};

TEST(RasterDriver, ClipRectangleIsInclusiveAndMeetsTheDestination)
{
    Canvas canvas(200, 100, 0);
    const std::vector<RasterVertex> quad = Quad(-50, -50, 500, 500);
    // The clip holds left, top, width and height: columns 10 to 10 + 100 - 1 = 109 and rows 20 to
    // 20 + 50 - 1 = 69 are written.
    RasterizeTriangleList(quad.data(), 4, nullptr, kRasterOpaqueWhite, 0, {10, 20, 100, 50},
                          Destination(canvas), false, true);
    for (int y = 0; y < 100; ++y)
    {
        for (int x = 0; x < 200; ++x)
        {
            const bool inside = x >= 10 && x <= 109 && y >= 20 && y <= 69;
            ASSERT_EQ(canvas.At(x, y) != 0, inside) << x << "," << y;
        }
    }
    // A clip reaching past the destination is cut to it.
    Canvas small(8, 8, 0);
    RasterizeTriangleList(quad.data(), 4, nullptr, kRasterOpaqueWhite, 0, {-5, -5, 100, 100},
                          Destination(small), false, true);
    EXPECT_EQ(CountWritten(small, 0), 64);
    // Zero width, zero height, and a left edge of 8, one past the last column of the canvas.
    for (const RasterRect empty : {RasterRect{0, 0, 0, 8}, RasterRect{0, 0, 8, 0}, RasterRect{8, 0, 4, 4}})
    {
        Canvas untouched(8, 8, 0);
        RasterizeTriangleList(quad.data(), 4, nullptr, kRasterOpaqueWhite, 0, empty, Destination(untouched),
                              false, true);
        EXPECT_EQ(CountWritten(untouched, 0), 0);
    }
}

TEST(RasterDriver, StripCountsAndVertexColours)
{
    const std::vector<RasterVertex> quad = Quad(0, 0, 8, 8);
    for (int count : {0, 1, 2})
    {
        Canvas canvas(8, 8, 0);
        RasterizeTriangleList(quad.data(), count, nullptr, kRasterOpaqueWhite, 0, kWhole, Destination(canvas),
                              false, true);
        EXPECT_EQ(CountWritten(canvas, 0), 0);
    }
    Canvas first(8, 8, 0);
    RasterizeTriangleList(quad.data(), 3, nullptr, kRasterOpaqueWhite, 0, kWhole, Destination(first), false,
                          true);
    // Pixel centres with x + y = 7 lie exactly on the diagonal and go to the first triangle, so it
    // has 8 * 9 / 2 = 36 pixels and the second has 28.
    EXPECT_EQ(CountWritten(first, 0), 36);
    Canvas both(8, 8, 0);
    RasterizeTriangleList(quad.data(), 4, nullptr, kRasterOpaqueWhite, 0, kWhole, Destination(both), false,
                          true);
    EXPECT_EQ(CountWritten(both, 0), 64);
    // No texture and no vertex colours draws nothing, whatever the tint.
    Canvas none(8, 8, 0);
    RasterizeTriangleList(quad.data(), 4, nullptr, {1, 2, 3, 4}, 0, kWhole, Destination(none), false, false);
    EXPECT_EQ(CountWritten(none, 0), 0);
}

TEST(RasterDriver, FlagsFollowTheTextureAndTheTint)
{
    const std::uint32_t texel = 0x80FFFFFFu;
    const std::vector<RasterVertex> quad = Quad(0, 0, 4, 4);
    struct FlagCase
    {
        bool hasAlpha;
        bool bilinear;
        RasterTint tint;
        std::uint32_t expected;
    };
    // The texel is white at alpha 128, so over black the paths can be told apart: 255 when copied,
    // 127 when blended, 126 when bilinear. A tint channel of 254 lowers blue to 253, and one of
    // 256 still takes the tinted path, giving 254 rather than 255.
    const FlagCase cases[] = {
        {false, false, kRasterOpaqueWhite, 0xFFFFFFFFu}, // opaque: the texel's alpha is not used
        {true, false, kRasterOpaqueWhite, PloxTest::Argb(255, 127, 127, 127)}, // blended over black
        {false, true, kRasterOpaqueWhite, PloxTest::Argb(255, 126, 126, 126)}, // bilinear is always blended
        {false, false, {255, 255, 255, 254}, PloxTest::Argb(255, 254, 254, 253)}, // tinted
        {false,
         false,
         {255, 255, 255, 256},
         PloxTest::Argb(255, 254, 254, 254)}, // tinted, channel kept at 255
    };
    for (const FlagCase& c : cases)
    {
        Canvas canvas(4, 4, 0xFF000000u);
        const RasterTextureImage texture{&texel, 1, 1, c.hasAlpha, false};
        RasterizeTriangleList(quad.data(), 4, &texture, c.tint, 0, kWhole, Destination(canvas), c.bilinear,
                              false);
        EXPECT_EQ(canvas.At(2, 2), c.expected) << c.hasAlpha << c.bilinear;
    }
}

TEST(RasterDriver, RejectsWhatCannotBeDrawnSafely)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : {nan, inf, -inf, 40000.0f, -1e30f})
    {
        Canvas canvas(8, 8, 0);
        std::vector<RasterVertex> strip = Quad(0, 0, 8, 8);
        strip[0].x = bad; // spoils the first triangle only
        RasterizeTriangleList(strip.data(), 4, nullptr, kRasterOpaqueWhite, 0, kWhole, Destination(canvas),
                              false, true);
        // The second triangle uses vertices 1 to 3 and still draws its 28 pixels; one bad triangle
        // does not cancel the strip.
        EXPECT_EQ(CountWritten(canvas, 0), 64 - 36) << bad;
    }
    // A 16-bit surface of a layout no block knows is not written with 32-bit pixels.
    std::vector<std::uint16_t> pixels(64, 0);
    // Rows are 16 bytes for 8 pixels. Writing 32-bit pixels would need 32 bytes a row and overrun
    // the 128-byte buffer on the last one.
    const RasterDestination unknown{pixels.data(), 16, 8, 8, 0x4444, 2};
    const std::vector<RasterVertex> quad = Quad(0, 0, 8, 8);
    RasterizeTriangleList(quad.data(), 4, nullptr, kRasterOpaqueWhite, 0, kWhole, unknown, false, true);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), 64);
    EXPECT_EQ(RasterFormatCode({16, 0xF800, 0x07E0, 0x001F}), 0x565);
    EXPECT_EQ(RasterFormatCode({16, 0x7C00, 0x03E0, 0x001F}), 0x555);
    EXPECT_EQ(RasterFormatCode({32, 0xFF0000, 0xFF00, 0xFF}), 0x888);
    EXPECT_EQ(RasterFormatCode({32, 0xFF, 0xFF00, 0xFF0000}), 0x8888);
}

// A counting destination: a texture of alpha 128 over transparent black leaves
// alpha 127 where a pixel is written once and 191 where it is written twice.
TEST(RasterDriver, RotatedScaledStripCoversItsDiagonalOnce)
{
    const int tw = 40;
    const int th = 24;
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(tw * th), 0x80FFFFFFu);
    const RasterTextureImage texture{texels.data(), tw, th, true, false};
    for (double degrees : {0.0, 17.0, 30.0, 45.0, 133.0})
    {
        const float angle = static_cast<float>(degrees * 3.14159265358979 / 180.0);
        const float scale = 1.7f;
        // c and s carry the scale, so c * c + s * s is 1.7 squared, 2.89; the inverse rotation
        // below divides by that.
        const float c = std::cos(angle) * scale;
        const float s = std::sin(angle) * scale;
        const float matrix[9] = {c, -s, 0, s, c, 0, 0, 0, 1};
        RasterVertex strip[4];
        // The picture is centred on (64.3, 61.7). Its half diagonal is about 23.3 * 1.7 = 39.7
        // pixels, so at no angle does it reach the canvas edge and lose pixels to the clip.
        RasterMatrixQuad(0, 0, tw, th, tw, th, matrix, 64.3f, 61.7f, strip);
        Canvas canvas(128, 128, 0);
        RasterizeTriangleList(strip, 4, &texture, kRasterOpaqueWhite, 0, {0, 0, 128, 128},
                              Destination(canvas), false, false);
        int once = 0;
        for (int y = 0; y < 128; ++y)
        {
            for (int x = 0; x < 128; ++x)
            {
                const std::uint32_t alpha = canvas.At(x, y) >> 24;
                ASSERT_TRUE(alpha == 0 || alpha == 127)
                    << degrees << ": " << x << "," << y << " alpha " << alpha;
                once += alpha == 127 ? 1 : 0;
                // The sample point in the picture's own frame.
                const double dx = x - 64.3 + 0.5;
                const double dy = y - 61.7 + 0.5;
                const double lx = (c * dx + s * dy) / (scale * scale);
                const double ly = (-s * dx + c * dy) / (scale * scale);
                // The 0.05 margin leaves out samples so near an edge that rounding decides them;
                // inside it an alpha of 0 is a gap.
                if (std::fabs(lx) < tw / 2.0 - 0.05 && std::fabs(ly) < th / 2.0 - 0.05)
                {
                    ASSERT_EQ(alpha, 127u) << degrees << ": gap at " << x << "," << y;
                }
            }
        }
        // The area is 40 * 24 * 2.89, about 2774 pixels; 5 percent, about 139, allows for partly
        // covered edge pixels.
        EXPECT_NEAR(once, tw * th * scale * scale, tw * th * scale * scale * 0.05) << degrees;
    }
}

} // namespace
