#include "framework/raster/PolygonClipper.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using namespace Plox;

constexpr float kFar = 1e6f;

struct Clip
{
    ClipVertexPool pool;
    const RasterVertex* out[kClipListCapacity];
    int count = 0;

    Clip(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, float left, float right = kFar,
         float top = -kFar, float bottom = kFar)
    {
        const RasterVertex* triangle[3] = {&a, &b, &c};
        count = ClipPolygonToRect(triangle, out, left, right, top, bottom, pool);
    }
};

TEST(RasterClipper, TriangleInsideComesBackAsItsOwnPointers)
{
    const RasterVertex a{1, 1, 0, 0, 0}, b{5, 1, 0, 0, 0}, c{1, 5, 0, 0, 0};
    Clip clip(a, b, c, 0, 10, 0, 10);
    ASSERT_EQ(clip.count, 3);
    EXPECT_EQ(clip.out[0], &a);
    EXPECT_EQ(clip.out[1], &b);
    EXPECT_EQ(clip.out[2], &c);
    EXPECT_EQ(clip.out[3], nullptr);
    EXPECT_EQ(clip.pool.used, 0);
}

TEST(RasterClipper, CutsAtTheLeftSide)
{
    const RasterVertex a{-10, 0, 0, 0, 0xFF000000u}, b{10, 0, 1, 0, 0xFFFFFFFFu}, c{10, 10, 0, 0, 0};
    Clip clip(a, b, c, 0);
    ASSERT_EQ(clip.count, 4);
    EXPECT_EQ(clip.out[0]->x, 0.0f);
    EXPECT_EQ(clip.out[0]->y, 0.0f);
    EXPECT_EQ(clip.out[0]->u, 0.5f);
    EXPECT_EQ(clip.out[0]->colour, 0xFF7F7F7Fu);
    EXPECT_EQ(clip.out[1], &b);
    EXPECT_EQ(clip.out[2], &c);
    EXPECT_EQ(clip.out[3]->x, 0.0f);
    EXPECT_EQ(clip.out[3]->y, 5.0f);
}

TEST(RasterClipper, SharedEdgeIsCutAtTheSamePointBothWays)
{
    const RasterVertex a{-3.3f, 0.7f, 0.1f, 0.9f, 0}, b{7.9f, 9.1f, 0.8f, 0.3f, 0}, c{5, -4, 0, 0, 0};
    const RasterVertex d{-5, 9, 0, 0, 0};
    Clip first(a, b, c, 0);
    Clip second(b, a, d, 0);
    const RasterVertex* cutFirst = nullptr;
    const RasterVertex* cutSecond = nullptr;
    for (int i = 0; i < first.count; ++i)
    {
        if (first.out[i]->x == 0.0f || (first.out[i] != &b && first.out[i] != &c && first.out[i]->y > 0.5f))
        {
            cutFirst = cutFirst ? cutFirst : first.out[i];
        }
    }
    for (int i = 0; i < second.count; ++i)
    {
        if (second.out[i] != &b && second.out[i]->y < 5.0f)
        {
            cutSecond = second.out[i];
        }
    }
    ASSERT_NE(cutFirst, nullptr);
    ASSERT_NE(cutSecond, nullptr);
    EXPECT_EQ(std::memcmp(cutFirst, cutSecond, sizeof(RasterVertex)), 0);
}

TEST(RasterClipper, EmptyResults)
{
    const RasterVertex a{-10, 0, 0, 0, 0}, b{-5, 0, 0, 0, 0}, c{-5, 5, 0, 0, 0};
    EXPECT_EQ(Clip(a, b, c, 0).count, 0);
    // A box whose right side lies left of its left side removes everything.
    const RasterVertex d{1, 1, 0, 0, 0}, e{3, 1, 0, 0, 0}, f{1, 3, 0, 0, 0};
    EXPECT_EQ(Clip(d, e, f, 2, 1).count, 0);
    // One vertex on the side and two beyond: three vertices at one point.
    const RasterVertex g{0, 0, 0, 0, 0}, h{-4, 1, 0, 0, 0}, i{-4, -1, 0, 0, 0};
    Clip onSide(g, h, i, 0);
    ASSERT_EQ(onSide.count, 3);
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(onSide.out[k]->x, 0.0f);
        EXPECT_EQ(onSide.out[k]->y, 0.0f);
    }
}

} // namespace
