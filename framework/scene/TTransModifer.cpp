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
    mLastTime = Now();
    mAngle = 0.0f;
}

void TRotator::Update()
{
    const float now = Now();
    if (!bEnabled)
    {
        // Resumes without a jump when enabled again.
        mLastTime = now;
        return;
    }
    mMatrix.LoadIdentity();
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
    if (mAngle != 0.0f)
    {
        PloxMatrix3 rotation;
        PloxMatrix3::MakeRotationDegrees(rotation, mAngle);
        mMatrix.MultiplyBy(rotation);
    }
}

TScaler::TScaler()
{
    TScaler::Reset();
}

void TScaler::Reset()
{
    mStartTime = Now();
    fScaleX = 0.0f;
    fScaleY = 0.0f;
}

void TScaler::Update()
{
    const float now = Now();
    if (!bEnabled)
    {
        // Resumes in phase 0 when enabled again.
        mStartTime = now;
        return;
    }
    mMatrix.LoadIdentity();
    float sx = 1.0f;
    float sy = 1.0f;
    if (fXDampingScaleFact != 0.0f)
        fScaleX = Damp(fScaleX, fXDampingScaleFact);
    if (fYDampingScaleFact != 0.0f)
        fScaleY = Damp(fScaleY, fYDampingScaleFact);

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
    const float now = Now();
    if (!bEnabled)
    {
        mStartTime = now;
        return;
    }
    mMatrix.LoadIdentity();
    float x = 0.0f;
    float y = 0.0f;

    if (fXDampingScaleFact != 0.0f && fWaveScaleX != 0.0f)
        fWaveScaleX = Damp(fWaveScaleX, fXDampingScaleFact);
    if (fYDampingScaleFact != 0.0f && fWaveScaleY != 0.0f)
        fWaveScaleY = Damp(fWaveScaleY, fYDampingScaleFact);
    if (fRotDampingScaleFact != 0.0f && fRotateScale != 0.0f)
        fRotateScale = Damp(fRotateScale, fRotDampingScaleFact);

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

    if (!mOnFinished.empty() && fWaveScaleX == 0.0f && fWaveScaleY == 0.0f && fRotateScale == 0.0f)
    {
        // Cleared before the call: the callback may replace itself or drop the waver's owner.
        boost::function<void()> callback;
        callback.swap(mOnFinished);
        callback();
    }
}
