/*
 * Moves a body in steps under gravity and writes the result to a transform. Each Update integrates
 * velocity into position, corrects floor and wall contacts, tests for rest and then places the
 * transform. The transform's position is read only at construction; afterwards the body's own
 * position overwrites it. A resting body skips its steps until Wake, SetPosition or SetVelocityXY
 * clears the flag.
 */
#include "framework/scene/TSimplePhysic.h"

#include "framework/scene/Clip.h"

#include <boost/bind/bind.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Plox
{

float TSimplePhysic::sGravity = 9.8f;
float TSimplePhysic::sFloorY = 682.0f;
float TSimplePhysic::sLeftWallX = 0.0f;
float TSimplePhysic::sRightWallX = 768.0f;
int TSimplePhysic::sScreenWidth = 1024;
int TSimplePhysic::sScreenHeight = 768;

TSimplePhysic::TSimplePhysic(float width, float height, const boost::shared_ptr<TTransform>& transform)
    : mHalfWidth(width / 2.0f), mHalfHeight(height / 2.0f), mTransform(transform)
{
    if (mTransform)
        mPosition = mTransform->GetAbsolutePosition();
}

namespace
{

boost::shared_ptr<TTransform> TransformOf(const boost::shared_ptr<Clip>& clip)
{
    return clip ? clip->GetTransform() : boost::shared_ptr<TTransform>();
}

} // namespace

TSimplePhysic::TSimplePhysic(float width, float height, const boost::shared_ptr<Clip>& clip)
    : TSimplePhysic(width, height, TransformOf(clip))
{
}

void TSimplePhysic::SetScreenSize(int width, int height)
{
    sScreenWidth = width;
    sScreenHeight = height;
}

// On a screen 1024 wide one unit is 12.8 pixels; in ScaleToScreen, a height of 768 gives 38.4.
float TSimplePhysic::ScaleToScreenWidth(float v)
{
    return v * static_cast<float>(sScreenWidth) / 80.0f;
}

float TSimplePhysic::ScaleToScreen(float v)
{
    return v * static_cast<float>(sScreenHeight) / 20.0f;
}

void TSimplePhysic::ResetSettings()
{
    sGravity = 9.8f;
    sFloorY = 682.0f;
    sLeftWallX = 0.0f;
    sRightWallX = 768.0f;
    sScreenWidth = 1024;
    sScreenHeight = 768;
}

void TSimplePhysic::SetPosition(float x, float y)
{
    mPosition.x = std::max(sLeftWallX, std::min(sRightWallX, x));
    mPosition.y = std::min(sFloorY, y);
    PlaceTransform();
    mResting = false;
}

void TSimplePhysic::SetVelocityXY(float vx, float vy)
{
    mVelocity = PloxVector2(vx, vy);
    mResting = false;
}

void TSimplePhysic::Stop()
{
    // Set before the signal, so a handler that wakes the body or gives it a new velocity keeps it
    // moving.
    mResting = true;
    mStopSignal();
}

TRect<int> TSimplePhysic::GetBounds() const
{
    return TRect<int>(static_cast<int>(mPosition.x - mHalfWidth), static_cast<int>(mPosition.y - mHalfHeight),
                      static_cast<int>(2.0f * mHalfWidth), static_cast<int>(2.0f * mHalfHeight));
}

void TSimplePhysic::PlaceTransform()
{
    if (mTransform)
        mTransform->mTTransformSetTranslationAbsolute(mPosition.x, mPosition.y);
}

void TSimplePhysic::Update(float dt)
{
    if (mResting)
        return;

    const float a = mVelocity.x * dt;
    const float b = mVelocity.y * dt;
    // Uses the velocity from before this step's gravity is added, so the order matters. From
    // standstill with dt 0.1 and gravity 9.8 the fall is 0.049 units, and the speed becomes 0.98.
    const float c = b + sGravity * dt * dt * 0.5f;
    mVelocity.y += sGravity * dt;
    mPosition.x += ScaleToScreenWidth(a);
    mPosition.y += ScaleToScreen(c);

    if (sFloorY <= mPosition.y + mHalfHeight)
    {
        mCollisionSignal(this, TCollisionFloor);
        // The default factor 0.4472136 squared is 0.2, so a bounce keeps a fifth of the kinetic
        // energy.
        mVelocity.y = -mVelocity.y * mBounceFactor;
        mVelocity.x = mVelocity.x * mBounceFactor;
        mPosition.y = sFloorY - mHalfHeight;
    }

    if (mSideBounce)
    {
        if (sLeftWallX >= mPosition.x - mHalfWidth)
        {
            mCollisionSignal(this, TCollisionLeftWall);
            mVelocity.x = -mVelocity.x;
            mPosition.x = sLeftWallX + mHalfWidth;
        }
        if (sRightWallX <= mPosition.x + mHalfWidth)
        {
            mCollisionSignal(this, TCollisionRightWall);
            mVelocity.x = -mVelocity.x;
            mPosition.x = sRightWallX - mHalfWidth;
        }
    }

    const float s = mVelocity.Length();
    // On the floor the gap is 0, so the body rests once its speed is at most about 0.316. The gap
    // keeps a body that is slow at the top of a bounce from stopping in the air.
    if ((sFloorY - mPosition.y - mHalfHeight) + s * s * 0.5f <= 0.05f)
        Stop();

    PlaceTransform();
}

void AddBouncingBodyCommand(const boost::shared_ptr<TSimplePhysic>& body, TCommandManager& manager,
                            float duration)
{
    using namespace boost::placeholders;
    if (duration == 0.0f)
        duration = std::numeric_limits<float>::max();
    // The bound shared pointer keeps the body alive as long as the command holds it.
    manager.AddUpdateCommand(boost::bind(&TSimplePhysic::Update, body, _1), duration, 0.0f);
}

} // namespace Plox
