/*
 * Checks PloxMatrix3 with small matrices whose results can be worked out by hand. Elements are
 * m[row][column] and points are columns, so the translation sits in m[0][2] and m[1][2], and the
 * right operand of a product acts first. Translate, Scale and Rotate multiply from the left and so
 * act after what the matrix already holds. The last test repeats a few of these checks on
 * PloxTransform2D.
 */
#include "framework/base/PloxMatrix3.h"
#include "framework/base/PloxTransform2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using Plox::PloxMatrix3;
using Plox::PloxVector2;
using Plox::PloxVector3;

constexpr float kPi = 3.14159265358979f;

// Takes at most three rows of at most three values, since they are written straight into m.
// Elements left out stay zero.
PloxMatrix3 FromRows(std::initializer_list<std::initializer_list<float>> rows)
{
    PloxMatrix3 out(false);
    int i = 0;
    for (const auto& row : rows)
    {
        int j = 0;
        for (float e : row)
        {
            out.m[i][j++] = e;
        }
        ++i;
    }
    return out;
}

// EXPECT_FLOAT_EQ allows a few rounding steps relative to the value, which is next to nothing
// around zero. Results that reach zero through sine or cosine are therefore compared with
// EXPECT_NEAR in the tests below.
void ExpectMatrixEq(const PloxMatrix3& expected, const PloxMatrix3& actual)
{
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            EXPECT_FLOAT_EQ(expected.m[i][j], actual.m[i][j]) << "element " << i << j;
        }
    }
}

// NaN survives addition and equals nothing, so a product that added to the old output or skipped
// an element would fail the comparison.
void FillWithGarbage(PloxMatrix3& m)
{
    for (auto& row : m.m)
    {
        for (float& e : row)
        {
            e = std::numeric_limits<float>::quiet_NaN();
        }
    }
}

// The two products of these matrices differ, which exposes swapped operands.
const PloxMatrix3 kA = FromRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
const PloxMatrix3 kB = FromRows({{9, 8, 7}, {6, 5, 4}, {3, 2, 1}});

