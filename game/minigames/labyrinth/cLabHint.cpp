/*
 * Adds the velocity to the hint's position on each update and takes the next path point once the
 * mover rests, until the points run out.
 */
#include "game/minigames/labyrinth/cLabHint.h"

cLabHint::cLabHint(int x, int y, boost::shared_ptr<cFinalPath> path, boost::shared_ptr<LabParticle> particle)
    : mPath(std::move(path)), mParticle(std::move(particle))
{
    mMotion.x = LabStandPixel(x);
    mMotion.y = LabStandPixel(y);
    NextPoint();
}

void cLabHint::NextPoint()
{
    // Incrementing first skips point 0, the half-cell the hint starts on, so a one-point path is
    // done already in the constructor.
    ++mPathIndex;
    if (!mPath || mPathIndex >= mPath->GetCount())
    {
        mDone = true;
        mMotion.vx = 0.0f;
        mMotion.vy = 0.0f;
        if (mParticle)
        {
            mParticle->StopEmitting();
        }
        return;
    }
    mMotion.AimAtPathPoint(mPath->GetPoint(mPathIndex));
}

void cLabHint::Update()
{
    if (mDone)
    {
        return;
    }
    mMotion.x += mMotion.vx;
    mMotion.y += mMotion.vy;
    mMotion.ClampToTarget();
    if (mMotion.IsResting())
    {
        NextPoint();
    }
}
