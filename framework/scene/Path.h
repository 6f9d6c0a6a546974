#pragma once

#include <boost/serialization/export.hpp>

#include "framework/base/PloxVector.h"
#include "framework/scene/TClipContent.h"

// A function of time giving a 2-D offset from the path's start point, over a
// duration. Paths are not drawn.
class Path : public Plox::TRenderable
{
public:
    // The offset at time t (seconds) from the start; (0, 0) at time 0.
    virtual Plox::PloxVector2 GetPosition(float t) const = 0;
    virtual float GetDuration() const = 0;
    // A new copy owned by the caller.
    virtual Path* ClonePath() const = 0;

    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};

// Straight movement at constant velocity.
class LinePath : public Path
{
public:
    LinePath() = default;
    // Covers the displacement in the given duration. A duration of 0 or less
    // (no speed can cover it) makes a path that is at its end at once.
    LinePath(float duration, const Plox::PloxVector2& displacement);

    Plox::TClipContent* Clone() const override { return nullptr; }
    Plox::PloxVector2 GetPosition(float t) const override { return mInstant ? mEnd : mVelocity * t; }
    // 0 for a path without speed (nothing to cover, or at its end at once).
    float GetDuration() const override;
    LinePath* ClonePath() const override { return new LinePath(*this); }

    const Plox::PloxVector2& GetVelocity() const { return mVelocity; }
    float GetLength() const { return mLength; }

private:
    Plox::PloxVector2 mVelocity;
    float mLength = 0.0f;
    // A path of no duration: the whole displacement at any time.
    bool mInstant = false;
    Plox::PloxVector2 mEnd;

    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};

// Movement along a circular arc. Angles are radians, counted counter-clockwise on
// the screen (y down) from +x; a positive angular speed turns counter-clockwise.
class CirclePath : public Path
{
public:
    CirclePath() = default;
    // The centre lies at the given direction (degrees) from the start; the arc
    // sweeps the given degrees at the given speed along the arc (its sign is the
    // turning direction).
    CirclePath(float radius, float directionDegrees, float sweepDegrees, float speed);
    // The arc of the given radius from the start to the end point, at a speed
    // along the arc. No circle of that radius joins the two points when the end
    // point lies further than twice the radius (or on the start): such an arc is
    // refused with a log line and the path stays still for no time.
    CirclePath(const Plox::PloxVector2& endPoint, float radius, float speed, bool clockwise, bool shortArc);
    // The same arc, lasting the given duration.
    CirclePath(float duration, const Plox::PloxVector2& endPoint, float radius, bool clockwise,
               bool shortArc);

    Plox::TClipContent* Clone() const override { return nullptr; }
    Plox::PloxVector2 GetPosition(float t) const override;
    float GetDuration() const override;
    CirclePath* ClonePath() const override { return new CirclePath(*this); }

    float GetRadius() const { return mRadius; }
    float GetSweep() const { return mSweep; }
    float GetAngularSpeed() const { return mAngularSpeed; }
    float GetStartAngle() const { return mStartAngle; }
    const Plox::PloxVector2& GetCentre() const { return mCentre; }

private:
    // False (and the path left without movement) when no such arc exists.
    bool SetArc(const Plox::PloxVector2& endPoint, float radius, bool clockwise, bool shortArc);
    // Angular speed from an arc speed; 0 for a refused arc.
    void SetAngularSpeed(bool valid, float angularSpeed, bool clockwise);

    float mRadius = 0.0f;
    float mSweep = 0.0f;
    float mAngularSpeed = 0.0f;
    float mStartAngle = 0.0f;
    Plox::PloxVector2 mCentre;

    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};

// The archive keys, declared where every file that stores the classes sees them.
BOOST_CLASS_EXPORT_KEY2(LinePath, "LinePath")
BOOST_CLASS_EXPORT_KEY2(CirclePath, "CirclePath")
