/*
 * Collects translation, rotation and scale as plain values and builds the matrix from them only
 * when it is asked for. When a rotation meets a scale, or a scale follows a translation,
 * EnterMatrixMode bakes the values into the matrix, and later calls edit it directly until Reset.
 */
#include "framework/base/DrawTransform.h"

namespace Plox
{

void DrawTransform::Reset()
{
    mbDirty = true;
    mbComplex = false;
    mbRotated = false;
    mbScaled = false;
    mTransX = 0.0f;
    mTransY = 0.0f;
    mOriginX = 0.0f;
    mOriginY = 0.0f;
    mScaleX = 1.0f;
    mScaleY = 1.0f;
    mAngle = 0.0f;
}

const PloxMatrix3& DrawTransform::GetMatrix() const
{
    Rebuild();
    return mMatrix;
}

void DrawTransform::Rebuild() const
{
    if (!mbDirty)
    {
        return;
    }
    mbDirty = false;
    mMatrix.LoadIdentity();
    mMatrix.m[0][2] = mTransX;
    mMatrix.m[1][2] = mTransY;
    // The two flags are never both set outside matrix mode, since Rotate and Scale each switch to
    // it when the other came first.
    if (mbScaled)
    {
        mMatrix.m[0][0] = mScaleX;
        mMatrix.m[1][1] = mScaleY;
    }
    else if (mbRotated)
    {
        mMatrix.Rotate(mAngle);
    }
    if (mOriginX != 0.0f || mOriginY != 0.0f)
    {
        mMatrix.Translate(mOriginX, mOriginY);
    }
}

void DrawTransform::EnterMatrixMode()
{
    if (!mbComplex)
    {
        mbComplex = true;
        // The pending values must be built in before the first direct edit; this also clears
        // mbDirty, so no later Rebuild overwrites the edits.
        Rebuild();
    }
}

void DrawTransform::Translate(float x, float y)
{
    if (mbComplex)
    {
        mMatrix.Translate(x, y);
        return;
    }
    mbDirty = true;
    // After a rotation or scale the offset goes to the origin, which Rebuild applies last.
    if (mbRotated || mbScaled)
    {
        mOriginX += x;
        mOriginY += y;
    }
    else
    {
        mTransX += x;
        mTransY += y;
    }
}

void DrawTransform::Rotate(float radians)
{
    if (mbComplex)
    {
        mMatrix.Rotate(radians);
    }
    else if (mbScaled)
    {
        EnterMatrixMode();
        mMatrix.Rotate(radians);
    }
    else
    {
        mAngle += radians;
        mbDirty = true;
        mbRotated = true;
    }
}

void DrawTransform::RotateDegrees(float degrees)
{
    Rotate(static_cast<float>(static_cast<double>(degrees) * 3.1415927 / 180.0));
}

void DrawTransform::Scale(float sx, float sy)
{
    if (mbComplex)
    {
        mMatrix.Scale(sx, sy);
        return;
    }
    const bool untranslated = mTransX == 0.0f && mTransY == 0.0f;
    // With mScaleX at 1, an sx of -1 is a plain mirror and stays in the values; -2 goes to matrix
    // mode.
    const bool plainOrMirror = sx >= 0.0f || sx * mScaleX == -1.0f;
    if (!mbRotated && untranslated && plainOrMirror && sy >= 0.0f)
    {
        mScaleX *= sx;
        mScaleY *= sy;
        mbDirty = true;
        mbScaled = true;
        return;
    }
    EnterMatrixMode();
    mMatrix.Scale(sx, sy);
}

} // namespace Plox
