/*
 * Advances a node by the controller's speed times dt on each call, so the total change follows the
 * elapsed time and not the number of calls; a controller without a node does nothing.
 */
#include "game/core/TransformControlers.h"

#include "framework/scene/TFader.h"
#include "framework/scene/TTransform.h"

void cFaderControler::mUpdate(float dt)
{
    if (mFader)
        mFader->AddAlpha(mfSpeed * dt);
}

void cMoveControler::mUpdate(float dt)
{
    if (mTransform)
        mTransform->TranslateByVector(mVelocity * dt);
}

void cRotationControler::mUpdate(float dt)
{
    if (mTransform)
        mTransform->RotateDegrees(mfSpeed * dt);
}

void cScaleControler::mUpdate(float dt)
{
    if (mTransform)
        mTransform->AddScale(mScaleSpeed * dt);
}

void cScaleControler::mUpdate2(float dt)
{
    if (mTransform)
        mTransform->AddSignedScale(mScaleSpeed * dt);
}
