// The moving gate of the memo board: its rise, halt and fall under the gravity of each phase,
// the floor contact that stops it and opens it for play, the bang and the shake of the scene,
// the jewels' collisions, their kick at the first floor contact, and the sparkles that show
// the jewels of a new board.

#include "game/minigames/memo/TMemoBoard.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Path.h"
#include "framework/scene/PathWalker.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TParticleRenderable.h"
#include "framework/scene/TTransformTree.h"
#include "framework/scene/pfxParticleManager.h"
#include "framework/scene/pfxParticleSystem.h"
#include "framework/base/MTRand.h"
#include "game/core/ScreenHost.h"

#include <boost/bind/bind.hpp>

#include <cmath>

namespace
{
constexpr const char* kGateSound = "SOUND_MEMO_GATE_MOVE";
// The squared speed above which a jewel's floor contact shows a bang.
constexpr float kHardContact = 2.0f;
// A jewel pushed off a wall it touches without horizontal speed.
constexpr float kWallPush = 0.1f;
// The lowest volumes of the gate's and the jewels' collision sounds.
constexpr float kGateVolumeFloor = 0.5f;
constexpr float kJewelVolumeFloor = 0.05f;
// Scatter: the new vertical velocity is the old one over this.
constexpr float kScatterDamping = 1.5f;
} // namespace

// Moves the gate and its jewels as one piece: all get the same vertical speed, negative being up,
// and gravity is zero so that the speed stays constant. Bodies must exist for the first
// miJewelCount jewels, as they are used unchecked. The board objects switched off here come back
// on in OnGateStopped.
void TMemoBoard::MoveGate(float speed)
{
    // Gravity is static, one value shared by all bodies, so each phase of the gate changes it for
    // the jewels too.
    Plox::TSimplePhysic::SetGravity(MemoRules::kGravityMoving);
    if (mBoardBody)
        mBoardBody->SetVelocityXY(0.0f, speed);
    for (int i = 0; i < miJewelCount; ++i)
        mJewelBodies[std::size_t(i)]->SetVelocityXY(0.0f, speed);
    PlaySoundNamed(kGateSound, 0, 1.0, true, 1.1f, true);
    SetBoardObjectsActive(false);
}

// Only the speeds are cleared; gravity stays as the current phase set it.
void TMemoBoard::StopGate()
{
    if (mBoardBody)
        mBoardBody->SetVelocityXY(0.0f, 0.0f);
    for (int i = 0; i < miJewelCount; ++i)
        mJewelBodies[std::size_t(i)]->SetVelocityXY(0.0f, 0.0f);
}

void TMemoBoard::BeginGateDrop()
{
    // The pull brakes the rise before the fall: a gate going up at -6 has, after 0.75 s under
    // gravity 8, a speed of -6 + 8 * 0.75 = 0, so DropGate starts from about a standstill.
    // Changing one of these three constants alone would upset that balance.
    Plox::TSimplePhysic::SetGravity(MemoRules::kGravitySlowing);
    AddCommand([this] { DropGate(); }, MemoRules::kSlowTime);
}

// Starts the fall and connects the handlers that react to its end. Each call adds new slots, so
// those of an earlier drop must have been removed through DisconnectBoardHandlers and
// DisconnectJewelHandlers, or one contact would be handled twice.
void TMemoBoard::DropGate()
{
    using namespace boost::placeholders;
    Plox::TSimplePhysic::SetGravity(MemoRules::kGravityFalling);
    if (mBoardBody)
    {
        mBoardBody->OnCollision().connect(boost::bind(&TMemoBoard::OnBoardCollision, this, _1, _2));
        mBoardBody->OnStop().connect(boost::bind(&TMemoBoard::OnGateStopped, this));
    }
    for (int i = 0; i < miJewelCount; ++i)
    {
        Plox::TSimplePhysic& body = *mJewelBodies[std::size_t(i)];
        body.OnCollision().connect(boost::bind(&TMemoBoard::OnJewelCollision, this, _1, _2));
        // Connected after OnJewelCollision, and slots run in the order of connection, so the sound
        // and the bang are worked out from the impact speed before the kick alters it. The
        // connection is kept so that ScatterJewel can remove itself alone.
        mScatterConnections[std::size_t(i)] =
            body.OnCollision().connect(boost::bind(&TMemoBoard::ScatterJewel, this, i, _1, _2));
    }
    PlaySoundNamed(kGateSound, 0, 1.0, true, 0.4f, true);
}

// Removes the collision slots only; the stop slot is removed by OnGateStopped.
void TMemoBoard::DisconnectBoardHandlers()
{
    if (mBoardBody)
        mBoardBody->OnCollision().disconnect_all_slots();
}

// Takes off the kick together with the collision sound, as both hang on the same signal.
void TMemoBoard::DisconnectJewelHandlers(int jewel)
{
    mJewelBodies[std::size_t(jewel)]->OnCollision().disconnect_all_slots();
}

