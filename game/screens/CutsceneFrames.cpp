/*
 * Steps a move's speed ramp, and gives the frame classes' virtual destructors their one home.
 */
#include "game/screens/CutsceneFrames.h"

#include "framework/scene/TTransform.h"

CutsceneFrameBase::~CutsceneFrameBase() = default;

CutsceneFrame::~CutsceneFrame() = default;

void CutsceneImageMove::Update(Plox::TTransform& transform, float dt, float fromX, float fromY, float toX,
                               float toY, float rampTime)
{
    mfElapsed += dt;
    // From 0 to 100 over 2 s, a first tick of 0.5 s gives share 0.25, speed 25, shift 12.5.
    const float share = rampTime > 0.0f ? mfElapsed / rampTime : 1.0f;
    const float speedX = fromX + (toX - fromX) * share;
    const float speedY = fromY + (toY - fromY) * share;
    transform.Translate(speedX * dt, speedY * dt);
}
