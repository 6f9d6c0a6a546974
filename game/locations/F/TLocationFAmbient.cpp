// Location F's life of its own: a fish jumping in the water and the masks' flashes, each doing one
// appearance and scheduling its next, and the statue figure's observation.
//
// The chains run in the screen's own command queue, which unloading the scene does not clear;
// their pending steps are kept (and not saved), so a location shown again, whose set-up starts
// every chain, or a resumed one runs at most one chain of each.

#include "game/locations/F/TLocationF.h"

#include "framework/base/LcgRandom.h"
#include "framework/base/MTRand.h"
#include "framework/base/ProcessValues.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TCommand.h"
#include "framework/scene/TImageExRenderable.h"
#include "game/core/ActiveObject.h"
#include "game/core/ScreenHost.h"
#include "game/screens/HudDecorations.h"

#include <boost/bind/bind.hpp>

#include <algorithm>

namespace
{
// The flashes' small random numbers (0 to 32767), the platform's classic generator.
Plox::LcgRandom gFlashRandom;
// A second run of the game in the same process starts from the values above.
[[maybe_unused]] const bool gProcessValuesReset = Plox::RegisterProcessValuesReset([] {
    gFlashRandom = Plox::LcgRandom();
});

// While the chamber is not shown, the chains look again after this time.
constexpr float kAwayDelay = 5.0f;
// A jump whose next time comes out at 0 or less waits this long instead, so the chain never
// spins without time passing.
constexpr float kMinimumFishDelay = 1.0f;
} // namespace

int TLocationF::PendingFishChains() const
{
    return IsChainPending(mFishChain) ? 1 : 0;
}

int TLocationF::PendingFlashChains() const
{
    return IsChainPending(mFlashChain) ? 1 : 0;
}

// --- the fish ---

void TLocationF::FishChainStep()
{
    mFishChain.reset();
    mF1FishAnim(0.0f);
}

void TLocationF::mF1FishAnim(float t)
{
    if (IsChainPending(mFishChain))
        return;
    if (!IsF1Active())
        t = kAwayDelay;
    else if (t <= 0.0f)
    {
        // One jump per call; the next waits at least a moment.
        t = SpawnFishJumps(*this);
        if (!(t > 0.0f))
            t = kMinimumFishDelay;
    }
    // Not saved: a loaded state starts the chains again (OnStateLoaded).
    mFishChain = AddCommand(boost::bind(&TLocationF::FishChainStep, this), t, false);
}

// --- the masks' flashes ---

void TLocationF::FlashChainStep()
{
    mFlashChain.reset();
    mF1FlashAnim(0.0f);
}

void TLocationF::mF1FlashAnim(float t)
{
    if (IsChainPending(mFlashChain))
        return;
    if (!IsF1Active())
        t = kAwayDelay;
    if (t <= 0.0f)
    {
        const int mask = gFlashRandom.Next() % 3 + 1;
        const std::string path = "_root.MaskFlash" + std::to_string(mask);
        if (const auto flash = mSubGameF1.mScene ? mSubGameF1.mScene->FindContentAs<Plox::TImageExRenderable>(path)
                                                 : nullptr)
        {
            flash->RestartAnimation();
            flash->Play();
        }
        t = 1.0f + Plox::RandomFloat(4.0f);
    }
    mFlashChain = AddCommand(boost::bind(&TLocationF::FlashChainStep, this), t, false);
}

// --- the figure ---

void TLocationF::RevealFigureObservation(ActiveObject& object)
{
    Plox::PloxVector2 at(0.0f, 0.0f);
    if (object.GetTransform())
        at = object.GetTransform()->GetAbsolutePosition();
    const std::wstring note = mHost != nullptr ? mHost->LookupText("F1_NOTE_OBS") : std::wstring();
    RevealObservable(at.x, at.y, "F", "F_Observation1", note, SceneText("Observation1"), 0.2f);
    // The observation is made once.
    object.mOnClick.clear();
}
