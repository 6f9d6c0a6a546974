#pragma once

#include "framework/base/PloxMatrix3.h"

namespace Plox
{

// A 2-D draw transform held as parameters (translation, origin offset, scale, angle)
// and turned into a PloxMatrix3 on demand. In matrix mode (mbComplex) the parameters
// are frozen and every operation applies to the matrix directly. The drawing context
// reads the fields directly while the transform is not in matrix mode.
class DrawTransform
{
public:
    // Rebuilt from the parameters by GetMatrix when mbDirty is set.
    mutable PloxMatrix3 mMatrix;
    mutable bool mbDirty = true;
    bool mbComplex = false; // matrix mode: only the matrix describes the transform
    bool mbRotated = false;
    bool mbScaled = false;
    float mTransX = 0.0f;
    float mTransY = 0.0f;
    float mOriginX = 0.0f;
    float mOriginY = 0.0f;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    float mAngle = 0.0f; // radians

    DrawTransform() { Reset(); }

    // Dirty; matrix mode, rotated and scaled off; translation and origin offset 0;
    // scale 1; angle 0.
    void Reset();

    // The matrix, rebuilt first when out of date.
    const PloxMatrix3& GetMatrix() const;
    // When dirty: identity with the translation; the scale on the diagonal when scaled,
    // else the rotation when rotated; then pre-multiplied by the origin offset when it
    // is not (0, 0).
    void Rebuild() const;
    // Switches to matrix mode (once), bringing the matrix up to date.
    void EnterMatrixMode();

    // In matrix mode the matrix is translated; otherwise (x, y) is added to the origin
    // offset when rotated or scaled, else to the translation.
    void Translate(float x, float y);
    void Rotate(float radians);
    void RotateDegrees(float degrees);
    // Stays in parameter form for a plain or mirroring scale of an unrotated,
    // untranslated transform; anything else goes to matrix mode.
    void Scale(float sx, float sy);
};

} // namespace Plox
