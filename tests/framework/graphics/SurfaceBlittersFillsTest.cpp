#include "SurfaceTestSupport.h"

#include "framework/graphics/SurfaceBlitters.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

using Platform::PixelLayout;
using Plox::Color;
using Plox::TRect;
using SurfaceTest::LockedSurface;

namespace
{

// The values each emulated display must show.
struct FormatCase
{
    PixelLayout layout;
    std::uint32_t whiteFill;    // opaque white fill
    std::uint32_t whiteLine;    // opaque white line: each field one step below its maximum
    std::uint32_t fullCoverage; // white at coverage 255 over black: t = 255, not 256
    std::uint32_t maxFields;    // additive white over anything
    std::uint32_t halfGreyFill; // (128, 128, 128, 128) over black
};

const FormatCase kFormats[] = {
    {PixelLayout::Xrgb8888, 0xFEFEFE, 0xFEFEFE, 0xFDFDFD, 0xFFFFFF, 0x404040},
    {PixelLayout::Rgb565, 0xFFFF, 0xF7DE, 0xEFBD, 0xFFFF, 0x39E7},
    {PixelLayout::Rgb555, 0x7FFF, 0x7BDE, 0x77BD, 0x7FFF, 0x1CE7},
};

class SurfaceFormatTest : public ::testing::TestWithParam<FormatCase>
{
};

} // namespace

TEST_P(SurfaceFormatTest, StatedValuesHold)
{
    const FormatCase& c = GetParam();
    LockedSurface s(c.layout);
    Plox::SurfaceBlitters::FillRectNormal(s.pixels, TRect<float>(1.9f, 2.5f, 3.7f, 2.2f), Color::White);
    // Truncation: columns 1 to 3, rows 2 and 3.
    EXPECT_EQ(s.At(1, 2), c.whiteFill);
    EXPECT_EQ(s.At(3, 3), c.whiteFill);
    EXPECT_EQ(s.At(4, 2), 0u);
    EXPECT_EQ(s.At(1, 4), 0u);

    Plox::SurfaceBlitters::LineNormal(s.pixels, 2, 10, 12, 14, Color::White);
    EXPECT_EQ(s.At(2, 10), c.whiteLine);
    EXPECT_EQ(s.At(12, 14), c.whiteLine);

    const std::uint8_t coverage[4] = {255, 255, 0, 0};
    const Plox::ImageSpan span{20, 5, 4};
    Plox::SurfaceBlitters::FillSpansWithCoverage(s.pixels, &span, 1, Color::White, coverage, 5, 20, 4, 1);
    EXPECT_EQ(s.At(5, 20), c.fullCoverage);
    EXPECT_EQ(s.At(6, 20), c.fullCoverage);
    // Coverage 0 still gives t = (1 x 255) >> 8 = 0: nothing changes.
    EXPECT_EQ(s.At(7, 20), 0u);

    Plox::SurfaceBlitters::FillRectNormal(s.pixels, TRect<float>(0, 16, 2, 1), Color(128, 128, 128, 128));
    EXPECT_EQ(s.At(0, 16), c.halfGreyFill);
}

TEST_P(SurfaceFormatTest, AdditiveFillSaturatesEveryFieldAndAlphaZeroKeepsThePixel)
{
    const FormatCase& c = GetParam();
    LockedSurface s(c.layout);
    const std::uint32_t pixels[3] = {0, c.whiteLine, c.maxFields};
    for (int i = 0; i < 3; ++i)
    {
        s.surface.SetPixel(i, 0, pixels[i]);
        s.surface.SetPixel(i, 1, pixels[i]);
    }
    Plox::SurfaceBlitters::FillRectAdditive(s.pixels, TRect<float>(0, 0, 3, 1), Color(255, 255, 255, 255));
    Plox::SurfaceBlitters::FillRectAdditive(s.pixels, TRect<float>(0, 1, 3, 1), Color(255, 255, 255, 0));
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(s.At(i, 0), c.maxFields) << i;
        EXPECT_EQ(s.At(i, 1), pixels[i]) << i;
    }
    // The additive line adds the same way; a line's translucent pixel blends.
    s.FillAll(0);
    Plox::SurfaceBlitters::LineAdditive(s.pixels, 0, 5, 6, 5, Color::White);
    Plox::SurfaceBlitters::LineAdditive(s.pixels, 0, 5, 6, 5, Color::White);
    EXPECT_EQ(s.At(3, 5), c.maxFields);
}

