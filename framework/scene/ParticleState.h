#pragma once

#include "framework/base/PloxMatrix3.h"
#include "framework/scene/pfxColor.h"

namespace PFX
{

// One particle of a system's buffer.
struct ParticleState
{
    Plox::PloxMatrix3 mTransform{false}; // the system's transform at birth (or its last move)
    float mX = 0.0f;                     // local space
    float mY = 0.0f;
    float mVelocityX = 0.0f; // added every update step
    float mVelocityY = 0.0f;
    float mGravity = 0.0f;
    float mRadialAccel = 0.0f;
    float mTangentialAccel = 0.0f;
    float mSpin = 0.0f;
    float mSpinDelta = 0.0f;
    float mSize = 0.0f;
    float mSizeDelta = 0.0f;
    pfxColor mColor;
    pfxColor mSegmentStart[3]; // colour at the start of each colour segment
    pfxColor mSegmentDelta[3]; // change per second within each segment
    float mAge = 0.0f;
    float mTerminalAge = 0.0f;
};

} // namespace PFX
