// Location D's life of its own: a bat crossing the screen, a glow worm on its winding flight
// through D1, a shadow walking behind the closed gate with its footsteps, glowing eyes in the dark
// of D2 and D3, and the spider of D2. Each does one appearance and schedules its next.
//
// The bat's and the glow worm's chains run in the screen's own command queue, which unloading
// the scene does not clear; their pending steps are kept (and not saved), so a location shown
// again, whose set-up starts every creature, or a resumed one runs at most one chain of each.

#include "game/locations/D/TLocationD.h"

#include "framework/base/LcgRandom.h"
#include "framework/base/Log.h"
#include "framework/base/MTRand.h"
#include "framework/base/ProcessValues.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Path.h"
#include "framework/scene/PathWalker.h"
#include "framework/scene/PfxRandom.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TCommand.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TTransformTree.h"
#include "game/core/ScreenHost.h"
#include "game/screens/HudDecorations.h"

#include <boost/bind/bind.hpp>

#include <algorithm>
#include <cmath>

namespace
{
// The eyes' small random numbers (0 to 32767), the platform's classic generator.
Plox::LcgRandom gEyesRandom;
// A second run of the game in the same process starts from the values above.
[[maybe_unused]] const bool gProcessValuesReset = Plox::RegisterProcessValuesReset([] {
    gEyesRandom = Plox::LcgRandom();
});

int EyesRandom()
{
    return gEyesRandom.Next();
}

// The glow worm's speed along its arcs, in pixels per second.
constexpr float kGlowWormSpeed = 25.0f;
// Its arcs' radius, as a share of the segment's length.
constexpr float kGlowWormRadius = 0.85f;
} // namespace

// --- chains ---

int TLocationD::PendingBatChains() const
{
    int count = 0;
    for (const CommandPtr& command : mCommands.GetCommands())
        count += command == mBatChain && IsChainPending(command) ? 1 : 0;
    return count;
}

int TLocationD::PendingGlowWormChains() const
{
    int count = 0;
    for (const CommandPtr& command : mCommands.GetCommands())
        count += command == mGlowWormChain && IsChainPending(command) ? 1 : 0;
    return count;
}

void TLocationD::BatChainStep()
{
    mBatChain.reset();
    mMakeBat();
}

void TLocationD::GlowWormChainStep()
{
    mGlowWormChain.reset();
    mMakeGlowWorm();
}

// --- the bat ---

void TLocationD::mMakeBat()
{
    if (IsChainPending(mBatChain))
        return;
    float flight = 0.0f;
    SpawnFlyingBat(*this, "SND_COMMON_NETOPEREK", mBatLayer, &flight);
    const float delay = flight + 10.0f + Plox::RandomFloat(10.0f);
    mBatChain = mCommands.PushCommand(
        boost::shared_ptr<TCommand>(new TCommand(TCommand::Action(boost::bind(&TLocationD::BatChainStep, this)), 0.0f, delay, false)));
}

// --- the glow worm ---

void TLocationD::mMakeGlowWorm()
{
    if (IsChainPending(mGlowWormChain))
        return;
    float duration = 0.0f;
    const boost::shared_ptr<Clip> worm = mSceneD1.mScene ? mSceneD1.mScene->GetClipAs("_root.GlowWorm") : nullptr;
    if (worm && mGlowWormPath.size() >= 2)
    {
        worm->SetTranslation(mGlowWormPath.front().x, mGlowWormPath.front().y);
        const boost::shared_ptr<PathWalker> walker(new PathWalker(worm));
        for (std::size_t i = 1; i < mGlowWormPath.size(); ++i)
        {
            const Plox::PloxVector2 segment(mGlowWormPath[i].x - mGlowWormPath[i - 1].x,
                                            mGlowWormPath[i].y - mGlowWormPath[i - 1].y);
            const float length = std::sqrt(segment.x * segment.x + segment.y * segment.y);
            // The arcs turn one way on odd segments and the other on even ones.
            walker->AddCirclePath(CirclePath(segment, kGlowWormRadius * length, kGlowWormSpeed, i % 2 == 1, true));
        }
        AddPathWalkerCommand(walker, mCommands, 3.0f);
        duration = walker->GetTotalDuration();
    }
    const float delay = duration + 5.0f + Plox::RandomFloat(10.0f);
    mGlowWormChain = mCommands.PushCommand(boost::shared_ptr<TCommand>(
        new TCommand(TCommand::Action(boost::bind(&TLocationD::GlowWormChainStep, this)), 0.0f, delay, false)));
}

// --- the shadow behind the gate ---

