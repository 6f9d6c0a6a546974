#pragma once

#include "framework/base/PloxVector.h"

namespace Plox
{

// 4 x 4 float matrix, row-major m[row][column], used for the coefficient matrices of
// bezier path segments. Its convention is the opposite of PloxMatrix3: points are row
// vectors multiplied on the left, x' = m00 x + m10 y + m20 z + m30 (likewise y' with
// column 1 and z' with column 2), so the translation is in the fourth row.
class cMatrix4x4
{
public:
    float m[4][4];

    // Identity.
    cMatrix4x4() { LoadIdentity(); }

    // Sixteen zeros, then 1.0 on the diagonal.
    void LoadIdentity();
    void CopyFrom(const cMatrix4x4& other) { *this = other; }
    bool operator==(const cMatrix4x4& other) const;

    // out = this x other, summed in order k = 0..3 into a temporary; out may alias.
    void Multiply(const cMatrix4x4& other, cMatrix4x4& out) const;
    // this = this x other.
    void MultiplyBy(const cMatrix4x4& other);

    // Identity with m30 = x, m31 = y, m32 = z.
    void SetTranslation(float x, float y, float z);
    static cMatrix4x4 MakeTranslation(float x, float y, float z);

    // Swaps m[i][j] and m[j][i] for every i < j.
    void Transpose();

    // The row vector (x, y, z, 1) times this matrix, first three components.
    void TransformPoint(const PloxVector3& in, PloxVector3& out) const;
    PloxVector3 TransformPoint(float x, float y, float z) const;

    // Archived as the sixteen floats in element order.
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

// Scene code names this type without the namespace.
using Plox::cMatrix4x4;
