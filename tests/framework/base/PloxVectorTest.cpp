/*
 * Checks vector arithmetic in two and three dimensions, then length and normalisation, against
 * small values worked out by hand.
 */
#include "framework/base/PloxVector.h"

#include <gtest/gtest.h>

namespace
{

using Plox::PloxVector2;
using Plox::PloxVector3;

TEST(PloxVectorTest, Arithmetic)
{
    PloxVector2 v(3, 4);
    EXPECT_EQ(PloxVector2(4, 6), v + PloxVector2(1, 2));
    EXPECT_EQ(PloxVector2(2, 2), v - PloxVector2(1, 2));
    EXPECT_EQ(PloxVector2(6, 8), v * 2.0f);
    EXPECT_EQ(PloxVector2(6, 8), 2.0f * v);
    EXPECT_EQ(PloxVector2(-3, -4), -v);
    v += PloxVector2(1, 1);
    EXPECT_EQ(PloxVector2(4, 5), v);
    EXPECT_EQ(PloxVector3(5, 7, 9), PloxVector3(1, 2, 3) + PloxVector3(4, 5, 6));
    EXPECT_EQ(PloxVector3(0, 0, 0), PloxVector3());
}

TEST(PloxVectorTest, LengthAndNormalize)
{
    // Equality on floats works here because 9 + 16 is 25, whose root is exactly 5; dividing by
    // that length gives the 0.6 and -0.8 below.
    EXPECT_EQ(5.0f, PloxVector2(3, 4).Length());
    EXPECT_EQ(PloxVector2(0.6f, -0.8f), PloxVector2(3, -4).Normalize());
    EXPECT_EQ(PloxVector2(0, 1), PloxVector2(0, 7).Normalize());
    // A zero vector stays as it is.
    EXPECT_EQ(PloxVector2(0, 0), PloxVector2(0, 0).Normalize());
}

} // namespace
