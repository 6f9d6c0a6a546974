// The hidden-matching game's first-meeting tutorial and its hint.
#include "game/minigames/hiddenmatching/HiddenMatchingElements.h"

#include "framework/scene/Clip.h"
#include "framework/scene/PfxRandom.h"
#include "framework/scene/Scene.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ScreenHost.h"
#include "game/core/TMenuIntereface.h"

namespace
{
// Seconds between two looks for the board while the tutorial waits for it.
constexpr float kBoardWaitStep = 0.1f;
} // namespace

// The steps chain through callbacks: pressing the pointed-at button leads to step 2, the result of
// the first pair to step 3, and the messages lead on to 4 and 5. Only step 3 reads the flag, which
// tells whether that pair matched.
void HiddenMatchingElements::Tutorial(int step, bool flag)
{
    if (IsGameCompleted(kClassName))
        return;
    const auto text = [this](const char* id) { return mHost != nullptr ? mHost->LookupText(id) : std::wstring(); };
    const auto next = [this](int to) -> Callback { return [this, to] { Tutorial(to, false); }; };
    switch (step)
    {
    case 0:
    case 1:
        // The board comes after the set-up's fade: the step waits for it.
        if (mElements.empty() || !mElements.front()->mButton)
        {
            // Posts itself again as step 1 until the first element has its button, because
            // PointAtObject below needs that button.
            Post(kBoardWaitStep, next(1));
            return;
        }
        ShowTutorialMessage(text("HIDDEN_MATCH_EL_TUTORIAL_2"), Callback(), false);
        PointAtObject(mElements.front()->mButton, next(2), 0);
        break;
    case 2:
        mOnPairResult = [this](bool matched) { Tutorial(3, matched); };
        ShowTutorialMessage(text("HIDDEN_MATCH_EL_TUTORIAL_3"), Callback(), false);
        break;
    case 3:
        // Dropped at once so that the result of a later pair does not bring step 3 back.
        mOnPairResult.clear();
        HideHints();
        ShowTutorialMessage(text(flag ? "HIDDEN_MATCH_EL_TUTORIAL_4" : "HIDDEN_MATCH_EL_TUTORIAL_5"), next(4), true);
        break;
    case 4:
    {
        // Without a scene or the counter clip the message goes to (512, 384).
        const ClipPtr counter = mScene != nullptr ? mScene->GetClipAs("_root.StageCounter.1") : ClipPtr();
        const Plox::PloxVector2 at = counter ? counter->GetAbsolutePosition() : Plox::PloxVector2(512.0f, 384.0f);
        ShowTutorialMessageAt(std::wstring(), at.x, at.y, Callback(), false, false);
        ShowTutorialMessage(text("HIDDEN_MATCH_EL_TUTORIAL_6"), next(5), true);
        break;
    }
    case 5:
        // The mark has to come first: StartTimerIfTutorialDone tests it and would otherwise start
        // no timer.
        MarkGameCompleted(kClassName);
        StartTimerIfTutorialDone();
        break;
    default:
        break;
    }
}

void HiddenMatchingElements::StartTimerIfTutorialDone()
{
    if (mHud && IsGameCompleted(kClassName))
        mHud->BeginMinigameTimer(kTimerSeconds, Callback());
}

bool HiddenMatchingElements::HasHint()
{
    ShowHint();
    // The HUD plays its sound and recharges even when nothing was shown.
    return true;
}

void HiddenMatchingElements::ShowHint()
{
    // Both lists run parallel to mElements, so the indices drawn from them are valid for
    // ElementAt.
    std::vector<bool> matched;
    std::vector<int> kinds;
    for (const ElementPtr& element : mElements)
    {
        matched.push_back(element->mbMatched);
        kinds.push_back(element->miKind);
    }
    // A negative index means there is no element to show, and the hint ends without particles.
    const int a = HiddenMatchingBoard::DrawUnmatched(matched, [](float n) { return PFX::RandomFloat(0.0f, n); });
    if (a < 0)
        return;
    const int b = HiddenMatchingBoard::FindPartner(kinds, matched, a);
    for (const int index : {a, b})
        if (const Element* element = ElementAt(index))
        {
            const Plox::PloxVector2 at = CellCenter(element->miCol, element->miRow);
            SpawnParticle("PARTICLE_9NC", at.x, at.y, true);
        }
}
