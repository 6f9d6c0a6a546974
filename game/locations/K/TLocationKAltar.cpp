// Location K's second hall: the essences on the altar, the element blasts, the fire projectiles
// that fall short or hit the target, the explosion, the balloons of K2 and the hand-over to L.

#include "game/locations/K/TLocationK.h"

#include "framework/base/Log.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Path.h"
#include "framework/scene/PathWalker.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TCommand.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/cBezierPath.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/Item.h"
#include "game/core/TakeUseHints.h"
#include "game/locations/K/TLocationKTables.h"
#include "game/screens/LocationFactory.h"

#include <boost/bind/bind.hpp>

namespace
{
// Counted from the moment an essence is laid on the altar: mK2Altar starts the element's particle
// at once and mK2ClearEssence stops it when this delay has run.
constexpr float kEssenceClearDelay = 2.0f;
// Sets both how long an element blast burns and how long the text after a fruitless essence waits,
// so the text comes up as the blast ends.
constexpr float kBlastTime = 3.0f;
constexpr float kBalloonTime = 4.0f;
// Counted from the start of mK2Explosion and meant to outlast its other steps. Balloon 2 opens at
// 1.5 s and closes kBalloonTime later, at 5.5 s, just before the exit at 6 s.
constexpr float kFinishDelay = 6.0f;
// Holds both sets of blast effects, the plain ones for turned heads and the "Up" ones for heads
// not yet turned, so a launch can stop all six without knowing which set ran last.
const char* const kEffects[] = {"_root.Effect1",   "_root.Effect2",   "_root.Effect3",
                                "_root.EffectUp1", "_root.EffectUp2", "_root.EffectUp3"};

// Indexes kElements without a check, so callers must pass 0 to 3. An element called "Fire" gives
// "_root.FireParticle".
std::string ElementParticle(int element)
{
    return "_root." + std::string(LocationK::kElements[element]) + "Particle";
}
} // namespace

// --- the altar ---

eUseResult TLocationK::mK2AltarUse(ActiveObject& /*altar*/, boost::shared_ptr<Item>& item)
{
    // Tests the item's type and not its name, so every essence goes to mK2Altar; anything else, an
    // empty pointer included, goes to MacheteWarning.
    if (item && item->msType == "Essence")
        return mK2Altar(item);
    return MacheteWarning(item, "MacheteAltarWarning");
}

// Passes the held item itself and not a copy, so the reset inside mK2Altar also empties mHeldItem.
// With an empty hand mK2Altar returns before it changes anything.
void TLocationK::mmK2AltarClick(ActiveObject& /*altar*/)
{
    mK2Altar(mHeldItem);
}

// Uses up the essence and picks the outcome by its name: fire launches the projectiles, the other
// three elements give a blast. Past the null check every path resets the caller's own pointer, and
// only fire with the heads turned returns eUseSuccess.
eUseResult TLocationK::mK2Altar(boost::shared_ptr<Item>& item)
{
    if (!item)
        return eUseFailure;
    const std::string name = item->msName;
    // The matching index is bound into the delayed clearing, so the particle started here is the
    // one stopped later. That clearing is also what lets K1's sources give the next essence.
    for (int element = 0; element < 4; ++element)
        if (name == std::string(LocationK::kElements[element]) + "Essence")
        {
            SetParticleStoppedIn(ElementParticle(element), mSubGameK2.mScene.get(), false);
            AddScreenCommand(boost::bind(&TLocationK::mK2ClearEssence, this, element), 0.0f, kEssenceClearDelay);
        }
    if (name == "FireEssence")
    {
        // Read once, so that the exits, the flight and the return value agree on one outcome.
        const bool hit = mbHeadsRotated;
        if (hit)
        {
            // A hit leads on to the next location, so the ways back to K1 are closed before the
            // projectiles fly.
            if (mpK2GotoK1)
                mpK2GotoK1->mSetActive(false);
            if (mpK2ArrowK1)
                mpK2ArrowK1->Enable(false);
        }
        else
        {
            mShowBaloonK2(1, true);
            const std::wstring text = StringText("K2_FIRE_ON_ALTAR");
            AddScreenCommand([this, text] { ShowTimedMessage(text, 0.2f); }, 0.0f, kBlastTime, false);
        }
        mK2LaunchParticles(hit);
        item.reset();
        return hit ? eUseSuccess : eUseFailure;
    }
    // The blast numbers 0, 1 and 2 mean water, earth and air; they select both the sound and the
    // effect clip.
    if (name == "WaterEssence")
        mK2LaunchParticles2(0);
    else if (name == "EarthEssence")
        mK2LaunchParticles2(1);
    else if (name == "AirEssence")
        mK2LaunchParticles2(2);
    // Raises again the hint that mK1PostumentClick sets to 0 when an essence is taken from sources
    // 2 to 4. Fire has already returned above and leaves the hint alone.
    if (mpEssenceHint[0])
        mpEssenceHint[0]->SetCount(1);
    item.reset();
    return eUseFailure;
}

