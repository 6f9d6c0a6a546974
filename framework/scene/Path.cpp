#include "framework/scene/Path.h"

#include "framework/base/Log.h"

#include <algorithm>
#include <cmath>

using Plox::PloxVector2;

namespace
{

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

} // namespace

LinePath::LinePath(float duration, const PloxVector2& displacement)
    : mVelocity(displacement.Normalize()), mLength(displacement.Length())
{
    if (duration > 0.0f)
    {
        mVelocity = mVelocity * (mLength / duration);
        return;
    }
    // Dividing by the duration would give an endless speed, and an endless speed
    // times time 0 is not a number.
    mVelocity = PloxVector2();
    mInstant = true;
    mEnd = displacement;
}

float LinePath::GetDuration() const
{
    const float speed = mVelocity.Length();
    if (mInstant || !(speed > 0.0f))
        return 0.0f;
    return mLength / speed;
}

CirclePath::CirclePath(float radius, float directionDegrees, float sweepDegrees, float speed)
{
    const float a = directionDegrees * kPi / 180.0f;
    mRadius = radius;
    mCentre = PloxVector2(radius * std::cos(a), -radius * std::sin(a));
    mStartAngle = a - kPi;
    mSweep = sweepDegrees * kPi / 180.0f;
    mAngularSpeed = speed / radius;
}

CirclePath::CirclePath(const PloxVector2& endPoint, float radius, float speed, bool clockwise, bool shortArc)
{
    const bool valid = SetArc(endPoint, radius, clockwise, shortArc);
    SetAngularSpeed(valid, speed / radius, clockwise);
}

CirclePath::CirclePath(float duration, const PloxVector2& endPoint, float radius, bool clockwise,
                       bool shortArc)
{
    const bool valid = SetArc(endPoint, radius, clockwise, shortArc);
    SetAngularSpeed(valid, mSweep / duration, clockwise);
}

void CirclePath::SetAngularSpeed(bool valid, float angularSpeed, bool clockwise)
{
    if (!valid)
    {
        mAngularSpeed = 0.0f;
        return;
    }
    mAngularSpeed = std::fabs(angularSpeed);
    if (clockwise)
        mAngularSpeed = -mAngularSpeed;
}

bool CirclePath::SetArc(const PloxVector2& endPoint, float radius, bool clockwise, bool shortArc)
{
    const float px = endPoint.x;
    const float py = endPoint.y;
    mRadius = radius;

    // Of the two circles through the start and the end point, take the one on
    // which turning in the given direction over the chosen arc leads to the end.
    bool f = clockwise;
    if (py < 0.0f || (py == 0.0f && px < 0.0f))
        f = !f;
    const float s = (f == shortArc) ? -1.0f : 1.0f;

    const float d2 = px * px + py * py;
    const float k = 4.0f * d2 * px;
    const float discriminant = k * k - 16.0f * d2 * (d2 * d2 - 4.0f * radius * radius * py * py);
    if (!(d2 > 0.0f) || radius == 0.0f || !(d2 <= 4.0f * radius * radius))
    {
        // Left as a path that does not move: radius, centre and sweep 0.
        WriteLog("CirclePath: no arc of radius %g reaches (%g, %g)", double(radius), double(px), double(py));
        mRadius = 0.0f;
        mCentre = PloxVector2();
        mStartAngle = 0.0f;
        mSweep = 0.0f;
        return false;
    }
    // Within reach the discriminant is not negative but for rounding.
    const float cx = (k + s * std::sqrt(std::max(0.0f, discriminant))) / (8.0f * d2);
    float cy;
    if (py != 0.0f)
        cy = (d2 - 2.0f * px * cx) / (2.0f * py);
    else
        cy = -s * std::sqrt(std::max(0.0f, radius * radius - cx * cx));
    mCentre = PloxVector2(cx, cy);
    mStartAngle = std::atan2(cy, -cx);

    const PloxVector2 toStart(-cx, -cy);
    const PloxVector2 toEnd(px - cx, py - cy);
    const float cosine = (toStart.x * toEnd.x + toStart.y * toEnd.y) / (toStart.Length() * toEnd.Length());
    // Rounding can take the cosine just past +-1, where acos has no value.
    const float phi = std::acos(std::clamp(cosine, -1.0f, 1.0f));
    mSweep = shortArc ? phi : kTwoPi - phi;
    return true;
}

PloxVector2 CirclePath::GetPosition(float t) const
{
    const float theta = mAngularSpeed * t + mStartAngle;
    return PloxVector2(mRadius * std::cos(theta) + mCentre.x, mCentre.y - mRadius * std::sin(theta));
}

float CirclePath::GetDuration() const
{
    // A refused arc has neither sweep nor speed.
    if (mSweep == 0.0f)
        return 0.0f;
    return std::fabs(mSweep / mAngularSpeed);
}
