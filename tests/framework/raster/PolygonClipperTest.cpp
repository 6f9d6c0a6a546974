/*
 * Checks how a triangle is cut to a rectangle: which vertices come back, in which order, and what
 * the new ones hold. Each test builds a Clip, whose constructor runs the clipper at once, and then
 * reads the pointer list and count. A kept vertex is recognised by its address, being the caller's
 * own object, while a vertex made by a cut is a different object.
 */
#include "framework/raster/PolygonClipper.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using namespace Plox;

// Stands in for no limit on a side, so a test that passes just the left side is cut by that side
// alone.
constexpr float kFar = 1e6f;

struct Clip
{
    // The list in out may point at the caller's vertices and at new ones kept here, so the pool
    // and the three inputs must outlive every read through out.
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
    // The edge from a to b crosses x = 0 halfway, so u is 0.5 and each colour channel is 127.5 cut
    // down to 0x7F; alpha is 0xFF at both ends and stays so.
    EXPECT_EQ(clip.out[0]->u, 0.5f);
    EXPECT_EQ(clip.out[0]->colour, 0xFF7F7F7Fu);
    EXPECT_EQ(clip.out[1], &b);
    EXPECT_EQ(clip.out[2], &c);
    // The edge from c back to a closes the polygon, and its midpoint is (0, 5).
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
        // The first match is kept, which relies on the cut of a-b, near y = 3.2, being listed
        // before the cut of c-a, near y = -1.2.
        if (first.out[i]->x == 0.0f || (first.out[i] != &b && first.out[i] != &c && first.out[i]->y > 0.5f))
        {
            cutFirst = cutFirst ? cutFirst : first.out[i];
        }
    }
    for (int i = 0; i < second.count; ++i)
    {
        // The edge d-b is cut near y = 9.04, so the limit of 5 leaves the cut of the shared edge.
        if (second.out[i] != &b && second.out[i]->y < 5.0f)
        {
            cutSecond = second.out[i];
        }
    }
    ASSERT_NE(cutFirst, nullptr);
    ASSERT_NE(cutSecond, nullptr);
    // Compared bit for bit, because neighbouring triangles whose cut points differ even in the
    // last place could leave a gap or overlap along their common edge.
    EXPECT_EQ(std::memcmp(cutFirst, cutSecond, sizeof(RasterVertex)), 0);
}

TEST(RasterClipper, CutVerticesCarryBothTextureCoordinates)
{
    // u and v are each a different plane over the triangle, so every vertex the clip
    // makes must lie on both planes, whichever of the four sides cut it.
    const auto u = [](float x, float y) { return 0.01f * x + 0.02f * y + 0.1f; };
    const auto v = [](float x, float y) { return -0.03f * x + 0.005f * y + 0.7f; };
    const auto vertex = [&](float x, float y) { return RasterVertex{x, y, u(x, y), v(x, y), 0}; };
    struct Case
    {
        RasterVertex a, b, c;
    };
    const Case cases[] = {
        {vertex(-8, 2), vertex(12, 3), vertex(4, 9)},    // out on the left and right
        {vertex(3, -6), vertex(9, 14), vertex(1, 5)},    // out at the top and bottom
        {vertex(-5, -5), vertex(15, -2), vertex(2, 16)}, // out on every side
    };
    for (const Case& c : cases)
    {
        Clip clip(c.a, c.b, c.c, 0, 10, 0, 10);
        ASSERT_GE(clip.count, 3);
        int made = 0;
        for (int i = 0; i < clip.count; ++i)
        {
            const RasterVertex& p = *clip.out[i];
            // Original vertices are skipped by address; they lie on the planes by construction and
            // would prove nothing.
            if (&p == &c.a || &p == &c.b || &p == &c.c)
                continue;
            ++made;
            EXPECT_NEAR(p.u, u(p.x, p.y), 1e-5f) << "at " << p.x << ", " << p.y;
            EXPECT_NEAR(p.v, v(p.x, p.y), 1e-5f) << "at " << p.x << ", " << p.y;
        }
        EXPECT_GE(made, 2);
    }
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