void TLocationK::mK2ClearEssence(int element)
{
    // An index outside 0 to 3 skips the particle but still reaches the check on mbEssenceTaken
    // below.
    if (element >= 0 && element < 4)
        SetParticleStoppedIn(ElementParticle(element), mSubGameK2.mScene.get(), true);
    // A clearing restored from a state saved inside its 2 s would otherwise free K1's sources
    // while a newer essence is out.
    if (!AnyEssenceExists())
        mbEssenceTaken = false;
}

void TLocationK::mK2ClearEssences()
{
    for (int element = 0; element < 4; ++element)
        mK2ClearEssence(element);
    // Drops the flag outright, even while an essence still exists, a case in which mK2ClearEssence
    // alone would keep it set.
    mbEssenceTaken = false;
}

// --- element blasts ---

void TLocationK::mK2LaunchParticles2(int blast)
{
    if (blast < 0 || blast > 2)
        return;
    Scene* scene = mSubGameK2.mScene.get();
    // A blast started within 3 s of another would otherwise burn together with it.
    for (const char* effect : kEffects)
        SetParticleStoppedIn(effect, scene, true);
    PlayEffect(LocationK::kBlastSounds[blast]);
    // Blasts count from 0 and clips from 1: blast 1 (earth) plays "_root.EffectUp2" before the
    // heads turn and "_root.Effect2" afterwards.
    const std::string path = std::string(mbHeadsRotated ? "_root.Effect" : "_root.EffectUp") + std::to_string(blast + 1);
    SetParticleStoppedIn(path, scene, false);
    AddCommand(boost::bind(&TLocationK::mK2StopParticles2, this, blast), kBlastTime);
    mShowBaloonK2(1, true);
    const std::wstring text = SceneText(mSubGameK2, "NothingHappened");
    AddScreenCommand([this, text] { ShowTimedMessage(text, 0.2f); }, 0.0f, kBlastTime, false);
}

void TLocationK::mK2StopParticles2(int blast)
{
    if (blast < 0 || blast > 2)
        return;
    const std::string path = std::string(mbHeadsRotated ? "_root.Effect" : "_root.EffectUp") + std::to_string(blast + 1);
    SetParticleStoppedIn(path, mSubGameK2.mScene.get(), true);
}

// --- fire projectiles ---

void TLocationK::mK2LaunchParticles(bool hit)
{
    Scene* scene = mSubGameK2.mScene.get();
    SetParticleStoppedIn("_root.Projectile1", scene, false);
    SetParticleStoppedIn("_root.Projectile2", scene, false);
    for (const char* effect : kEffects)
        SetParticleStoppedIn(effect, scene, true);
    if (hit)
        for (const auto& target : mpTargets)
            if (target)
                target->mSetActive(false);
    const boost::shared_ptr<Clip> first = scene->GetClipAs("_root.Projectile1");
    const boost::shared_ptr<Clip> second = scene->GetClipAs("_root.Projectile2");
    if (!first || !second)
    {
        WriteLog("No particle!");
        return;
    }
    // A missed shot can be repeated and its flight moves the clips, so each launch first puts them
    // back at their stored starting points.
    first->SetTranslation(mProjectilePos[0][0], mProjectilePos[0][1]);
    second->SetTranslation(mProjectilePos[1][0], mProjectilePos[1][1]);
    PlayEffect("SND_MK_FIRE_BLOW");

    const boost::shared_ptr<PathWalker> walker1(new PathWalker(first));
    const boost::shared_ptr<PathWalker> walker2(new PathWalker(second));
    if (hit)
    {
        walker1->AddCirclePath(CirclePath(450.0f, -45.0f, 60.0f, -500.0f));
        walker2->AddCirclePath(CirclePath(350.0f, -135.0f, 44.0f, 300.0f));
    }
    else
    {
        if (const boost::shared_ptr<cBezierPath> drawn = scene->FindContentAs<cBezierPath>("_root.Bezier1"))
        {
            // Changed as a copy, so the duration and offset set here do not alter the curve kept
            // in the scene. With the projectile at (300, 200) the offset becomes (-300, -200).
            cBezierPath path(*drawn);
            path.mDuration = 1.0f;
            const Plox::PloxVector2 at = first->GetPosition();
            path.mOffset = Plox::PloxVector2(-at.x, -at.y);
            walker1->AddPath(path);
        }
        else
            walker1->AddCirclePath(CirclePath(450.0f, -110.0f, 50.0f, -500.0f));
        walker2->AddCirclePath(CirclePath(550.0f, -40.0f, 26.0f, 300.0f));
        // The delay equals the 1 s given to the drawn curve, so the sound falls where the first
        // projectile ends that flight.
        PlaySoundNamedDelayed(1.0f, "SND_MK_FIRE_TO_LAVA", 0, 1.0, false, -1.0f, false);
    }
    AddPathWalkerCommand(walker1, mCommands, 0.0f);
    const TCommandManager::CommandPtr flight = AddPathWalkerCommand(walker2, mCommands, 0.0f);
    // Only the second projectile's flight carries the follow-up, so the explosion or the stop is
    // run once per launch and not once per projectile.
    if (flight)
        flight->AddOnFinish(hit ? boost::bind(&TLocationK::mK2Explosion, this)
                                : boost::bind(&TLocationK::mK2PauseParticles, this));
}

