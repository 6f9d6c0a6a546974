// The riddle chest's tutorial: the first chest a profile meets explains the wheels in a prompt,
// then points at the first wheel that turns; its click turns the wheel and ends the tutorial.
// The flag "AncientChest" is shared by the three chests.
#include "game/minigames/riddle/TRiddleGame.h"

#include "framework/widgets/ButtonEx.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ScreenHost.h"

void TRiddleGame::TutorialStep(int step)
{
    const bool seen = IsGameCompleted(kTutorialFlag);
    const auto text = [this](const char* id)
    { return mHost != nullptr ? mHost->LookupText(id) : std::wstring(); };
    switch (step)
    {
    case 0:
        mbTutorial = !seen;
        if (!seen)
            ShowPromptMessage(
                text("ANCIENT_CHEST_TUTORIAL_1"), [this] { TutorialStep(1); }, true, true);
        break;
    case 1:
    {
        if (seen)
            break;
        ShowTutorialMessage(text("ANCIENT_CHEST_TUTORIAL_2"), Callback(), false);
        // The slot after the given letter: the first wheel that turns.
        const std::size_t slot = std::size_t(mChest->GetFirstSlot() + 1);
        if (slot < mLetterButtons.size())
            PointAtObject(
                mLetterButtons[slot], [this] { TutorialStep(2); }, 0);
        else
            TutorialStep(2);
        break;
    }
    case 2:
        HideHints();
        MarkGameCompleted(kTutorialFlag);
        mbTutorial = false;
        StartMinigameTimer();
        break;
    default:
        break;
    }
}
