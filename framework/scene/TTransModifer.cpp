#include "framework/scene/TTransModifer.h"

#include "framework/scene/GameClock.h"

#include <algorithm>
#include <cmath>
#include <limits>

using Plox::PloxMatrix3;

namespace
{

float Now()
{
    return Plox::GetGameTimeSeconds();
}

// Damps an amplitude by a fraction; one whose magnitude falls below 0.5 dies out.
float Damp(float amplitude, float damping)
{
    amplitude = amplitude * (1.0f - damping);
    return std::fabs(amplitude) < 0.5f ? 0.0f : amplitude;
}

} // namespace

TRotator::TRotator() : fRotationMaxSpeed(std::numeric_limits<float>::max())
{
    TRotator::Reset();
}

void TRotator::Reset()
{
    StartCounting();
    mLastTime = Now();
    mAngle = 0.0f;
}

void TRotator::Update()
{
    mTicker.MarkDrawn();
    Move();
}

void TRotator::Move()
{
    const float now = Now();
    const int32_t steps = mTicker.Take();
    if (!bEnabled)
    {
        // Resumes without a jump when enabled again.
        mLastTime = now;
        return;
    }
    // Damping works on each turn's time span: one turn for each update run since the last move,
    // each to that update's time, as a draw after every update turns; the last one to the clock's
    // time (the same in a run; a test may set the time alone).
    const Plox::GameClock& clock = Plox::GameClock::Instance();
    const int32_t last = clock.GetUpdateCount();
    for (int32_t k = last - steps + 1; k < last; ++k)
        Turn(clock.SecondsAtUpdate(k));
    Turn(now);
    mMatrix.LoadIdentity();
    if (mAngle != 0.0f)
    {
        PloxMatrix3 rotation;
        PloxMatrix3::MakeRotationDegrees(rotation, mAngle);
        mMatrix.MultiplyBy(rotation);
    }
}

void TRotator::Turn(float now)
{
    const float dt = now - mLastTime;
    mLastTime = now;

    if (fRotationDampingFact != 0.0f && fRotationSpeed != 0.0f)
    {
        fRotationSpeed = fRotationSpeed * (1.0f - fRotationDampingFact * dt);
        const float floor = std::max(std::fabs(fRotationMinSpeed), 0.1f);
        if (std::fabs(fRotationSpeed) < floor)
        {
            fRotationSpeed = fRotationMinSpeed;
            fRotationDampingFact = 0.0f;
        }
        if (std::fabs(fRotationMaxSpeed) < std::fabs(fRotationSpeed))
        {
            fRotationSpeed = fRotationMaxSpeed;
            fRotationDampingFact = 0.0f;
        }
    }
    mAngle = mAngle + dt * fRotationSpeed;
}

TScaler::TScaler()
{
    TScaler::Reset();
}

void TScaler::Reset()
{
    StartCounting();
    mStartTime = Now();
    fScaleX = 0.0f;
    fScaleY = 0.0f;
}

void TScaler::Update()
{
    mTicker.MarkDrawn();
    Move();
}

void TScaler::Move()
{
    const float now = Now();
    const int32_t steps = mTicker.Take();
    if (!bEnabled)
    {
        // Resumes in phase 0 when enabled again.
        mStartTime = now;
        return;
    }
    mMatrix.LoadIdentity();
    float sx = 1.0f;
    float sy = 1.0f;
    // One step for each update run since the last move; none left once both have died out.
    for (int32_t i = 0; i < steps && (fScaleX != 0.0f || fScaleY != 0.0f); ++i)
    {
        if (fXDampingScaleFact != 0.0f)
            fScaleX = Damp(fScaleX, fXDampingScaleFact);
        if (fYDampingScaleFact != 0.0f)
            fScaleY = Damp(fScaleY, fYDampingScaleFact);
    }

    const float t = now - mStartTime;
    if (fScaleX != 0.0f && fScaleSpeedX != 0.0f)
        sx = std::sin(fScaleSpeedX * t) * fScaleX + 1.0f;
    if (fScaleY != 0.0f && fScaleSpeedY != 0.0f)
        sy = std::sin(fScaleSpeedY * t) * fScaleY + 1.0f;
    if (sx != 1.0f || sy != 1.0f)
    {
        PloxMatrix3 scale;
        PloxMatrix3::MakeScale(scale, sx, sy);
        mMatrix.MultiplyBy(scale);
    }
}

TWaver::TWaver()
{
    TWaver::Reset();
}

void TWaver::Reset()
{
    StartCounting();
    mStartTime = Now();
}

bool TWaver::IsAtRest() const
{
    const bool stillForGood =
        !bEnabled || (fWaveScaleX == 0.0f && fWaveScaleY == 0.0f && fRotateScale == 0.0f && mOnFinished.empty());
    return stillForGood && mMatrix == Plox::PloxMatrix3();
}

void TWaver::Update()
{
    mTicker.MarkDrawn();
    Move();
    if (bEnabled && !mOnFinished.empty() && fWaveScaleX == 0.0f && fWaveScaleY == 0.0f && fRotateScale == 0.0f)
    {
        // Cleared before the call: the callback may replace itself or drop the waver's owner.
        boost::function<void()> callback;
        callback.swap(mOnFinished);
        callback();
    }
}

void TWaver::Move()
{
    const float now = Now();
    const int32_t steps = mTicker.Take();
    if (!bEnabled)
    {
        mStartTime = now;
        return;
    }
    mMatrix.LoadIdentity();
    float x = 0.0f;
    float y = 0.0f;

    // One step for each update run since the last move; none left once all three have died out.
    for (int32_t i = 0; i < steps && (fWaveScaleX != 0.0f || fWaveScaleY != 0.0f || fRotateScale != 0.0f); ++i)
    {
        if (fXDampingScaleFact != 0.0f && fWaveScaleX != 0.0f)
            fWaveScaleX = Damp(fWaveScaleX, fXDampingScaleFact);
        if (fYDampingScaleFact != 0.0f && fWaveScaleY != 0.0f)
            fWaveScaleY = Damp(fWaveScaleY, fYDampingScaleFact);
        if (fRotDampingScaleFact != 0.0f && fRotateScale != 0.0f)
            fRotateScale = Damp(fRotateScale, fRotDampingScaleFact);
    }

    const float t = now - mStartTime;
    if (fWaveSpeedX != 0.0f && fWaveScaleX != 0.0f)
        x = std::sin(fWaveSpeedX * t) * fWaveScaleX;
    if (fWaveSpeedY != 0.0f && fWaveScaleY != 0.0f)
        y = std::sin(fWaveSpeedY * t) * fWaveScaleY;
    if (fRotateSpeed != 0.0f && fRotateScale != 0.0f)
        PloxMatrix3::MakeRotationDegrees(mMatrix, std::sin(fRotateSpeed * t) * fRotateScale);
    if (x != 0.0f || y != 0.0f)
    {
        PloxMatrix3 translation;
        PloxMatrix3::MakeTranslation(translation, x, y);
        mMatrix.MultiplyBy(translation);
    }
}