TEST_P(SurfaceFormatTest, FillsAndSpansStayInsideTheSurface)
{
    LockedSurface s(GetParam().layout, 8, 8);
    Plox::SurfaceBlitters::FillRectNormal(s.pixels, TRect<float>(-5, -5, 100, 7), Color(10, 200, 30, 100));
    Plox::SurfaceBlitters::FillRectAdditive(s.pixels, TRect<float>(6, 6, 1e9f, 1e9f), Color::White);
    EXPECT_NE(s.At(0, 0), 0u);
    EXPECT_NE(s.At(7, 1), 0u);
    EXPECT_EQ(s.At(0, 2), 0u);
    EXPECT_EQ(s.At(7, 7), GetParam().maxFields);
    std::vector<std::uint8_t> coverage(16, 255);
    const Plox::ImageSpan spans[] = {{-1, 0, 4}, {3, -2, 20}, {9, 0, 4}, {2, 6, 1}};
    // Only the part of each span inside the 4 x 4 coverage block at (0, 2) is drawn.
    Plox::SurfaceBlitters::FillSpansWithCoverage(s.pixels, spans, 4, Color::White, coverage.data(), 0, 2, 4,
                                                 4);
    EXPECT_EQ(s.At(0, 3), GetParam().fullCoverage);
    EXPECT_EQ(s.At(3, 3), GetParam().fullCoverage);
    EXPECT_EQ(s.At(4, 3), 0u);
    EXPECT_EQ(s.At(6, 2), 0u);
}

INSTANTIATE_TEST_SUITE_P(Formats, SurfaceFormatTest, ::testing::ValuesIn(kFormats),
                         [](const auto& param)
                         { return std::string(Platform::PixelLayoutName(param.param.layout)); });

TEST(SurfaceLineTest, PointsSwappedEndsAndBoundingBox)
{
    LockedSurface s(PixelLayout::Xrgb8888, 40, 40);
    Plox::SurfaceBlitters::LineNormal(s.pixels, 5, 5, 5, 5, Color::White);
    int drawn = 0;
    for (std::uint32_t v : s.All())
    {
        drawn += v != 0;
    }
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(s.At(5, 5), 0xFEFEFEu);

    const double lines[][4] = {
        {1, 2, 30, 9}, {3.5, 1.25, 8.75, 33.5}, {30, 2, 2, 20}, {0.5, 0.5, 20.5, 20.5}, {7, 39, 39, 7}};
    for (const auto& l : lines)
    {
        LockedSurface forward(PixelLayout::Xrgb8888, 40, 40);
        LockedSurface backward(PixelLayout::Xrgb8888, 40, 40);
        Plox::SurfaceBlitters::LineNormal(forward.pixels, l[0], l[1], l[2], l[3], Color::White);
        Plox::SurfaceBlitters::LineNormal(backward.pixels, l[2], l[3], l[0], l[1], Color::White);
        EXPECT_EQ(forward.All(), backward.All()) << l[0] << "," << l[1];
        // Every drawn pixel lies in the end points' bounding box, one per major unit.
        int count = 0;
        for (int y = 0; y < 40; ++y)
        {
            for (int x = 0; x < 40; ++x)
            {
                if (forward.At(x, y) != 0)
                {
                    ++count;
                    EXPECT_GE(x, int(std::min(l[0], l[2])));
                    EXPECT_LE(x, int(std::max(l[0], l[2])));
                    EXPECT_GE(y, int(std::min(l[1], l[3])));
                    EXPECT_LE(y, int(std::max(l[1], l[3])));
                }
            }
        }
        const bool yMajor = std::abs(l[3] - l[1]) >= std::abs(l[2] - l[0]);
        const int major = yMajor ? std::abs(int(l[3]) - int(l[1])) : std::abs(int(l[2]) - int(l[0]));
        EXPECT_EQ(count, major + 1);
    }
}

TEST(SurfaceLineTest, LinesLeavingTheSurfaceAreClipped)
{
    LockedSurface s(PixelLayout::Rgb565, 10, 10);
    Plox::SurfaceBlitters::LineNormal(s.pixels, -20, -3, 30, 12, Color(255, 0, 0, 128));
    Plox::SurfaceBlitters::SmoothLineNormal(s.pixels, -20, 15, 30, -4, Color::White);
    Plox::SurfaceBlitters::LineAdditive(s.pixels, 1e12, 0, -30, 5, Color::White);
    Plox::SurfaceBlitters::SmoothLineNormal(s.pixels, -30, 0, 1e12, 3, Color::White);
    SUCCEED();
}

