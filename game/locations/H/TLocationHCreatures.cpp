// Location H's life of its own: a bat crossing the screen now and then, and glowing eyes in the
// dark of H3. Each does one appearance and schedules its next.
//
// The pending step of each chain is kept (and not saved), so a location shown again, whose set-up
// starts both, or a resumed one runs at most one chain of each.

#include "game/locations/H/TLocationH.h"

#include "framework/base/Log.h"
#include "framework/base/MTRand.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TCommand.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TTransformTree.h"
#include "game/core/ScreenHost.h"
#include "game/screens/HudDecorations.h"

#include <boost/bind/bind.hpp>

#include <algorithm>

namespace
{
// A chain that would wait no time at all waits this long instead.
constexpr float kMinimumDelay = 1.0f;
} // namespace

int TLocationH::PendingBatChains() const
{
    return IsChainPending(mBatChain) ? 1 : 0;
}

int TLocationH::PendingEyesChains() const
{
    return IsChainPending(mEyesChain) ? 1 : 0;
}

// --- the bat ---

void TLocationH::BatChainStep()
{
    mBatChain.reset();
    mMakeBat(0.0f);
}

void TLocationH::mMakeBat(float delay)
{
    if (IsChainPending(mBatChain))
        return;
    if (delay <= 0.0f)
    {
        float flight = 0.0f;
        SpawnFlyingBat(*this, "SND_COMMON_NETOPEREK", mpBat, &flight);
        delay = flight + 10.0f + Plox::RandomFloat(10.0f);
    }
    delay = std::max(delay, kMinimumDelay);
    // The screen's own commands: unloading the scene does not cancel them. Not saved: a loaded
    // state starts the chain again (OnStateLoaded).
    mBatChain = AddCommand(boost::bind(&TLocationH::BatChainStep, this), delay, false);
}

// --- the eyes in the dark of H3 ---

void TLocationH::EyesChainStep()
{
    mEyesChain.reset();
    mMakeEyes();
}

void TLocationH::ScheduleEyes()
{
    if (mbEyesMissing || IsChainPending(mEyesChain))
        return;
    const float delay = float(LibraryRandom() % 5 + 3);
    // A screen command, cancelled when the scene unloads; not saved, since a resumed game starts
    // the chain again.
    mEyesChain = AddScreenCommand(boost::bind(&TLocationH::EyesChainStep, this), 0.0f, delay, false);
}

void TLocationH::mMakeEyes()
{
    if (IsCurrent(mSubGameH3) && mActiveSubGame->mScene)
    {
        Plox::Image* open = mHost != nullptr ? mHost->FindImage("IMAGE_CAVES_3_EYES") : nullptr;
        Plox::Image* blink = mHost != nullptr ? mHost->FindImage("IMAGE_CAVES_3_EYES_2") : nullptr;
        if (open == nullptr || blink == nullptr)
        {
            WriteLog("Nie mogę załadować obrazków dla pEyes");
            mbEyesMissing = true;
            return;
        }
        const std::string path = "_root.Eyes" + std::to_string(LibraryRandom() % 3 + 1);
        if (const boost::shared_ptr<Clip> spot = mActiveSubGame->mScene->GetClipAs(path))
        {
            while (spot->GetChildCount() > 0)
                spot->RemoveChildClip(spot->GetChild(0));
            const boost::shared_ptr<Plox::TImageExRenderable> eyes(new Plox::TImageExRenderable(open));
            eyes->Play();
            eyes->RestartAnimation();
            const boost::shared_ptr<Plox::TFaderInf> fader(new Plox::TFaderInf(blink));
            fader->SetLoopForever(false);
            fader->SetRepeatCount(1);
            fader->SetFadeInDirection(true);
            fader->SetFadeInTime(0.25f);
            fader->SetFadeOutTime(0.25f);
            fader->SetFinished(true);
            AddScreenCommand([fader] { fader->Restart(); }, 0.0f, 0.5f, false);
            AddScreenCommand([eyes] { eyes->mReverse = true; }, 0.0f, 1.0f, false);
            AddScreenCommand([eyes] { eyes->RestartAnimation(); }, 0.0f, 1.0f, false);
            spot->CreateChild(eyes, "Img");
            spot->CreateChild(fader, "Fader");
        }
    }
    ScheduleEyes();
}