void TLocationK::mK2PauseParticles()
{
    SetParticleStoppedIn("_root.Projectile1", mSubGameK2.mScene.get(), true);
    SetParticleStoppedIn("_root.Projectile2", mSubGameK2.mScene.get(), true);
}

// --- the explosion ---

void TLocationK::mK2Explosion()
{
    Scene* k2 = mSubGameK2.mScene.get();
    mK2PauseParticles();
    SetParticleStoppedIn("_root.Explosion", k2, false);
    // The target is present in both halls, so K2 and K3 change together; otherwise the player
    // would find it intact in one of them.
    for (Scene* scene : {k2, mSubGameK3.mScene.get()})
    {
        SetClipEnabledIn("_root.Target", scene, false);
        SetClipEnabledIn("_root.TargetAnim", scene, true);
        if (const auto anim = scene->FindContentAs<Plox::TImageExRenderable>("_root.TargetAnim"))
            anim->RestartAnimation();
    }
    SetParticleStoppedIn("_root.SnakeFire", k2, false);
    // The move lasts 0.8 s, the same as the delay of mK2ExplosionActions1, which puts the fire out
    // as the move ends.
    if (const boost::shared_ptr<Clip> snake = k2->GetClipAs("_root.SnakeFire"))
        AddMoveController(snake, -40.0f, 400.0f, 0.8f, 0.0f, true);
    AddCommand(boost::bind(&TLocationK::mK2ExplosionActions1, this), 0.8f);
    AddCommand(boost::bind(&TLocationK::mK2ExplosionActions2, this), 1.0f);
    PlaySoundNamedDelayed(0.1f, "SND_MK_BRIDGE_CRUSH", 0, 1.0, false, -1.0f, false);
    AddScreenCommand(boost::bind(&TLocationK::mShowBaloonK2, this, 2, true), 0.0f, 1.5f);
    PlaySoundNamedDelayed(2.0f, "SND_MK_CAPTURED", 0, 1.0, false, -1.0f, false);
    AddScreenCommand(boost::bind(&TLocationK::mK2FinishScene, this), 0.0f, kFinishDelay);
}

void TLocationK::mK2ExplosionActions1()
{
    SetParticleStoppedIn("_root.SnakeFire", mSubGameK2.mScene.get(), true);
    for (Scene* scene : {mSubGameK2.mScene.get(), mSubGameK3.mScene.get()})
        ResetFaderIn("_root.Bridge", scene, 0.0f, false);
}

void TLocationK::mK2ExplosionActions2()
{
    // Completes the exchange begun in mK2Explosion: "_root.Target" gave way to "_root.TargetAnim",
    // and 1 s later that gives way to "_root.TargetDown", again in both halls.
    for (Scene* scene : {mSubGameK2.mScene.get(), mSubGameK3.mScene.get()})
    {
        SetClipEnabledIn("_root.TargetAnim", scene, false);
        SetClipEnabledIn("_root.TargetDown", scene, true);
        ResetFaderIn("_root.TargetDown", scene, 0.0f, false);
        SetParticleStoppedIn("_root.Splash", scene, false);
    }
}

// --- balloons and the exit ---

void TLocationK::mShowBaloonK2(int number, bool show)
{
    // When ShowBalloonClip reports false, no hiding is scheduled either.
    if (!ShowBalloonClip(mSubGameK2, "_root.Baloon" + std::to_string(number), show))
        return;
    // Only a showing call schedules another one. The scheduled call comes back with show false, so
    // the chain ends after one step.
    if (show)
        AddScreenCommand(boost::bind(&TLocationK::mShowBaloonK2, this, number, false), 0.0f, kBalloonTime);
}

void TLocationK::mK2FinishScene()
{
    // Once: a repaired hand-over after a load and a restored command never both leave.
    if (mbLeaving)
        return;
    // Set before the next location is built, so a second call arriving from here on turns back at
    // the check above.
    mbLeaving = true;
    const boost::shared_ptr<GamesBase> next = ConstructLocation(kNextLocation, mHost);
    if (!next)
    {
        WriteLog("Brak lokacji '%s' - zostaję w %s", kNextLocation, GetClassName());
        // Released again on failure, so a later call can retry the hand-over while the player
        // stays in K.
        mbLeaving = false;
        return;
    }
    const float fade = FadeOut();
    ScheduleHandOver(next, fade);
}
