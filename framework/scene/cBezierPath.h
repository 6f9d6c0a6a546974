#pragma once

#include <boost/serialization/export.hpp>

#include "framework/base/PloxVector.h"
#include "framework/base/cMatrix4x4.h"
#include "framework/scene/Path.h"

#include <vector>

// A chain of cubic Bezier segments through control points, evaluated at uniform
// time over a duration: every segment gets the same share of the duration.
// Segment k uses points 3k to 3k + 3, so consecutive segments share end points.
class cBezierPath : public Path
{
public:
    cBezierPath() = default;
    cBezierPath(const cBezierPath&) = default;
    cBezierPath& operator=(const cBezierPath&) = default;

    // Appends (x, y, 0); completes the next segment's coefficient matrix when
    // enough points are there.
    void AddPoint(float x, float y);
    void SetPackedColor(int color) { mColor = color; }
    int GetPackedColor() const { return mColor; }

    // The offset plus the curve point at t; a path that has no segment gives
    // (0, 0). The path stops just short of its last point (u never reaches 1); a
    // path whose duration is not positive stands there at once.
    Plox::PloxVector2 GetPosition(float t) const override;
    float GetDuration() const override { return mDuration; }
    cBezierPath* ClonePath() const override { return new cBezierPath(*this); }
    cBezierPath* Clone() const override { return new cBezierPath(*this); }

    int GetSegmentCount() const { return mSegmentCount; }
    const std::vector<Plox::PloxVector3>& GetControlPoints() const { return mControlPoints; }

    // Owners set these directly.
    float mDuration = 1.0f;
    Plox::PloxVector2 mOffset;

private:
    std::vector<Plox::PloxVector3> mControlPoints;
    std::vector<Plox::cMatrix4x4> mSegments;
    int mColor = -1;
    int mSegmentCount = 0;

    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};

// The archive key, declared where every file that stores the class sees it.
BOOST_CLASS_EXPORT_KEY2(cBezierPath, "cBezierPath")
