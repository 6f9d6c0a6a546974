/*
 * Checks rectangle intersection, union, equality and edge conversion, plus point arithmetic,
 * against results worked out by hand. Intersection and union walk tables of named cases and repeat
 * them with the operands swapped, so a result that depends on order shows up. Separate tests cover
 * float rounding and coordinates near the int limit.
 */
#include "framework/graphics/TRect.h"
#include "framework/graphics/TPoint.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{

using Plox::TRect;

template <typename T> class TRectIntersectionTest : public testing::Test
{
};

using RectTypes = testing::Types<int, float, double>;
TYPED_TEST_SUITE(TRectIntersectionTest, RectTypes);

TYPED_TEST(TRectIntersectionTest, Cases)
{
    using R = TRect<TypeParam>;
    struct Case
    {
        const char* name;
        R a, b, expected;
    };
    const R base(0, 0, 10, 10);
    // Touching rectangles keep a zero-size result on the shared edge, while a gap on either axis
    // gives all zeros. For the overlapping corner, x runs from max(0, -5) = 0 to min(10, 5) = 5
    // and y from 6 to min(10, 16) = 10, hence (0, 6, 5, 4).
    const Case cases[] = {
        {"inside", base, R(2, 3, 4, 5), R(2, 3, 4, 5)},
        {"touching on the right keeps zero width", base, R(10, 0, 5, 5), R(10, 0, 0, 5)},
        {"touching below keeps zero height", base, R(0, 10, 5, 5), R(0, 10, 5, 0)},
        {"apart on the right", base, R(11, 0, 5, 5), R(0, 0, 0, 0)},
        {"apart below", base, R(0, 11, 5, 5), R(0, 0, 0, 0)},
        {"apart on the left", base, R(-6, 2, 5, 5), R(0, 0, 0, 0)},
        {"overlapping corner", base, R(-5, 6, 10, 10), R(0, 6, 5, 4)},
        {"covering", base, R(-1, -1, 20, 20), R(0, 0, 10, 10)},
        {"zero-size inside", base, R(4, 4, 0, 0), R(4, 4, 0, 0)},
        {"zero-size with one axis apart", base, R(4, 12, 0, 0), R(0, 0, 0, 0)},
        {"negative size", base, R(5, 5, -2, 3), R(0, 0, 0, 0)},
        {"negative origins", R(-10, -10, 5, 5), R(-8, -12, 10, 4), R(-8, -10, 3, 2)},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, c.a.Intersection(c.b)) << c.name;
        EXPECT_EQ(c.expected, c.b.Intersection(c.a)) << c.name << " (swapped)";
    }
}

TEST(TRectTest, FloatIntersectionIsComputedInSinglePrecision)
{
    // 0.1f + 0.2f rounds differently in float and in double.
    const TRect<float> a(0.1f, 0, 0.2f, 1);
    const TRect<float> b(0, 0, 10, 10);
    const TRect<float> r = a.Intersection(b);
    EXPECT_EQ(0.1f, r.mX);
    // The width is the rounded right edge minus the left edge, not the 0.2f passed in.
    EXPECT_EQ((0.1f + 0.2f) - 0.1f, r.mWidth);
}

TEST(TRectTest, IntIntersectionOfHugeRectanglesDoesNotOverflow)
{
    // The right edge would be INT_MAX + 90, which an int cannot hold. The other rectangle ends at
    // INT_MAX - 5, so the overlap is 5 wide.
    const TRect<int> a(INT_MAX - 10, 0, 100, 10);
    const TRect<int> b(INT_MAX - 20, 0, 15, 10);
    EXPECT_EQ(TRect<int>(INT_MAX - 10, 0, 5, 10), a.Intersection(b));
}

TEST(TRectTest, UnionHoldsBothAndAnEmptyRectangleAddsNothing)
{
    using R = TRect<int>;
    struct Case
    {
        const char* name;
        R a, b, expected;
    };
    const R base(0, 0, 10, 10);
    // A zero or negative size on one axis makes a rectangle empty, and its position must not
    // stretch the result.
    const Case cases[] = {
        {"inside", base, R(2, 3, 4, 5), base},
        {"apart", base, R(20, 30, 5, 5), R(0, 0, 25, 35)},
        {"overlapping corner", base, R(-5, 6, 10, 10), R(-5, 0, 15, 16)},
        {"zero width far away adds nothing", base, R(100, 100, 0, 5), base},
        {"negative height adds nothing", base, R(-50, -50, 5, -1), base},
        {"both empty keeps the first", R(3, 4, 0, 0), R(9, 9, -1, 2), R(3, 4, 0, 0)},
        {"negative origins", R(-10, -10, 5, 5), R(-8, -12, 10, 4), R(-10, -12, 12, 7)},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, c.a.Union(c.b)) << c.name;
        const auto empty = [](const R& r) { return r.mWidth <= 0 || r.mHeight <= 0; };
        // With two empty operands the first is returned, so swapping them would give a different
        // answer.
        if (!empty(c.a) || !empty(c.b))
        {
            EXPECT_EQ(c.expected, c.b.Union(c.a)) << c.name << " (swapped)";
        }
    }
    // Also requires construction, union and comparison to work at compile time.
    static_assert(R(0, 0, 2, 2).Union(R(4, 4, 1, 1)) == R(0, 0, 5, 5));
}

TEST(TRectTest, EqualityAndEdgeForm)
{
    EXPECT_TRUE(TRect<float>(1, 2, 3, 4) == TRect<float>(1, 2, 3, 4));
    EXPECT_FALSE(TRect<float>(1, 2, 3, 4) == TRect<float>(1, 2, 3, 5));
    EXPECT_EQ(TRect<float>(0, 0, 0, 0), TRect<float>());

    // Edges are left, top, right, bottom: 10 + 30 = 40 and 20 + 40 = 60.
    EXPECT_EQ((Plox::EdgeRect{10, 20, 40, 60}), TRect<int>(10, 20, 30, 40).ToRECT());
    EXPECT_EQ((Plox::EdgeRect{-5, -5, -5, 0}), TRect<int>(-5, -5, 0, 5).ToRECT());
}

TEST(TPointTest, ValueOperations)
{
    using P = Plox::TPoint<int>;
    EXPECT_EQ(P(0, 0), P());
    EXPECT_EQ(P(4, 6), P(1, 2) + P(3, 4));
    EXPECT_EQ(P(-2, -2), P(1, 2) - P(3, 4));
    EXPECT_NE(P(1, 2), P(2, 1));
}

} // namespace
