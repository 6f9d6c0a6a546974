/*
 * Moves the character over the half-cell grid. Update advances it toward a target stand pixel and,
 * once it rests there, either takes the next corner of a path or lets OnStepDone collect a key,
 * obey an arrow or go straight on. mMoving says whether Update does anything, and mFollowingPath
 * which of the two follows an arrival. A blocked walk ends in mOnStopped, a finished path in
 * mOnWalkBackDone.
 */
#include "game/minigames/labyrinth/cLabCharacter.h"

#include "framework/base/Log.h"

cLabCharacter::cLabCharacter(LabBoard& level, int x, int y) : mLevel(level), mDirection(kLabRight)
{
    PlaceAt(x, y);
}

// Drops any walk or path without calling its callbacks. The target is set to the same half-cell,
// so the mover is at rest; the facing direction is kept.
void cLabCharacter::PlaceAt(int x, int y)
{
    Stop();
    mFollowingPath = false;
    mPath.reset();
    mCellX = static_cast<std::int16_t>(x);
    mCellY = static_cast<std::int16_t>(y);
    mMotion.targetX = mCellX;
    mMotion.targetY = mCellY;
    mMotion.x = LabStandPixel(x);
    mMotion.y = LabStandPixel(y);
}

void cLabCharacter::Stop()
{
    mMoving = false;
    mMotion.vx = 0.0f;
    mMotion.vy = 0.0f;
}

// Changes nothing when the neighbour is blocked, so callers can try another direction. From
// half-cell 3 to 4 the pixel goes from 128 to 168: at 0.99 per tick that takes 41 ticks, the last
// one cut short by the clamp.
bool cLabCharacter::StartStep(int direction)
{
    const int x = mCellX + LabStepX(direction);
    const int y = mCellY + LabStepY(direction);
    if (!mLevel.IsOpen(x, y))
    {
        return false;
    }
    mMotion.targetX = static_cast<std::int16_t>(x);
    mMotion.targetY = static_cast<std::int16_t>(y);
    mMotion.vx = kLabWalkSpeed * static_cast<float>(LabStepX(direction));
    mMotion.vy = kLabWalkSpeed * static_cast<float>(LabStepY(direction));
    mDirection = static_cast<std::uint8_t>(direction);
    mMoving = true;
    return true;
}

bool cLabCharacter::StartWalk()
{
    if (mMoving)
    {
        return true;
    }
    // The order decides, not the way the character faces: with right and down both open, it goes
    // right.
    for (int direction : {kLabUp, kLabRight, kLabDown, kLabLeft})
    {
        if (StartStep(direction))
        {
            return true;
        }
    }
    return false;
}

// Point 0 is where the route begins, and NextPathPoint counts up before it reads, so the first
// target is point 1. A null path or one with a single point ends at once, with mOnWalkBackDone
// called from inside this method.
void cLabCharacter::FollowPath(const boost::shared_ptr<cFinalPath>& path)
{
    mPath = path;
    mPathIndex = 0;
    mMoving = true;
    mFollowingPath = true;
    NextPathPoint();
}

void cLabCharacter::NextPathPoint()
{
    ++mPathIndex;
    if (!mPath || mPathIndex >= mPath->GetCount())
    {
        // The state is cleared before the callback, so whatever the callback starts is not undone
        // afterwards.
        Stop();
        mFollowingPath = false;
        if (mOnWalkBackDone)
        {
            mOnWalkBackDone();
        }
        return;
    }
    // A corner at (56, 24) is half-cell (3, 1), so the target is pixel (128, 48). If the character
    // already stands there, both speeds are 0 and the next Update moves on to the following point.
    mMotion.AimAtPathPoint(mPath->GetPoint(mPathIndex));
    if (mMotion.vx != 0.0f)
    {
        mDirection = mMotion.vx > 0.0f ? kLabRight : kLabLeft;
    }
    if (mMotion.vy != 0.0f)
    {
        mDirection = mMotion.vy > 0.0f ? kLabDown : kLabUp;
    }
}

void cLabCharacter::Update()
{
    if (!mMoving || mFrozen)
    {
        return;
    }
    const float x = mMotion.x + mMotion.vx;
    const float y = mMotion.y + mMotion.vy;
    // The half-cell follows the pixel and so changes in mid-step: walking left from 128 to 88 it
    // becomes 2 below pixel 120, walking right to 168 it becomes 4 only from 160.
    const int cellX = LabHalfCellOf(x);
    const int cellY = LabHalfCellOf(y);
    if (!mLevel.IsOpen(cellX, cellY))
    {
        // Steps only start toward open half-cells, so this does not happen;
        // should it, the character stands on the half-cell it is in.
        mMotion.x = LabStandPixel(mCellX);
        mMotion.y = LabStandPixel(mCellY);
        mMotion.vx = 0.0f;
        mMotion.vy = 0.0f;
        WriteLog("Kolizja - nie powinna występować !");
    }
    else
    {
        mMotion.x = x;
        mMotion.y = y;
        mCellX = static_cast<std::int16_t>(cellX);
        mCellY = static_cast<std::int16_t>(cellY);
        mMotion.ClampToTarget();
    }
    if (!mMotion.IsResting())
    {
        return;
    }
    // On the walk back OnStepDone is skipped, so keys and arrows along the route are left alone.
    if (mFollowingPath)
    {
        NextPathPoint();
        return;
    }
    // Cleared first because OnStepDone may set it again through StartStep; if it does not,
    // mOnStopped finds the character at rest.
    mMoving = false;
    OnStepDone();
}

void cLabCharacter::OnStepDone()
{
    LabEffects& effects = mLevel.GetEffects();
    const float spotX = mLevel.GetOriginX() + mMotion.x;
    const float spotY = mLevel.GetOriginY() + mMotion.y + 4.0f;
    if (mLevel.HasKey(mCellX, mCellY))
    {
        effects.PlaySound(LabNames::kSoundKeyCollect, false);
        mLevel.TakeKey(mCellX, mCellY);
        effects.Spawn(LabNames::kParticleKeyCollect, spotX, spotY);
    }
    cLabArrow* arrow = mLevel.GetArrow(mCellX, mCellY);
    // An arrow that points at a wall is ignored and stays on the board; the character then tries
    // to go straight on.
    if (arrow != nullptr && arrow->mAlive != 0 &&
        mLevel.IsOpen(mCellX + LabStepX(arrow->mDirection), mCellY + LabStepY(arrow->mDirection)))
    {
        effects.Spawn(LabNames::kParticleArrowDisappear, spotX, spotY);
        StartStep(arrow->mDirection);
        // Marked before RemoveArrow, after which the pointer may no longer be valid. StartStep
        // changed only the target, so mCellX and mCellY still name the arrow's half-cell.
        arrow->mAlive = 0;
        mLevel.RemoveArrow(mCellX, mCellY);
        return;
    }
    if (StartStep(mDirection))
    {
        return;
    }
    effects.PlaySound(LabNames::kSoundBadMove, false);
    if (mOnStopped)
    {
        mOnStopped();
    }
}
