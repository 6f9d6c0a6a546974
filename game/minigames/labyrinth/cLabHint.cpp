#include "game/minigames/labyrinth/cLabHint.h"

#include "game/minigames/labyrinth/LabMotion.h"

cLabHint::cLabHint(int x, int y, boost::shared_ptr<cFinalPath> path, boost::shared_ptr<LabParticle> particle)
    : mX(LabStandPixel(x)), mY(LabStandPixel(y)), mPath(std::move(path)), mParticle(std::move(particle))
{
    NextPoint();
}

void cLabHint::NextPoint()
{
    ++mPathIndex;
    if (!mPath || mPathIndex >= mPath->GetCount())
    {
        mDone = true;
        mVx = 0.0f;
        mVy = 0.0f;
        if (mParticle)
        {
            mParticle->StopEmitting();
        }
        return;
    }
    const cFinalPath::Point& point = mPath->GetPoint(mPathIndex);
    mTargetX = static_cast<std::int16_t>(point.x / 16);
    mTargetY = static_cast<std::int16_t>(point.y / 16);
    mVx = LabAimVelocity(mX, LabStandPixel(mTargetX), kLabPathSpeed);
    mVy = LabAimVelocity(mY, LabStandPixel(mTargetY), kLabPathSpeed);
}

void cLabHint::Update()
{
    if (mDone)
    {
        return;
    }
    mX += mVx;
    mY += mVy;
    LabClampToTarget(mX, mVx, LabStandPixel(mTargetX));
    LabClampToTarget(mY, mVy, LabStandPixel(mTargetY));
    if (mVx == 0.0f && mVy == 0.0f)
    {
        NextPoint();
    }
}
