/*
 * Checks the matrix class against hand-computed values, which pin down its conventions: points are
 * row vectors, translation sits in the fourth row, and Multiply puts the receiver on the left.
 * Most cases start from a matrix whose sixteen entries all differ, so a swapped row, column or
 * operand shows up. Comparisons are exact, which works because the inputs are small integers or
 * binary fractions.
 */
#include "framework/base/cMatrix4x4.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

using Plox::PloxVector3;

// Entry [i][j] is 4i + j + 1, so the rows read 1 to 4, 5 to 8, 9 to 12 and 13 to 16.
cMatrix4x4 Counting()
{
    cMatrix4x4 m;
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            m.m[i][j] = static_cast<float>(i * 4 + j + 1);
        }
    }
    return m;
}

TEST(cMatrix4x4Test, IdentityAndCopy)
{
    cMatrix4x4 m = Counting();
    m.LoadIdentity();
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            EXPECT_EQ(i == j ? 1.0f : 0.0f, m.m[i][j]);
        }
    }
    EXPECT_TRUE(m == cMatrix4x4());
    m.CopyFrom(Counting());
    EXPECT_TRUE(m == Counting());
}

TEST(cMatrix4x4Test, MultiplyIsThisTimesOther)
{
    const cMatrix4x4 a = Counting();
    cMatrix4x4 b;
    b.m[0][1] = 2; // adds twice column 0 to column 1
    cMatrix4x4 out;
    for (auto& row : out.m)
    {
        for (float& e : row)
        {
            // NaN equals nothing, so a checked entry that Multiply left unwritten or added onto
            // would fail.
            e = std::numeric_limits<float>::quiet_NaN();
        }
    }
    a.Multiply(b, out);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(a.m[i][0], out.m[i][0]);
        EXPECT_EQ(a.m[i][1] + 2 * a.m[i][0], out.m[i][1]);
        EXPECT_EQ(a.m[i][3], out.m[i][3]);
    }

    // Row 0 of counting x counting: (1 2 3 4) . columns of (1..16).
    cMatrix4x4 sq = a;
    // Argument and target are the same object here, so writing results before all inputs are read
    // would spoil later entries.
    sq.MultiplyBy(sq);
    EXPECT_EQ(90, sq.m[0][0]);
    EXPECT_EQ(100, sq.m[0][1]);
    EXPECT_EQ(120, sq.m[0][3]);
    EXPECT_EQ(13 * 1 + 14 * 5 + 15 * 9 + 16 * 13, sq.m[3][0]);

    cMatrix4x4 id;
    a.Multiply(id, out);
    EXPECT_TRUE(out == a);
}

TEST(cMatrix4x4Test, TranslationLivesInTheFourthRow)
{
    // Starting from a full matrix shows that SetTranslation replaces the other entries too.
    cMatrix4x4 t = Counting();
    t.SetTranslation(5, 6, 7);
    EXPECT_EQ(PloxVector3(6, 8, 10), t.TransformPoint(1, 2, 3));
    EXPECT_EQ(5, t.m[3][0]);
    EXPECT_EQ(0, t.m[0][3]);
    EXPECT_TRUE(t == cMatrix4x4::MakeTranslation(5, 6, 7));

    PloxVector3 out;
    t.TransformPoint(PloxVector3(0, 0, 0), out);
    EXPECT_EQ(PloxVector3(5, 6, 7), out);

    // Row-vector convention: x' = m00 x + m10 y + m20 z + m30.
    const cMatrix4x4 c = Counting();
    EXPECT_EQ(PloxVector3(1 + 5 * 2 + 9 * 3 + 13, 2 + 6 * 2 + 10 * 3 + 14, 3 + 7 * 2 + 11 * 3 + 15),
              c.TransformPoint(1, 2, 3));
}

TEST(cMatrix4x4Test, TransposeSwapsAcrossTheDiagonal)
{
    cMatrix4x4 m = Counting();
    m.Transpose();
    EXPECT_EQ(13, m.m[0][3]);
    EXPECT_EQ(4, m.m[3][0]);
    EXPECT_EQ(6, m.m[1][1]);
    m.Transpose();
    EXPECT_TRUE(m == Counting());
}

TEST(cMatrix4x4Test, BezierSegmentMatrixEvaluatesTheCurve)
{
    // Cubic basis x control-point matrix, evaluated at (f^3, f^2, f), gives the curve.
    cMatrix4x4 basis;
    // The last row picks out the first control point, which lands in the translation row and so is
    // the curve's constant term.
    const float rows[4][4] = {{-1, 3, -3, 1}, {3, -6, 3, 0}, {-3, 3, 0, 0}, {1, 0, 0, 0}};
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            basis.m[i][j] = rows[i][j];
        }
    }
    cMatrix4x4 g;
    const float points[4][3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            g.m[i][j] = points[i][j];
        }
    }
    cMatrix4x4 segment;
    basis.Multiply(g, segment);
    struct Case
    {
        float f;
        PloxVector3 expected;
    };
    // At f = 0.5 the control points weigh 1/8, 3/8, 3/8 and 1/8, so x = 3.75 + 3.75 = 7.5 and y =
    // 3.75 + 1.25 = 5.
    for (const Case& c : {Case{0, {0, 0, 0}}, Case{1, {0, 10, 0}}, Case{0.5f, {7.5f, 5, 0}}})
    {
        EXPECT_EQ(c.expected, segment.TransformPoint(c.f * c.f * c.f, c.f * c.f, c.f)) << "f " << c.f;
    }
}

} // namespace
