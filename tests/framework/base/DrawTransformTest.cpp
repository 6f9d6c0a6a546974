/*
 * Checks a DrawTransform, which keeps translation, angle, scale and origin offset as separate
 * values while they can express the result, and otherwise works on a matrix, with mbComplex set.
 * The reference in most cases is a PloxMatrix3 that gets the matching operations directly.
 * GetMatrix brings the matrix up to date and clears mbDirty, so the flag has to be checked before
 * the first call.
 */
#include "framework/base/DrawTransform.h"

#include <gtest/gtest.h>

namespace
{

using Plox::DrawTransform;
using Plox::PloxMatrix3;

TEST(DrawTransformTest, StartsResetWithAnIdentityMatrix)
{
    DrawTransform t;
    EXPECT_TRUE(t.mbDirty);
    EXPECT_FALSE(t.mbComplex || t.mbRotated || t.mbScaled);
    EXPECT_EQ(1.0f, t.mScaleX);
    EXPECT_EQ(1.0f, t.mScaleY);
    EXPECT_TRUE(t.GetMatrix().Equals(PloxMatrix3()));
    EXPECT_FALSE(t.mbDirty);

    // After the rotation the move lands in the origin offset, so Reset has to clear that as well
    // as the angle.
    t.Rotate(1.0f);
    t.Translate(3, 4);
    t.Reset();
    EXPECT_TRUE(t.GetMatrix().Equals(PloxMatrix3()));
    EXPECT_EQ(0.0f, t.mOriginX);
    EXPECT_EQ(0.0f, t.mAngle);
}

TEST(DrawTransformTest, TranslateGoesToTranslationOrOriginOffset)
{
    DrawTransform plain;
    plain.Translate(5, 6);
    EXPECT_EQ(5.0f, plain.mTransX);
    EXPECT_EQ(6.0f, plain.mTransY);
    EXPECT_EQ(PloxMatrix3().m[0][0], plain.GetMatrix().m[0][0]);
    EXPECT_EQ(Plox::PloxVector2(5, 6), plain.GetMatrix().GetTranslation());

    // Once a scale or rotation is set, a move is kept as the origin offset and mTransX stays 0, so
    // moves made before and after it remain apart.
    DrawTransform scaled;
    scaled.Scale(2, 3);
    scaled.Translate(5, 6);
    EXPECT_EQ(0.0f, scaled.mTransX);
    EXPECT_EQ(5.0f, scaled.mOriginX);
    PloxMatrix3 expected;
    expected.m[0][0] = 2;
    expected.m[1][1] = 3;
    expected.Translate(5, 6);
    EXPECT_TRUE(scaled.GetMatrix().Equals(expected));

    DrawTransform rotated;
    rotated.Rotate(0.5f);
    rotated.Translate(1, 2);
    EXPECT_EQ(1.0f, rotated.mOriginX);
    EXPECT_EQ(2.0f, rotated.mOriginY);
}

TEST(DrawTransformTest, GetMatrixRebuildsFromTheParameters)
{
    DrawTransform t;
    t.Translate(10, 20);
    t.Rotate(0.25f);
    t.Translate(3, 4); // rotated: goes to the origin offset
    t.Rotate(0.5f);

    // Both rotations add up to one angle, 0.25 + 0.5 = 0.75, and the offset (3, 4) is applied
    // after that whole angle, not between the two.
    PloxMatrix3 expected;
    expected.SetTranslation(10, 20);
    expected.Rotate(0.75f);
    expected.Translate(3, 4);
    EXPECT_TRUE(t.GetMatrix().Equals(expected));
    EXPECT_FALSE(t.mbComplex);

    // Degrees are converted to radians first.
    DrawTransform d;
    d.RotateDegrees(90);
    EXPECT_FLOAT_EQ(static_cast<float>(90 * 3.1415927 / 180), d.mAngle);
}

TEST(DrawTransformTest, ScaleStaysInParameterFormOnlyWhenSimple)
{
    struct Case
    {
        const char* name;
        void (*prepare)(DrawTransform&);
        float sx, sy;
        bool matrixMode;
    };
    // matrixMode tells whether the Scale call must switch to the matrix. Any earlier translation
    // or rotation forces it, since the separate values could not keep the order of the steps.
    const Case cases[] = {
        {"plain scale", [](DrawTransform&) {}, 2, 3, false},
        {"mirror of an unscaled transform", [](DrawTransform&) {}, -1, 1, false},
        {"negative non-mirror", [](DrawTransform&) {}, -2, 1, true},
        {"negative y", [](DrawTransform&) {}, 1, -1, true},
        {"translated", [](DrawTransform& t) { t.Translate(1, 0); }, 2, 2, true},
        {"rotated", [](DrawTransform& t) { t.Rotate(0.5f); }, 2, 2, true},
        // Only a product of exactly -1 counts as a mirror: undoing one takes the matrix.
        {"mirror back", [](DrawTransform& t) { t.Scale(-1, 1); }, -1, 1, true},
        {"mirror of a halved scale", [](DrawTransform& t) { t.Scale(0.5f, 1); }, -2, 1, false},
    };
    for (const Case& c : cases)
    {
        DrawTransform t;
        c.prepare(t);
        // Taken before the scale under test, so the same scale can be applied to both sides.
        PloxMatrix3 expected = t.GetMatrix();
        expected.Scale(c.sx, c.sy);
        t.Scale(c.sx, c.sy);
        EXPECT_EQ(c.matrixMode, t.mbComplex) << c.name;
        EXPECT_TRUE(t.GetMatrix().Equals(expected)) << c.name;
    }

    DrawTransform mirrored;
    mirrored.Scale(0.5f, 1);
    mirrored.Scale(-2, 1);
    // Scales multiply into one factor, 0.5 x -2 = -1, which counts as a mirror and stays in
    // parameter form.
    EXPECT_EQ(-1.0f, mirrored.mScaleX);
}

TEST(DrawTransformTest, MatrixModeAppliesOperationsToTheMatrix)
{
    DrawTransform t;
    t.Scale(2, 2);
    t.Rotate(0.5f); // scaled and then rotated: the matrix takes over
    EXPECT_TRUE(t.mbComplex);
    PloxMatrix3 expected;
    expected.m[0][0] = 2;
    expected.m[1][1] = 2;
    expected.Rotate(0.5f);
    EXPECT_TRUE(t.GetMatrix().Equals(expected));

    t.Translate(7, 8);
    expected.Translate(7, 8);
    EXPECT_TRUE(t.GetMatrix().Equals(expected));
    // In matrix mode a move changes the matrix alone; the separate translation stays 0.
    EXPECT_EQ(0.0f, t.mTransX);

    t.EnterMatrixMode(); // already in matrix mode: nothing is rebuilt
    EXPECT_TRUE(t.GetMatrix().Equals(expected));
    t.Rotate(0.25f);
    expected.Rotate(0.25f);
    EXPECT_TRUE(t.GetMatrix().Equals(expected));
}

} // namespace