TEST(PloxMatrix3Test, ConstructionIdentityAndClear)
{
    const PloxMatrix3 identity = FromRows({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    EXPECT_TRUE(PloxMatrix3().Equals(identity));
    EXPECT_TRUE(PloxMatrix3(true).Equals(identity));
    EXPECT_TRUE(PloxMatrix3(false).Equals(FromRows({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}})));

    PloxMatrix3 m = kA;
    m.Clear();
    EXPECT_TRUE(m.Equals(PloxMatrix3(false)));
    m.LoadIdentity();
    EXPECT_TRUE(m.Equals(identity));

    m.Assign(kA);
    EXPECT_TRUE(m == kA);
    m.m[2][2] = 10.0f; // the last element counts too
    EXPECT_FALSE(m.Equals(kA));
}

TEST(PloxMatrix3Test, MultiplyIsThisTimesOtherAndIgnoresOutput)
{
    PloxMatrix3 out;
    FillWithGarbage(out);
    kA.Multiply(kB, out);
    // The first element is 1 x 9 + 2 x 6 + 3 x 3 = 30; in the opposite order it is 9 x 1 + 8 x 4 +
    // 7 x 7 = 90.
    ExpectMatrixEq(FromRows({{30, 24, 18}, {84, 69, 54}, {138, 114, 90}}), out);

    kB.Multiply(kA, out);
    ExpectMatrixEq(FromRows({{90, 114, 138}, {54, 69, 84}, {18, 24, 30}}), out);
    EXPECT_TRUE((kB * kA).Equals(out));

    // Identity on either side leaves the matrix unchanged.
    PloxMatrix3().Multiply(kA, out);
    EXPECT_TRUE(out.Equals(kA));
    kA.Multiply(PloxMatrix3(), out);
    EXPECT_TRUE(out.Equals(kA));
}

TEST(PloxMatrix3Test, ProductsAreSafeWhenAnOperandIsTheOutput)
{
    PloxMatrix3 m = kA;
    // Here m is both operands and the output. Written in place, the first element would turn from
    // 1 into 30 and then be read again for the rest of the row.
    m.MultiplyBy(m);
    ExpectMatrixEq(kA * kA, m);

    m = kA;
    m.Multiply(kB, m);
    ExpectMatrixEq(kA * kB, m);

    m = kA;
    kB.Multiply(m, m);
    ExpectMatrixEq(kB * kA, m);
}

TEST(PloxMatrix3Test, MultiplyOrderAppliesTheRightOperandFirst)
{
    PloxMatrix3 translate;
    translate.Translate(10, 0);
    PloxMatrix3 scale;
    scale.Scale(2, 2);

    // translate x scale: scale first, then translate.
    EXPECT_EQ(PloxVector2(12, 0), (translate * scale).TransformPoint(1, 0));
    // scale x translate: translate first, then scale.
    EXPECT_EQ(PloxVector2(22, 0), (scale * translate).TransformPoint(1, 0));
}

TEST(PloxMatrix3Test, TranslateAndScaleMultiplyFromTheLeft)
{
    PloxMatrix3 scaledThenMoved;
    scaledThenMoved.Scale(2, 3);
    scaledThenMoved.Translate(10, 20);
    ExpectMatrixEq(FromRows({{2, 0, 10}, {0, 3, 20}, {0, 0, 1}}), scaledThenMoved);
    EXPECT_EQ(PloxVector2(12, 23), scaledThenMoved.TransformPoint(1, 1));

    PloxMatrix3 movedThenScaled;
    movedThenScaled.Translate(10, 20);
    movedThenScaled.Scale(2, 3);
    // The later scale also multiplies the translation: 10 x 2 = 20 and 20 x 3 = 60. In the first
    // matrix the translation came last and stayed 10 and 20.
    ExpectMatrixEq(FromRows({{2, 0, 20}, {0, 3, 60}, {0, 0, 1}}), movedThenScaled);

    PloxMatrix3 twice;
    twice.Translate(1.5f, -2);
    twice.Translate(3, 7.25f);
    PloxMatrix3 once;
    once.Translate(4.5f, 5.25f);
    EXPECT_TRUE(twice.Equals(once));

    // A translation added to a rotated matrix moves in unrotated units.
    PloxMatrix3 rotated;
    PloxMatrix3::MakeRotation(rotated, 1.0f);
    const PloxMatrix3 before = rotated;
    rotated.Translate(10, 5);
    EXPECT_FLOAT_EQ(before.m[0][2] + 10, rotated.m[0][2]);
    EXPECT_FLOAT_EQ(before.m[1][2] + 5, rotated.m[1][2]);
    EXPECT_FLOAT_EQ(before.m[0][0], rotated.m[0][0]);
}

TEST(PloxMatrix3Test, SetTranslationTouchesOnlyTheTranslation)
{
    PloxMatrix3 m = kA;
    // Unlike Translate, this overwrites the two elements: 3 becomes -4 and 6 becomes 8, and the
    // bottom row has no influence.
    m.SetTranslation(-4, 8);
    ExpectMatrixEq(FromRows({{1, 2, -4}, {4, 5, 8}, {7, 8, 9}}), m);
    m.SetTranslationV(PloxVector2(0.5f, 0.25f));
    EXPECT_EQ(PloxVector2(0.5f, 0.25f), m.GetTranslation());
    EXPECT_FLOAT_EQ(5, m.m[1][1]);
}

TEST(PloxMatrix3Test, TransformPointAndVector)
{
    const PloxMatrix3 m = FromRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    PloxVector2 p;
    // 1 x 1 + 2 x 2 + 3 = 8 and 4 x 1 + 5 x 2 + 6 = 20.
    m.TransformPoint(PloxVector2(1, 2), p);
    // The last row does not take part: no division.
    EXPECT_EQ(PloxVector2(8, 20), p);

    PloxVector3 v;
    m.TransformVector(PloxVector3(1, 2, 3), v);
    EXPECT_EQ(PloxVector3(14, 32, 50), v);
    // The vector (0, 0, 1) picks out the third column.
    EXPECT_EQ(PloxVector3(3, 6, 9), m.TransformVector(PloxVector3(0, 0, 1)));
}

TEST(PloxMatrix3Test, RotateTurnsTheXAxisTowardsNegativeY)
{
    PloxMatrix3 quarter;
    PloxMatrix3::MakeRotation(quarter, kPi / 2);
    // The 2 x 2 part is {cos, sin}, {-sin, cos}. The tolerance is needed because the cosine of a
    // rounded pi / 2 is not exactly zero.
    const PloxVector2 x = quarter.TransformPoint(1, 0);
    EXPECT_NEAR(0, x.x, 1e-6);
    EXPECT_NEAR(-1, x.y, 1e-6);
    const PloxVector2 y = quarter.TransformPoint(0, 1);
    EXPECT_NEAR(1, y.x, 1e-6);
    EXPECT_NEAR(0, y.y, 1e-6);

    // The 2 x 2 part is rebuilt from the renormalised first column.
    EXPECT_FLOAT_EQ(-quarter.m[1][0], quarter.m[0][1]);
    EXPECT_FLOAT_EQ(quarter.m[0][0], quarter.m[1][1]);
}

TEST(PloxMatrix3Test, ReadingTheAngleBackGivesItsNegative)
{
    // The turned X axis is (cos a, -sin a), so the angle read from it is -a. The values stay
    // within -pi to pi, where no wrap-around changes them.
    for (float a : {0.0f, 0.5f, -1.0f, 2.0f, 3.0f, -3.0f})
    {
        PloxMatrix3 m;
        PloxMatrix3::MakeRotation(m, a);
        EXPECT_NEAR(-a, m.GetRotationAngle(), 1e-6) << "angle " << a;
    }
    PloxMatrix3 m;
    PloxMatrix3::MakeRotationDegrees(m, 30);
    EXPECT_NEAR(-30 * kPi / 180, m.GetRotationAngle(), 1e-6);
}

TEST(PloxMatrix3Test, RotateDegreesConvertsInDoublePrecision)
{
    PloxMatrix3 byDegrees = kA;
    byDegrees.RotateDegrees(37.0f);
    PloxMatrix3 byRadians = kA;
    // The conversion is done in double and narrowed once, with this shorter pi; kPi would not give
    // the same double.
    byRadians.Rotate(static_cast<float>(37.0 * 3.1415927 / 180.0));
    EXPECT_TRUE(byDegrees.Equals(byRadians));
}

TEST(PloxMatrix3Test, RotateDropsScaleAndTurnsTheTranslation)
{
    PloxMatrix3 m;
    m.Scale(2, 3);
    m.Translate(10, 0);
    m.Rotate(kPi / 2);
    EXPECT_NEAR(1, m.GetScale().x, 1e-6);
    EXPECT_NEAR(1, m.GetScale().y, 1e-6);
    // R x M turns the translation about the origin too.
    EXPECT_NEAR(0, m.m[0][2], 1e-5);
    // The translation (10, 0) turns to (0, -10). Rounding errors grow with its length, hence the
    // wider tolerance than for the scale.
    EXPECT_NEAR(-10, m.m[1][2], 1e-5);

    PloxMatrix3 scaled;
    scaled.Scale(2, 3);
    // A rotation by 0 still changes the matrix: renormalising removes the scale and leaves the
    // identity.
    scaled.Rotate(0);
    ExpectMatrixEq(PloxMatrix3(), scaled);
}

TEST(PloxMatrix3Test, ScaleReadouts)
{
    const PloxMatrix3 m = FromRows({{3, 4, 7}, {0, 2, 8}, {0, 0, 1}});
    // The scale is the length of each row's first two elements: the root of 9 + 16 is 5, and the
    // second row gives 2. Column lengths would give 3 for x, and the translation is left out.
    EXPECT_EQ(PloxVector2(5, 2), m.GetScale());

    struct Case
    {
        float m00, m11;
        PloxVector2 scale, signedScale;
    };
    // GetScale returns lengths and so loses a mirroring; GetSignedScale keeps the sign found on
    // the diagonal.
    for (const Case& c : {Case{-2, 1, {2, 1}, {-2, 1}}, Case{2, -3, {2, 3}, {2, -3}},
                          Case{-2, -3, {2, 3}, {-2, -3}}, Case{0, 1, {0, 1}, {0, 1}}})
    {
        PloxMatrix3 d;
        d.m[0][0] = c.m00;
        d.m[1][1] = c.m11;
        EXPECT_EQ(c.scale, d.GetScale()) << c.m00 << " " << c.m11;
        EXPECT_EQ(c.signedScale, d.GetSignedScale()) << c.m00 << " " << c.m11;
    }

    PloxMatrix3 r;
    PloxMatrix3::MakeRotation(r, 0.7f);
    r.SetTranslation(5, 6);
    // The rotation is discarded along with the old scale: the off-diagonal elements become zero
    // and only the translation stays.
    r.SetScaleKeepTranslation(2, 3);
    ExpectMatrixEq(FromRows({{2, 0, 5}, {0, 3, 6}, {0, 0, 1}}), r);
}

TEST(PloxMatrix3Test, MakeHelpersStartFromTheIdentity)
{
    // The output starts out filled, so leftovers of kA would show in the result.
    PloxMatrix3 out = kA;
    PloxMatrix3::MakeTranslation(out, 3, 4);
    ExpectMatrixEq(FromRows({{1, 0, 3}, {0, 1, 4}, {0, 0, 1}}), out);
    out = kA;
    PloxMatrix3::MakeScale(out, 3, 4);
    ExpectMatrixEq(FromRows({{3, 0, 0}, {0, 4, 0}, {0, 0, 1}}), out);
    out = kA;
    PloxMatrix3::MakeRotation(out, 0);
    ExpectMatrixEq(PloxMatrix3(), out);
}

TEST(PloxTransform2DTest, HoldsTheSameElements)
{
    Plox::PloxTransform2D t;
    EXPECT_TRUE(t.Equals(PloxMatrix3()));
    t = kA;
    EXPECT_TRUE(t.Equals(kA));
    t.Assign(kB);
    EXPECT_TRUE(t.Equals(kB));
    t.Translate(1, 1);
    // A translation from the left adds the bottom row times the offset to each upper row, so here
    // 7 + 1 x 1 = 8.
    EXPECT_FLOAT_EQ(kB.m[0][2] + 1 * kB.m[2][2], t.m[0][2]);
}

} // namespace
