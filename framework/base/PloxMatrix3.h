#pragma once

#include "framework/base/PloxVector.h"

namespace Plox
{

// 3 x 3 float matrix of all 2-D work, row-major: m[row][column].
// Points are column vectors multiplied on the right:
//   x' = m00 x + m01 y + m02,  y' = m10 x + m11 y + m12.
// A x B applies B first, then A. The translation is in m02 and m12; for 2-D
// transforms the last row stays 0, 0, 1. A positive rotation angle turns the x
// axis towards negative y, and reading the angle back gives its negative.
// Every product sums its terms in order k = 0, 1, 2 into a temporary that is then
// copied, so an operand may also be the output.
class PloxMatrix3
{
public:
    float m[3][3];

    // Identity.
    PloxMatrix3() { LoadIdentity(); }
    // Identity when the flag is set, else all zeros (never left indeterminate).
    explicit PloxMatrix3(bool loadIdentity);

    void LoadIdentity();
    void Clear();
    void Assign(const PloxMatrix3& other) { *this = other; }
    bool Equals(const PloxMatrix3& other) const;
    bool operator==(const PloxMatrix3& other) const { return Equals(other); }

    // out = this x other; the previous content of out does not matter.
    void Multiply(const PloxMatrix3& other, PloxMatrix3& out) const;
    // this = this x other.
    void MultiplyBy(const PloxMatrix3& other);
    PloxMatrix3 operator*(const PloxMatrix3& other) const;

    void SetTranslation(float x, float y);
    void SetTranslationV(const PloxVector2& v) { SetTranslation(v.x, v.y); }
    // (m02, m12).
    PloxVector2 GetTranslation() const { return {m[0][2], m[1][2]}; }

    // this = T(x, y) x this: a translation applied after everything already in the matrix.
    void Translate(float x, float y);
    // this = S(sx, sy) x this: the translation is scaled too.
    void Scale(float sx, float sy);
    // this = R(a) x this with R = [[cos a, sin a, 0], [-sin a, cos a, 0], [0, 0, 1]], then
    // the upper 2 x 2 part is made a pure rotation again (any scale or skew is lost).
    // A matrix whose first column is zero skips that last step.
    void Rotate(float angle);
    // Rotate(d x 3.1415927 / 180), the conversion in double rounded to float.
    void RotateDegrees(float degrees);

    // atan2(m10, m00).
    float GetRotationAngle() const;
    // Lengths of the first two rows of the 2 x 2 part.
    PloxVector2 GetScale() const;
    // GetScale with the first value negated when m00 < 0 and the second when m11 < 0.
    PloxVector2 GetSignedScale() const;
    // this = diagonal (sx, sy, 1) keeping the previous m02 and m12.
    void SetScaleKeepTranslation(float sx, float sy);

    // (m00 x + m01 y + m02, m10 x + m11 y + m12).
    void TransformPoint(const PloxVector2& in, PloxVector2& out) const;
    PloxVector2 TransformPoint(float x, float y) const;
    PloxVector2 TransformPoint(const PloxVector2& p) const { return TransformPoint(p.x, p.y); }
    // out = M x v with all three rows.
    void TransformVector(const PloxVector3& in, PloxVector3& out) const;
    PloxVector3 TransformVector(const PloxVector3& v) const;

    static void MakeTranslation(PloxMatrix3& out, float x, float y);
    static void MakeScale(PloxMatrix3& out, float sx, float sy);
    static void MakeRotation(PloxMatrix3& out, float angle);
    static void MakeRotationDegrees(PloxMatrix3& out, float degrees);

    // Archived as the nine floats in row-major order.
    template <class Archive> void serialize(Archive& ar, const unsigned int /*version*/)
    {
        for (auto& row : m)
        {
            for (float& e : row)
            {
                ar& e;
            }
        }
    }
};

} // namespace Plox
