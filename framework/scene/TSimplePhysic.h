#pragma once

#include "framework/base/PloxVector.h"
#include "framework/graphics/TRect.h"
#include "framework/scene/TCommandManager.h"
#include "framework/scene/TTransform.h"

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

class Clip;

namespace Plox
{

// What a body touched.
enum TCollisionType
{
    TCollisionFloor = 0,
    TCollisionLeftWall = 1,
    TCollisionRightWall = 2
};

// A tiny falling and bouncing body that drives the position of a transform:
// gravity pulls it down, it bounces off the floor line with energy loss and,
// optionally, off two side walls without loss, and it comes to rest on the floor
// when almost without speed. Positions are screen pixels; velocities are physics
// units per second, one unit being screen width / 80 pixels horizontally and
// screen height / 20 pixels vertically. Gravity, floor, walls and the screen size
// are shared by all bodies.
class TSimplePhysic
{
public:
    using CollisionSignal = boost::signals2::signal<void(TSimplePhysic*, TCollisionType)>;
    using StopSignal = boost::signals2::signal<void()>;

    // The body starts at the transform's absolute position, at rest speed but not
    // resting.
    TSimplePhysic(float width, float height, const boost::shared_ptr<TTransform>& transform);
    // Drives the clip's transform (Clip::GetTransform).
    TSimplePhysic(float width, float height, const boost::shared_ptr<Clip>& clip);

    TSimplePhysic(const TSimplePhysic&) = delete;
    TSimplePhysic& operator=(const TSimplePhysic&) = delete;

    // Places the centre, limited to the walls (the left wall wins when they
    // cross) and to at most the floor line; wakes the body.
    void SetPosition(float x, float y);
    void SetPositionV(const PloxVector2& position) { SetPosition(position.x, position.y); }
    void MoveBy(float dx, float dy) { SetPosition(mPosition.x + dx, mPosition.y + dy); }
    // Sets resting and emits the stop signal.
    void Stop();
    // One integration step of dt seconds; nothing while resting.
    void Update(float dt);

    void SetVelocityXY(float vx, float vy);
    void SetVelocity(const PloxVector2& velocity) { SetVelocityXY(velocity.x, velocity.y); }
    PloxVector2 GetVelocity() const { return mVelocity; }
    PloxVector2 GetPosition() const { return mPosition; }
    void Wake() { mResting = false; }
    bool IsResting() const { return mResting; }
    void SetSideBounce(bool sideBounce) { mSideBounce = sideBounce; }
    bool GetSideBounce() const { return mSideBounce; }
    void SetBounce(float factor) { mBounceFactor = factor; }
    float GetBounce() const { return mBounceFactor; }
    float GetHalfWidth() const { return mHalfWidth; }
    float GetHalfHeight() const { return mHalfHeight; }
    boost::shared_ptr<TTransform> GetClip() const { return mTransform; }
    // (x - half width, y - half height, width, height), each truncated toward 0.
    TRect<int> GetBounds() const;

    // Emitted at every floor or wall contact, before the velocity and position
    // are corrected; a handler may change the body and the correction applies
    // to the changed values.
    CollisionSignal& OnCollision() { return mCollisionSignal; }
    StopSignal& OnStop() { return mStopSignal; }

    // Shared settings.
    static void SetGravity(float gravity) { sGravity = gravity; }
    static float GetGravity() { return sGravity; }
    static void SetFloorY(float floorY) { sFloorY = floorY; }
    static float GetFloorY() { return sFloorY; }
    // The application writes its screen size here at start-up.
    static void SetScreenSize(int width, int height);
    static float ScaleToScreenWidth(float v);
    static float ScaleToScreen(float v);
    // Back to the start values (gravity 9.8, floor 682, walls 0 and 768, screen
    // 1024 x 768), for tests.
    static void ResetSettings();

    // The walls, written directly by game code.
    static float sLeftWallX;
    static float sRightWallX;

private:
    void PlaceTransform();

    static float sGravity;
    static float sFloorY;
    static int sScreenWidth;
    static int sScreenHeight;

    bool mResting = false;
    bool mSideBounce = true;
    PloxVector2 mPosition;
    PloxVector2 mVelocity;
    float mHalfWidth = 0.0f;
    float mHalfHeight = 0.0f;
    float mBounceFactor = 0.4472136f;
    boost::shared_ptr<TTransform> mTransform;
    CollisionSignal mCollisionSignal;
    StopSignal mStopSignal;
};

// Runs the body in an update command of the given duration without delay; a
// duration of exactly 0 makes a command that never ends by itself.
void AddBouncingBodyCommand(const boost::shared_ptr<TSimplePhysic>& body, TCommandManager& manager,
                            float duration);

} // namespace Plox
