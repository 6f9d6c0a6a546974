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
        mTransform->Translate(mfVx * dt, mfVy * dt);
}

void cRotationControler::mUpdate(float dt)
{
    if (mTransform)
        mTransform->RotateDegrees(mfSpeed * dt);
}

void cScaleControler::mUpdate(float dt)
{
    if (mTransform)
        mTransform->AddScale(Plox::PloxVector2(mfSx * dt, mfSy * dt));
}

void cScaleControler::mUpdate2(float dt)
{
    if (mTransform)
        mTransform->AddSignedScale(Plox::PloxVector2(mfSx * dt, mfSy * dt));
}
