#include "tests/framework/raster/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

// The walk, seen through entry 16 (opaque nearest texel) on a marked canvas.
namespace
{

using namespace Plox;
using Canvas = PloxTest::RasterCanvas<std::uint32_t>;
using Pixels = std::set<std::pair<int, int>>;

const std::uint32_t kTexel = 0xFF102030u;

Pixels Draw(const FixedVertex (&triangle)[3], int width = 16, int height = 16)
{
    Canvas canvas(width, height, 0);
    const RasterTexture texture{&kTexel, 1, 1};
    GetTriRasterizer(16)(triangle, canvas.Target(), texture, PloxTest::kWhiteTint);
    Pixels drawn;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            if (canvas.At(x, y) != 0)
            {
                drawn.insert({x, y});
            }
        }
    }
    return drawn;
}

FixedVertex At(double x, double y)
{
    return PloxTest::Vertex(x, y, 0xFFFFFFFFu, 0.5, 0.5);
}

std::set<int> Rows(const Pixels& pixels)
{
    std::set<int> rows;
    for (const auto& p : pixels)
    {
        rows.insert(p.second);
    }
    return rows;
}

TEST(RasterWalk, FillRuleIncludesTopAndLeftOnly)
{
    // Rows 2, 3 and 4; not row 5.
    const FixedVertex triangle[3] = {At(1, 2), At(9, 2), At(1, 5)};
    EXPECT_EQ(Rows(Draw(triangle)), (std::set<int>{2, 3, 4}));
    // A right triangle with its left edge on column 1 and its right edge
    // passing exactly through sample points: the left one drawn, the right not.
    const Pixels drawn = Draw(triangle);
    EXPECT_TRUE(drawn.count({1, 2}));
    EXPECT_FALSE(drawn.count({9, 2}));
    EXPECT_TRUE(drawn.count({8, 2}));
}

TEST(RasterWalk, TrianglesThatCoverNoSampleDrawNothing)
{
    const FixedVertex flat[3] = {At(1, 2.2), At(12, 2.5), At(5, 2.9)};
    EXPECT_TRUE(Draw(flat).empty());
    // Middle vertex exactly on the long edge.
    const FixedVertex degenerate[3] = {At(0, 0), At(4, 4), At(8, 8)};
    EXPECT_TRUE(Draw(degenerate).empty());
}

TEST(RasterWalk, VertexOrderDoesNotChangeThePixels)
{
    const FixedVertex a = At(1.3, 0.7), b = At(13.2, 5.1), c = At(4.4, 14.6);
    const FixedVertex orders[6][3] = {{a, b, c}, {a, c, b}, {b, a, c}, {b, c, a}, {c, a, b}, {c, b, a}};
    const Pixels reference = Draw(orders[0]);
    EXPECT_GT(reference.size(), 40u);
    for (const auto& order : orders)
    {
        EXPECT_EQ(Draw(order), reference);
    }
}

TEST(RasterWalk, FlatTopAndFlatBottomHalves)
{
    const FixedVertex flatTop[3] = {At(2, 2), At(10, 2), At(6, 6)};
    const FixedVertex flatBottom[3] = {At(6, 2), At(2, 6), At(10, 6)};
    EXPECT_EQ(Rows(Draw(flatTop)), (std::set<int>{2, 3, 4, 5}));
    // The apex row has a span of width 0.
    EXPECT_EQ(Rows(Draw(flatBottom)), (std::set<int>{3, 4, 5}));
}

TEST(RasterWalk, TwoTrianglesSharingAnEdgeNeitherOverlapNorGap)
{
    const FixedVertex first[3] = {At(0.3, 0.2), At(15.7, 3.1), At(2.2, 15.4)};
    const FixedVertex second[3] = {At(15.7, 3.1), At(13.9, 15.8), At(2.2, 15.4)};
    const Pixels a = Draw(first);
    const Pixels b = Draw(second);
    for (const auto& p : a)
    {
        EXPECT_FALSE(b.count(p)) << p.first << "," << p.second;
    }
    // Pixels near the shared diagonal belong to one of the two.
    for (int y = 4; y < 14; ++y)
    {
        const double t = (y - 3.1) / (15.4 - 3.1);
        const int x = static_cast<int>(15.7 + t * (2.2 - 15.7));
        EXPECT_TRUE(a.count({x, y}) || b.count({x, y})) << x << "," << y;
    }
}

