/*
 * Builds, combines and applies the 3 x 3 matrices of 2-D transforms. Translate, Scale and Rotate
 * each build a small matrix and multiply it from the left through Product, so a step acts on the
 * result of the steps before it and their order matters. Rotate also rebuilds the 2 x 2 part,
 * which discards an earlier scale; to keep both, scale after rotating. The Make functions reset
 * their output to the identity first, so nothing of its old content survives.
 */
#include "framework/base/PloxMatrix3.h"

#include <cmath>

namespace Plox
{

namespace
{

// out = a x b, each element summed in order k = 0, 1, 2; safe when out aliases a or b.
void Product(const PloxMatrix3& a, const PloxMatrix3& b, PloxMatrix3& out)
{
    float r[3][3];
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            float sum = a.m[i][0] * b.m[0][j];
            sum = sum + a.m[i][1] * b.m[1][j];
            sum = sum + a.m[i][2] * b.m[2][j];
            r[i][j] = sum;
        }
    }
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            out.m[i][j] = r[i][j];
        }
    }
}

} // namespace

PloxMatrix3::PloxMatrix3(bool loadIdentity)
{
    if (loadIdentity)
    {
        LoadIdentity();
    }
    else
    {
        Clear();
    }
}

void PloxMatrix3::LoadIdentity()
{
    Clear();
    m[0][0] = 1.0f;
    m[1][1] = 1.0f;
    m[2][2] = 1.0f;
}

void PloxMatrix3::Clear()
{
    for (auto& row : m)
    {
        for (float& e : row)
        {
            e = 0.0f;
        }
    }
}

// Exact comparison without a tolerance: 0 and -0 are equal, and a matrix holding a NaN is not
// equal even to itself.
bool PloxMatrix3::Equals(const PloxMatrix3& other) const
{
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            if (!(m[i][j] == other.m[i][j]))
            {
                return false;
            }
        }
    }
    return true;
}

void PloxMatrix3::Multiply(const PloxMatrix3& other, PloxMatrix3& out) const
{
    Product(*this, other, out);
}

void PloxMatrix3::MultiplyBy(const PloxMatrix3& other)
{
    Product(*this, other, *this);
}

PloxMatrix3 PloxMatrix3::operator*(const PloxMatrix3& other) const
{
    PloxMatrix3 out;
    Product(*this, other, out);
    return out;
}

void PloxMatrix3::SetTranslation(float x, float y)
{
    m[0][2] = x;
    m[1][2] = y;
}

// Unlike SetTranslation this adds to the offset already there. After Scale(2, 2), Translate(5, 0)
// takes the point (1, 1) to (7, 2); with the two calls swapped it goes to (12, 2).
void PloxMatrix3::Translate(float x, float y)
{
    PloxMatrix3 t;
    t.m[0][2] = x;
    t.m[1][2] = y;
    Product(t, *this, *this);
}

void PloxMatrix3::Scale(float sx, float sy)
{
    PloxMatrix3 s;
    s.m[0][0] = sx;
    s.m[1][1] = sy;
    Product(s, *this, *this);
}

void PloxMatrix3::Rotate(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    PloxMatrix3 r;
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    Product(r, *this, *this);

    // Renormalise the first column and rebuild the 2 x 2 part as a pure rotation.
    const float lengthSquared = m[0][0] * m[0][0] + m[1][0] * m[1][0];
    // A zero first column (a node scaled to 0) has no direction to keep: it stays
    // as the product left it instead of becoming non-finite.
    if (lengthSquared == 0.0f)
    {
        return;
    }
    // Scale(2, 3) followed by Rotate(0) has the first column (2, 0), so h is 2 and the 2 x 2 part
    // ends as the identity; the translation keeps the value the product gave it.
    const float h = std::sqrt(lengthSquared);
    m[0][0] = m[0][0] / h;
    m[1][0] = m[1][0] / h;
    // Taken from the already divided first column, so the second is at right angles to it with the
    // same length; a mirroring is lost as well.
    m[0][1] = -m[1][0];
    m[1][1] = m[0][0];
}

void PloxMatrix3::RotateDegrees(float degrees)
{
    Rotate(static_cast<float>(static_cast<double>(degrees) * 3.1415927 / 180.0));
}

float PloxMatrix3::GetRotationAngle() const
{
    return static_cast<float>(std::atan2(static_cast<double>(m[1][0]), static_cast<double>(m[0][0])));
}

PloxVector2 PloxMatrix3::GetScale() const
{
    const float row0 = m[0][0] * m[0][0] + m[0][1] * m[0][1];
    const float row1 = m[1][0] * m[1][0] + m[1][1] * m[1][1];
    return {std::sqrt(row0), std::sqrt(row1)};
}

// The signs come from the diagonal alone, so a half turn reads as (-1, -1), just like a mirroring
// of both axes.
PloxVector2 PloxMatrix3::GetSignedScale() const
{
    PloxVector2 s = GetScale();
    if (m[0][0] < 0.0f)
    {
        s.x = -s.x;
    }
    if (m[1][1] < 0.0f)
    {
        s.y = -s.y;
    }
    return s;
}

void PloxMatrix3::SetScaleKeepTranslation(float sx, float sy)
{
    // LoadIdentity below wipes both values, so they are saved first.
    const float tx = m[0][2];
    const float ty = m[1][2];
    LoadIdentity();
    m[0][0] = sx;
    m[1][1] = sy;
    m[0][2] = tx;
    m[1][2] = ty;
}

void PloxMatrix3::TransformPoint(const PloxVector2& in, PloxVector2& out) const
{
    out = TransformPoint(in.x, in.y);
}

PloxVector2 PloxMatrix3::TransformPoint(float x, float y) const
{
    const float rx = m[0][0] * x + m[0][1] * y + m[0][2];
    const float ry = m[1][0] * x + m[1][1] * y + m[1][2];
    return {rx, ry};
}

void PloxMatrix3::TransformVector(const PloxVector3& in, PloxVector3& out) const
{
    out = TransformVector(in);
}

// The translation is weighted by z: with an offset of (5, 0), (1, 1, 0) stays as it is while (1,
// 1, 1) becomes (6, 1, 1).
PloxVector3 PloxMatrix3::TransformVector(const PloxVector3& v) const
{
    const float rx = m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z;
    const float ry = m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z;
    const float rz = m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z;
    return {rx, ry, rz};
}

void PloxMatrix3::MakeTranslation(PloxMatrix3& out, float x, float y)
{
    out.LoadIdentity();
    out.m[0][2] = x;
    out.m[1][2] = y;
}

void PloxMatrix3::MakeScale(PloxMatrix3& out, float sx, float sy)
{
    out.LoadIdentity();
    out.Scale(sx, sy);
}

void PloxMatrix3::MakeRotation(PloxMatrix3& out, float angle)
{
    out.LoadIdentity();
    out.Rotate(angle);
}

void PloxMatrix3::MakeRotationDegrees(PloxMatrix3& out, float degrees)
{
    out.LoadIdentity();
    out.RotateDegrees(degrees);
}

} // namespace Plox
