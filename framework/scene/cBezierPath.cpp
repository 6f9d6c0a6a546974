#include "framework/scene/cBezierPath.h"

namespace
{

// The cubic Bezier basis: the row vector (f^3, f^2, f, 1) times basis x G gives
// the curve point of the four control points held in the rows of G.
Plox::cMatrix4x4 MakeBezierBasis()
{
    static const float rows[4][4] = {{-1, 3, -3, 1}, {3, -6, 3, 0}, {-3, 3, 0, 0}, {1, 0, 0, 0}};
    Plox::cMatrix4x4 basis;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            basis.m[r][c] = rows[r][c];
    return basis;
}

const Plox::cMatrix4x4& BezierBasis()
{
    static const Plox::cMatrix4x4 basis = MakeBezierBasis();
    return basis;
}

// The largest parameter evaluated: the path stops just short of its end.
constexpr float kLastU = 0.999f;

} // namespace

void cBezierPath::AddPoint(float x, float y)
{
    mControlPoints.emplace_back(x, y, 0.0f);
    const int complete = static_cast<int>((mControlPoints.size() - 1) / 3);
    if (complete <= mSegmentCount)
        return;

    Plox::cMatrix4x4 geometry;
    geometry.LoadIdentity();
    const size_t first = static_cast<size_t>(mSegmentCount) * 3;
    for (int row = 0; row < 4; ++row)
    {
        const Plox::PloxVector3& p = mControlPoints[first + static_cast<size_t>(row)];
        geometry.m[row][0] = p.x;
        geometry.m[row][1] = p.y;
        geometry.m[row][2] = p.z;
    }
    Plox::cMatrix4x4 segment;
    BezierBasis().Multiply(geometry, segment);
    mSegments.push_back(segment);
    mSegmentCount = complete;
}

Plox::PloxVector2 cBezierPath::GetPosition(float t) const
{
    // A zero (or negative) duration ends the path at once instead of dividing by 0.
    float u = mDuration > 0.0f ? t / mDuration : kLastU;
    if (!(u >= 0.0f)) // below 0, or not a number
        u = 0.0f;
    else if (u > kLastU)
        u = kLastU;
    if (mSegmentCount <= 0 || mSegments.empty())
        return Plox::PloxVector2(0.0f, 0.0f);

    const float s = static_cast<float>(mSegmentCount) * u;
    const int k = static_cast<int>(s);
    const float f = s - static_cast<float>(k);
    const Plox::PloxVector3 p = mSegments[static_cast<size_t>(k)].TransformPoint(f * f * f, f * f, f);
    return Plox::PloxVector2(mOffset.x + p.x, mOffset.y + p.y);
}