void TLocationD::mMakeMovingShadow()
{
    if (mShadowCommand)
    {
        mShadowCommand->Cancel();
        mShadowCommand.reset();
        const boost::shared_ptr<Clip> shadow = mSceneD1.mScene ? mSceneD1.mScene->GetClipAs("_root.Shadow") : nullptr;
        if (shadow)
        {
            float sense = -1.0f;
            if (Plox::RandomInt(2) == 0)
            {
                shadow->SetTranslation(620.0f, 0.0f);
                shadow->SetRotationDegrees(50.0f);
            }
            else
            {
                shadow->SetTranslation(380.0f, 0.0f);
                shadow->SetRotationDegrees(-50.0f);
                sense = 1.0f;
            }
            const float time = 1.0f + Plox::RandomFloat(2.0f);
            AddMoveController(shadow->GetTransform(), sense * 240.0f / time, 0.0f, time, 0.0f, true);
            AddRotationController(shadow->GetTransform(), sense * 100.0f / time, time, 0.0f, true);
            for (float step = 0.0f; step < time; step += 0.5f)
                PlaySoundNamedDelayed(step, "SOUND_D_FOOTSTEP", 0, 1.0, false, -1.0f, false);
        }
    }
    mShadowCommand = mCommands.AddCommand(boost::bind(&TLocationD::mMakeMovingShadow, this), 0.0f,
                                          7.0f + Plox::RandomFloat(10.0f));
}

// --- the eyes in the dark ---

void TLocationD::CloseEyesAfterLoad()
{
    // A state saved while eyes were open keeps them, but not their blink and closing: every spot
    // of both caves starts empty, and the saved mMakeEyes step shows the next eyes.
    for (sSubGame* cave : {&mSceneD2, &mSceneD3})
    {
        if (!cave->mScene)
            continue;
        for (int spot = 1; spot <= 3; ++spot)
        {
            const boost::shared_ptr<Clip> clip = cave->mScene->GetClipAs("_root.Eyes" + std::to_string(spot));
            while (clip && clip->GetChildCount() > 0)
                clip->RemoveChildClip(clip->GetChild(0));
        }
    }
}

void TLocationD::mMakeEyes()
{
    if (IsCurrent(mSceneD2) || IsCurrent(mSceneD3))
    {
        Plox::Image* open = mHost != nullptr ? mHost->FindImage("IMAGE_MACRO_D_EYES") : nullptr;
        Plox::Image* blink = mHost != nullptr ? mHost->FindImage("IMAGE_MACRO_D_EYES_2") : nullptr;
        if (open == nullptr || blink == nullptr)
        {
            WriteLog("Nie mogę załadować obrazków dla pEyes");
            return;
        }
        const std::string path = "_root.Eyes" + std::to_string(EyesRandom() % 3 + 1);
        const boost::shared_ptr<Clip> spot = mActiveSubGame->mScene->GetClipAs(path);
        if (!spot)
        {
            AddScreenCommand(boost::bind(&TLocationD::mMakeEyes, this), 0.0f, float(EyesRandom() % 5 + 3));
            return;
        }
        while (spot->GetChildCount() > 0)
            spot->RemoveChildClip(spot->GetChild(0));
        const boost::shared_ptr<Plox::TImageExRenderable> eyes(new Plox::TImageExRenderable(open));
        eyes->Play();
        spot->CreateChild(eyes, "Eyes");
        const boost::shared_ptr<Plox::TFaderInf> fader(new Plox::TFaderInf(blink));
        fader->SetLoopForever(false);
        fader->SetRepeatCount(1);
        fader->SetFadeInDirection(true);
        fader->SetFadeInTime(0.25f);
        fader->SetFadeOutTime(0.25f);
        fader->SetFinished(true);
        spot->CreateChild(fader, "Fader");
        // The blink and the closing are not saved: a load empties the spots (CloseEyesAfterLoad).
        AddScreenCommand([fader] { fader->Restart(); }, 0.0f, 0.5f, false);
        AddScreenCommand(
            [eyes]
            {
                // The eyes close: the animation runs backwards.
                eyes->mReverse = true;
                eyes->RestartAnimation();
            },
            0.0f, 1.0f, false);
    }
    AddScreenCommand(boost::bind(&TLocationD::mMakeEyes, this), 0.0f, float(EyesRandom() % 5 + 3));
}

// --- the spider ---

void TLocationD::mD2PlaySpider()
{
    if (mSceneD2.mScene)
        if (const auto spider = mSceneD2.mScene->FindContentAs<Plox::TImageExRenderable>("_root.Spider"))
            spider->Play();
    AddScreenCommand(boost::bind(&TLocationD::mD2PlaySpider, this), 0.0f, PFX::RandomFloat(10.0f, 15.0f));
}
