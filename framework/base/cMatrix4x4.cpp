/*
 * Builds, compares, multiplies and transposes 4 x 4 matrices and applies them to points. Points
 * are row vectors, so in a.Multiply(b, out) a acts first. Products and transformed points are
 * finished before the output is written.
 */
#include "framework/base/cMatrix4x4.h"

#include <utility>

namespace Plox
{

void cMatrix4x4::LoadIdentity()
{
    for (auto& row : m)
    {
        for (float& e : row)
        {
            e = 0.0f;
        }
    }
    for (int i = 0; i < 4; ++i)
    {
        m[i][i] = 1.0f;
    }
}

bool cMatrix4x4::operator==(const cMatrix4x4& other) const
{
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            // Exact comparison: a NaN element makes a matrix unequal even to itself, while 0.0
            // equals -0.0.
            if (!(m[i][j] == other.m[i][j]))
            {
                return false;
            }
        }
    }
    return true;
}

void cMatrix4x4::Multiply(const cMatrix4x4& other, cMatrix4x4& out) const
{
    // MultiplyBy passes this matrix as out, so writing there directly would overwrite elements
    // that later sums still read.
    cMatrix4x4 r;
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            float sum = m[i][0] * other.m[0][j];
            sum = sum + m[i][1] * other.m[1][j];
            sum = sum + m[i][2] * other.m[2][j];
            sum = sum + m[i][3] * other.m[3][j];
            r.m[i][j] = sum;
        }
    }
    out = r;
}

void cMatrix4x4::MultiplyBy(const cMatrix4x4& other)
{
    Multiply(other, *this);
}

void cMatrix4x4::SetTranslation(float x, float y, float z)
{
    LoadIdentity();
    m[3][0] = x;
    m[3][1] = y;
    m[3][2] = z;
}

cMatrix4x4 cMatrix4x4::MakeTranslation(float x, float y, float z)
{
    cMatrix4x4 t;
    t.SetTranslation(x, y, z);
    return t;
}

void cMatrix4x4::Transpose()
{
    for (int i = 0; i < 4; ++i)
    {
        // Starting above the diagonal swaps each pair once; a full loop would swap everything
        // back.
        for (int j = i + 1; j < 4; ++j)
        {
            std::swap(m[i][j], m[j][i]);
        }
    }
}

void cMatrix4x4::TransformPoint(const PloxVector3& in, PloxVector3& out) const
{
    out = TransformPoint(in.x, in.y, in.z);
}

PloxVector3 cMatrix4x4::TransformPoint(float x, float y, float z) const
{
    // The fourth column is not read: a translation of (1, 2, 3) takes (10, 0, 0) to (11, 2, 3).
    const float rx = m[0][0] * x + m[1][0] * y + m[2][0] * z + m[3][0];
    const float ry = m[0][1] * x + m[1][1] * y + m[2][1] * z + m[3][1];
    const float rz = m[0][2] * x + m[1][2] * y + m[2][2] * z + m[3][2];
    return {rx, ry, rz};
}

} // namespace Plox