void TMemoBoard::OnBoardCollision(Plox::TSimplePhysic* body, Plox::TCollisionType type)
{
    if (type != Plox::TCollisionFloor || body == nullptr)
        return;
    // Read before Stop below, which ends the motion the volume depends on. With the floor value of
    // 0.5, speeds up to about 3.5 play at half volume and speeds from 5 at full.
    const float speed = body->GetVelocity().Length();
    PlaySoundNamed("SOUND_BOARD_COLLISION", 0, MemoRules::CollisionVolume(speed, kGateVolumeFloor), false, -1.0f,
                   false);
    // Stopped at the first contact: the stop signal opens the gate now, so it does not bounce.
    body->Stop();
    // The jewels share this value, so from the gate's landing on they move under 9.8 instead of
    // 98.
    Plox::TSimplePhysic::SetGravity(MemoRules::kGravityDefault);
    BangBoard();
}

void TMemoBoard::OnGateStopped()
{
    // From now on TickDelta also spreads jewels that lie over one another on the floor.
    mbGateOpen = true;
    // Once per drop.
    if (mBoardBody)
        mBoardBody->OnStop().disconnect_all_slots();
    SetObjectActive(mAcceptButton, true);
    SetBoardObjectsActive(true);
    SetObjectActive(mResetButton, true);
}

void TMemoBoard::BangBoard()
{
    mBangNode.reset(new Plox::TTransformTree);
    const Plox::PloxVector2 at = mBoardBody->GetPosition();
    // The position is the body's middle, so adding the half height puts the burst at the gate's
    // lower edge. Without a particle the burst is left out, but the shake below still runs.
    const boost::shared_ptr<PFX::pfxParticleSystem> bang =
        SpawnParticle("PARTICLE_BOARD_BANG", at.x, at.y + mBoardBody->GetHalfHeight(), false);
    if (bang)
    {
        mBangNode->SetRenderable(boost::shared_ptr<Plox::TRenderable>(new Plox::TParticleRenderable(bang)));
        if (mBangClip)
            mBangClip->CreateChild(mBangNode, "");
    }
    for (const char* clipPath : {"_root.shake1", "_root.shake2", "_root.shake3"})
    {
        const boost::shared_ptr<Clip> clip = RequiredClip(clipPath);
        if (!clip)
            continue;
        // Each clip gets its own walker, and all start without delay, so the scene's parts shake
        // together; a missing clip is left out without stopping the others.
        const boost::shared_ptr<PathWalker> walker(new PathWalker(clip));
        AddShakePath(*walker);
        AddPathWalkerCommand(walker, GetCommands(), 0.0f);
    }
}

// The steps add up to zero (10 - 18 + 16 - 12 + 10 - 8 + 2), so a clip ends where it began; a
// changed table must keep that sum or the scene would stay shifted after each bang. Seven steps of
// 0.05 s make 0.35 s.
void TMemoBoard::AddShakePath(PathWalker& walker)
{
    for (const int offset : MemoRules::kShakeOffsets)
        walker.AddLinePath(LinePath(MemoRules::kShakeStep, Plox::PloxVector2(0.0f, float(offset))));
}

void TMemoBoard::OnJewelCollision(Plox::TSimplePhysic* body, Plox::TCollisionType type)
{
    if (body == nullptr)
        return;
    const float speed = body->GetVelocity().Length();
    const Plox::PloxVector2 at = body->GetPosition();
    PlaySoundNamed("SOUND_ITEM_COLLISION", MemoRules::CollisionPan(at.x, Plox::TSimplePhysic::sRightWallX),
                   MemoRules::CollisionVolume(speed, kJewelVolumeFloor), false, -1.0f, false);
    const Plox::PloxVector2 velocity = body->GetVelocity();
    // Acts only at a horizontal speed of exactly zero, pushing away from the wall that was touched
    // and keeping the vertical speed.
    if (velocity.x == 0.0f)
    {
        if (type == Plox::TCollisionLeftWall)
            body->SetVelocityXY(kWallPush, velocity.y);
        else if (type == Plox::TCollisionRightWall)
            body->SetVelocityXY(-kWallPush, velocity.y);
    }
    // Compared as a square to spare the root: the limit of 2 is a speed of about 1.41. Softer
    // floor contacts make a sound but show no burst.
    const float squared = body->GetVelocity().x * body->GetVelocity().x + body->GetVelocity().y * body->GetVelocity().y;
    if (type == Plox::TCollisionFloor && squared > kHardContact)
        SpawnParticle("PARTICLE_ITEM_BANG", at.x, at.y + body->GetHalfHeight() - 10.0f, true);
}

// Gives a jewel its sideways kick. The type is not looked at, so whichever contact comes first
// uses the kick up.
void TMemoBoard::ScatterJewel(int jewel, Plox::TSimplePhysic* body, Plox::TCollisionType /*type*/)
{
    // The first contact only: the kick is given once per drop.
    mScatterConnections[std::size_t(jewel)].disconnect();
    if (body == nullptr)
        return;
    const Plox::PloxVector2 velocity = body->GetVelocity();
    const Plox::PloxVector2 board = mBoardBody->GetPosition();
    // With a noise of 10, a jewel half the gate's half-width left of its centre gets vx + 10 - 15
    // - 15 = vx - 20.
    const float vx = MemoRules::ScatterVelocityX(velocity.x, Plox::RandomFloat(30.0f), body->GetPosition().x, board.x,
                                                 mBoardBody->GetHalfWidth());
    body->SetVelocity(Plox::PloxVector2(vx, velocity.y / kScatterDamping));
}

