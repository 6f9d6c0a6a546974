// The hint and the tutorial of the two-matching screen. Both use the shown level's first pair:
// the lowest first element index, and of those the lowest second index.
#include "game/minigames/twomatching/TwoMatchingMinigame.h"

#include "framework/scene/Clip.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ScreenHost.h"

namespace
{
const char* const kTutorialTexts[] = {"TWOMATCHING_TUTORIAL_1", "TWOMATCHING_TUTORIAL_2",
                                      "TWOMATCHING_TUTORIAL_3", "TWOMATCHING_TUTORIAL_4"};
} // namespace

bool TwoMatchingMinigame::IsHintAvailable()
{
    int first = 0;
    int second = 0;
    if (!mBoard || !mBoard->FindMatchingPair(first, second))
        return false;
    const auto& elems = mBoard->GetShownLevel()->elems;
    const auto& a = elems[std::size_t(first)];
    const auto& b = elems[std::size_t(second)];
    if (!a.clip || !b.clip)
        return false;
    // The buttons sit on the elements' clips.
    const Plox::PloxVector2 at = a.clip->GetAbsolutePosition();
    const Plox::PloxVector2 to = b.clip->GetAbsolutePosition();
    ShowMinigameHint(at.x, at.y, to.x, to.y);
    return true;
}

void TwoMatchingMinigame::StartTutorialIfNew()
{
    if (!IsTutorialSeen())
        RunTutorialStep(0);
}

void TwoMatchingMinigame::PlayStartHint()
{
    if (IsTutorialSeen())
        RunTutorialStep(0);
}

void TwoMatchingMinigame::RunTutorialStep(int step)
{
    const auto text = [this](int n)
    { return mHost != nullptr ? mHost->LookupText(kTutorialTexts[n]) : std::wstring(); };
    const auto next = [this, step] { RunTutorialStep(step + 1); };
    switch (step)
    {
    case 0:
        ShowPromptMessage(text(0), next, true, true);
        break;
    case 1:
    case 2:
    {
        ShowTutorialMessage(text(step), Callback(), false);
        int first = 0;
        int second = 0;
        const boost::shared_ptr<Plox::ButtonEx> button =
            mBoard && mBoard->FindMatchingPair(first, second)
                ? mBoard->GetShownLevel()->elems[std::size_t(step == 1 ? first : second)].button
                : boost::shared_ptr<Plox::ButtonEx>();
        // A level without a pair has nothing to point at: the tutorial goes on to its end.
        if (button)
            PointAtObject(button, next, 0);
        else
            RunTutorialStep(3);
        break;
    }
    case 3:
        HideHints();
        ShowPromptMessage(text(3), next, true, true);
        break;
    case 4:
        MarkGameCompleted(kClassName);
        StartTimer();
        OnLevelCleared();
        break;
    default:
        break;
    }
}