TEST(SurfaceSmoothLineTest, SplitsEachStepBetweenTheLineAndItsNeighbour)
{
    // A 32-bit line from (0, 0) to (10, 5): slope 0.5, the accumulator passes
    // 65536 every second step. Weights 255 - f and f of white over black.
    LockedSurface s(PixelLayout::Xrgb8888, 16, 16);
    Plox::SurfaceBlitters::SmoothLineNormal(s.pixels, 0, 0, 10, 5, Color::White);
    auto red = [&](int x, int y) { return (s.At(x, y) >> 16) & 0xFF; };
    // Step 0: f = 0: the line pixel gets (254 x 255) >> 8, the neighbour nothing.
    EXPECT_EQ(red(0, 0), (0xFEu * 255) >> 8);
    EXPECT_EQ(red(0, 1), 0u);
    // Step 1: the accumulator is 0x8000, f = 128.
    EXPECT_EQ(red(1, 0), (0xFEu * 127) >> 8);
    EXPECT_EQ(red(1, 1), (0xFEu * 128) >> 8);
    // The end point is drawn.
    EXPECT_NE(red(10, 5), 0u);

    // Opaque colours on 16 bits use the spread form with 5-bit weights: f = 0
    // on the line gives colour weight 31 and destination weight 0.
    LockedSurface s565(PixelLayout::Rgb565, 16, 16);
    Plox::SurfaceBlitters::SmoothLineNormal(s565.pixels, 0, 0, 10, 5, Color::White);
    EXPECT_EQ(s565.At(0, 0), 0xEF9Du); // the packed 0xF7DE x 31 / 32 per field
    EXPECT_EQ(s565.At(0, 1), 0u);
    // The translucent 5:5:5 form and the mask form give non-zero blends too.
    LockedSurface s555(PixelLayout::Rgb555, 16, 16);
    Plox::SurfaceBlitters::SmoothLineNormal(s555.pixels, 0, 0, 10, 5, Color(255, 255, 255, 128));
    EXPECT_NE(s555.At(0, 0), 0u);
}

TEST(SurfaceSmoothLineTest, WritesThePixelsOfTheMemoryImageLine)
{
    // The anti-aliased line on a 32-bit surface and in an opaque memory image:
    // the start pixel alone, a line pixel and its neighbour per step, and the
    // end point itself alone with the last step's fraction. The colours differ
    // only by the surface packing 255 as 254.
    struct LineCase
    {
        double x1, y1, x2, y2;
    };
    const LineCase lines[] = {
        {0, 0, 10, 7},          // the truncated slope carries the walk short of the end row
        {2, 1, 12, 14},         // y-major
        {13, 2, 1, 9},          // x-major to the left
        {9, 3, 3, 13},          // y-major to the left
        {1, 1, 8, 8},           // equal extents
        {1.25, 1.25, 1.75, 1.5} // within one pixel: written twice
    };
    for (const LineCase& line : lines)
    {
        LockedSurface s(PixelLayout::Xrgb8888, 16, 16);
        Plox::SurfaceBlitters::SmoothLineNormal(s.pixels, line.x1, line.y1, line.x2, line.y2,
                                                Color(255, 255, 255, 255));
        Plox::MemoryImage memory;
        const std::vector<std::uint32_t> black(16 * 16, 0xFF000000u);
        memory.SetBits(black.data(), 16, 16, true);
        memory.DrawSmoothLine(line.x1, line.y1, line.x2, line.y2, Color(255, 255, 255, 255), 0);
        for (int y = 0; y < 16; ++y)
        {
            for (int x = 0; x < 16; ++x)
            {
                const int shown = int(s.At(x, y) & 0xFF);
                const int expected = int(memory.GetBits()[y * 16 + x] & 0xFF);
                EXPECT_NEAR(shown, expected, 1)
                    << "line to (" << line.x2 << ", " << line.y2 << ") at (" << x << ", " << y << ")";
            }
        }
    }

    // (0, 0) to (10, 7): after nine steps of trunc(0.7 x 65536) the walk is at
    // row 6 with fraction 76; the end point (10, 7) gets weight 255 - 76 and
    // the walk's next position (10, 6) nothing.
    LockedSurface s(PixelLayout::Xrgb8888, 16, 16);
    Plox::SurfaceBlitters::SmoothLineNormal(s.pixels, 0, 0, 10, 7, Color::White);
    EXPECT_EQ(s.At(10, 7) & 0xFF, (254u * 179) >> 8);
    EXPECT_EQ(s.At(10, 6) & 0xFF, 0u);
    // Within one pixel: the start weight 255 - 16 twice, no neighbour.
    LockedSurface one(PixelLayout::Xrgb8888, 4, 4);
    Plox::SurfaceBlitters::SmoothLineNormal(one.pixels, 1.25, 1.25, 1.75, 1.5, Color::White);
    const std::uint32_t once = (254u * 239) >> 8;
    EXPECT_EQ(one.At(1, 1) & 0xFF, (254u * 239 + once * 17) >> 8);
    EXPECT_EQ(one.At(2, 1) & 0xFF, 0u);
}