void TMemoBoard::ShowJewelsAppearing(const std::string& particle)
{
    // For an unknown particle the duration is 0, so the images, glows and sound below follow
    // without a wait.
    PFX::pfxParticleSystem* const info = mHost != nullptr ? mHost->FindParticle(particle) : nullptr;
    const float duration = info != nullptr ? info->GetDuration() : 0.0f;
    for (int i = 0; i < miJewelCount; ++i)
    {
        const Plox::PloxVector2 at = mJewelBodies[std::size_t(i)]->GetPosition();
        const boost::shared_ptr<Clip> clip = SpawnSceneParticle(particle, at.x + MemoRules::kAppearingShiftX, at.y);
        if (clip)
        {
            // The half circles go right and left by turns, each by twice its radius: 100 - 100 +
            // 80 - 60 + 40 - 20 = 40. That cancels kAppearingShiftX, so the sparkle ends on the
            // jewel. New radii have to keep this sum equal to the shift.
            const boost::shared_ptr<PathWalker> walker(new PathWalker(clip));
            for (const MemoRules::Arc& arc : MemoRules::kAppearingArcs)
                walker->AddCirclePath(CirclePath(arc.radius, arc.startAngle, 180.0f, MemoRules::kAppearingSpeed));
            AddPathWalkerCommand(walker, GetCommands(), 0.0f);
        }
        // Captured by value, so the sparkles are for the count of this moment even if miJewelCount
        // has changed when the command runs.
        const int count = miJewelCount;
        AddCommand(
            [this, count]
            {
                SpawnParticleAtJewels("PARTICLE_SIGN_SPARKLE2", count);
                ShowJewelImages(true);
            },
            duration);
    }
    AddCommand([this] { ShowGlows(); }, duration);
    PlaySoundNamed("SOUND_MEMO_STARS_FLYING", 0, 1.0, false, -1.0f, false);
    AddScreenCommand([this] { PlaySoundNamed("SOUND_MEMO_JEWEL_SHOW", 0, 1.0, false, -1.0f, false); }, 0.0f,
                     duration);
}

// Handles the jewels in index order, and each is tested against the places the earlier ones have
// already been moved to. Of two on one spot, the lower index moves and the other then lies clear.
void TMemoBoard::SpreadJewelsOnTheFloor()
{
    const auto onTheFloor = [this](const Plox::TSimplePhysic& body)
    {
        // The jewel in the player's hand is not moved here, and half a pixel of tolerance absorbs
        // rounding in the resting height.
        return body.IsResting() && &body != mDragged.get() &&
               std::abs(body.GetPosition().y + body.GetHalfHeight() - Plox::TSimplePhysic::GetFloorY()) < 0.5f;
    };
    // Whether jewel i, its middle at x on the floor, would overlap another jewel.
    const auto overlaps = [this](int i, float x)
    {
        const Plox::TSimplePhysic& body = *mJewelBodies[std::size_t(i)];
        for (int j = 0; j < miJewelCount; ++j)
        {
            const Plox::TSimplePhysic& other = *mJewelBodies[std::size_t(j)];
            if (j == i)
                continue;
            // Strictly less, so jewels that just touch count as clear: with half-widths of 20,
            // middles at 500 and 540 do not overlap.
            if (std::abs(other.GetPosition().x - x) < body.GetHalfWidth() + other.GetHalfWidth() &&
                std::abs(other.GetPosition().y - body.GetPosition().y) < body.GetHalfHeight() + other.GetHalfHeight())
                return true;
        }
        return false;
    };
    for (int i = 0; i < miJewelCount; ++i)
    {
        Plox::TSimplePhysic& body = *mJewelBodies[std::size_t(i)];
        const float x = body.GetPosition().x;
        if (!onTheFloor(body) || !overlaps(i, x))
            continue;
        // Outwards from where it lies, a pixel at a time, within the side limits.
        for (float step = 1.0f; step < Plox::TSimplePhysic::sRightWallX - Plox::TSimplePhysic::sLeftWallX; step += 1.0f)
        {
            // The right side is tried first at each distance, so it wins a tie. The limits hold
            // for the jewel's middle, not its edge. If no step finds room, the jewel stays where
            // it is and is tried again on the next tick.
            float to = 0.0f;
            if (x + step <= Plox::TSimplePhysic::sRightWallX && !overlaps(i, x + step))
                to = x + step;
            else if (x - step >= Plox::TSimplePhysic::sLeftWallX && !overlaps(i, x - step))
                to = x - step;
            else
                continue;
            body.SetPosition(to, body.GetPosition().y);
            // Stopped again after the move so that it rests at the new place.
            body.Stop();
            break;
        }
    }
}
