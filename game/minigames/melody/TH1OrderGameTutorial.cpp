// The melody's tutorial: a prompt, then the arrow on the first stalactite, whose click plays the
// melody; when it has been played the player is asked to strike the first stalactite, and a last
// message ends the tutorial and starts the HUD's minute.
#include "game/minigames/melody/TH1OrderGame.h"

#include "framework/scene/Scene.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ScreenHost.h"
#include "game/core/TMenuIntereface.h"

void TH1OrderGame::TutorialStep(int step)
{
    const auto sceneText = [this](const char* name)
    { return mSubGame.mScene ? mSubGame.mScene->GetWideString(name, std::wstring()) : std::wstring(); };
    switch (step)
    {
    case 1:
        ShowPromptMessage(
            sceneText("TutorialHint1"), [this] { TutorialStep(2); }, true, true);
        break;
    case 2:
        ShowTutorialMessage(sceneText("TutorialHint2"), Callback(), false);
        // The first click on a stalactite starts the melody; the tutorial goes on when it has played.
        PointAtObjectNamed("Stal1", Callback(), 0);
        mOnMelodyDone = [this] { TutorialStep(3); };
        break;
    case 3:
        mOnMelodyDone.clear();
        HideHints();
        EndPointing(nullptr);
        ShowTutorialMessage(sceneText("TutorialHint3"), Callback(), false);
        PointAtObjectNamed(
            "Stal1", [this] { TutorialStep(4); }, 0);
        if (mHud)
            mHud->SetButtonsHidden(false);
        break;
    case 4:
        HideHints();
        ShowTutorialMessage(
            mHost != nullptr ? mHost->LookupText("ORDER_HINT_4") : std::wstring(),
            [this] { TutorialStep(5); }, true);
        break;
    case 5:
        mbTutorial = false;
        MarkGameCompleted(kClassName);
        StartMinigameTimer();
        break;
    default:
        break;
    }
}