TEST(RasterWalk, TextureCoordinatesAreNotClamped)
{
    // u = width + 3 texels on row 0 fetches the fourth texel of row 1.
    std::vector<std::uint32_t> texels(16);
    for (std::uint32_t i = 0; i < 16; ++i)
    {
        texels[i] = 0xFF000000u | i;
    }
    const RasterTexture texture{texels.data(), 4, 16};
    EXPECT_EQ(PloxTest::DrawPixel<std::uint32_t>(16, 0, texture, PloxTest::kWhiteTint, 0, 7.5, 0.5),
              0xFF000007u);
    // u of -1 texel is column 65535: outside this texture, opaque black.
    EXPECT_EQ(PloxTest::DrawPixel<std::uint32_t>(16, 0, texture, PloxTest::kWhiteTint, 0, -1.0, 0.5),
              0xFF000000u);
}

TEST(RasterWalk, SpansNeverLeaveTheTargetBox)
{
    // A sliver less than a row high with an enormous slope, and one whose
    // coordinates overflow every 32-bit difference: nothing outside the box is
    // written. A triangle far larger than the box fills it exactly.
    Canvas canvas(32, 32, 0);
    RasterTarget target = canvas.Target();
    target.minX = 8;
    target.minY = 8;
    target.maxX = 15;
    target.maxY = 15;
    const RasterTexture texture{&kTexel, 1, 1};
    const FixedVertex sliver[3] = {{0, 0x9FFFF, 0, 0, 0, 0, 0, 0},
                                   {0x7FFF0000, 0xA0000, 0, 0, 0, 0, 0, 0},
                                   {0x100000, 0xA0001, 0, 0, 0, 0, 0, 0}};
    const FixedVertex wrapping[3] = {{INT32_MIN, INT32_MIN, 0, 0, 0, 0, 0, 0},
                                     {INT32_MAX, 0x90000, 0, 0, 0, 0, 0, 0},
                                     {0x80000, INT32_MAX, 0, 0, 0, 0, 0, 0}};
    GetTriRasterizer(16)(sliver, target, texture, PloxTest::kWhiteTint);
    GetTriRasterizer(16)(wrapping, target, texture, PloxTest::kWhiteTint);
    for (int y = 0; y < 32; ++y)
    {
        for (int x = 0; x < 32; ++x)
        {
            const bool inside = x >= 8 && x <= 15 && y >= 8 && y <= 15;
            EXPECT_TRUE(canvas.At(x, y) == 0 || inside) << x << "," << y;
        }
    }
    const FixedVertex huge[3] = {At(-16000, -16000), At(16000, -10000), At(0, 16000)};
    GetTriRasterizer(16)(huge, target, texture, PloxTest::kWhiteTint);
    for (int y = 0; y < 32; ++y)
    {
        for (int x = 0; x < 32; ++x)
        {
            const bool inside = x >= 8 && x <= 15 && y >= 8 && y <= 15;
            EXPECT_EQ(canvas.At(x, y) != 0, inside) << x << "," << y;
        }
    }
}

} // namespace

namespace
{

// A picture's quad turned by a hair: two triangles whose top and bottom edges are all but level
// (their ends up to 0.003 pixels apart over 59 pixels), the bottom edge within a thousandth of a
// pixel of a row's sample line (a picture 158 pixels wide turned by a few millionths of a turn has
// it so). No row of either reaches past the quad's columns.
TEST(RasterWalk, ANearlyLevelEdgeEndsItsRowsWhereTheTriangleEnds)
{
    for (int k = -30; k <= 30; k += 3)
        for (int j = -19; j <= 19; j += 2)
        {
            const double tilt = 0.0001 * k;
            const double bottom = 20.0 + 0.00005 * j;
            const double left = 2.4993;
            const double right = 61.5008;
            const FixedVertex topLeft = At(left, 4.0 + tilt / 2);
            const FixedVertex topRight = At(right, 4.0 - tilt / 2);
            const FixedVertex bottomLeft = At(left, bottom + tilt / 2);
            const FixedVertex bottomRight = At(right, bottom - tilt / 2);
            const FixedVertex first[3] = {topLeft, topRight, bottomLeft};
            const FixedVertex second[3] = {topRight, bottomLeft, bottomRight};
            for (const auto* triangle : {&first, &second})
                for (const auto& [x, y] : Draw(*triangle, 80, 32))
                    ASSERT_TRUE(x >= 2 && x <= 62) << "column " << x << " of row " << y << ", tilt " << tilt
                                                   << ", bottom at " << bottom;
        }
}

} // namespace
