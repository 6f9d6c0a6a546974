// The camp's tutorial for a new player, the idle help hint about the hint button and the one-time
// observation tutorial. The tutorial leads through two prompts (the locked chest, then the
// excavation) while the rest of the camp stays switched off; its last step opens the camp and
// records it in the profile, so that it runs once per profile.

#include "game/locations/A/TLocationA.h"

#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/core/Item.h"
#include "game/core/MinigamePointer.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ScreenHost.h"
#include "game/core/TMenuIntereface.h"

#include <boost/bind/bind.hpp>

#include <initializer_list>

namespace
{
// The first step follows the first closed message after this long.
constexpr float kTutorialStartDelay = 0.5f;
// The pause between the chest and the excavation, and before a restarted tutorial.
constexpr float kTutorialPause = 2.0f;
// The seconds without a correct action before the help hint shows.
constexpr float kHelpHintIdle = 30.0f;
// One update of the main loop, in seconds.
constexpr float kUpdateSeconds = 0.01f;
// Where the help hint's arrow points: the HUD's hint button.
constexpr float kHelpHintX = 50.0f;
constexpr float kHelpHintY = 50.0f;
// The mouse picture of the tutorial's pointer: the left button.
constexpr int kLeftButtonPicture = 0;
// The completed-games entry of the observation tutorial.
constexpr const char* kObservationTutorial = "ObservationTutorial";

void SetActive(const boost::shared_ptr<ActiveObject>& object, bool active)
{
    if (object)
        object->mSetActive(active);
}

void MakePickable(const boost::shared_ptr<Item>& item)
{
    if (item)
        item->mbPickable = true;
}
} // namespace

std::wstring TLocationA::LocalizedText(const char* id) const
{
    return mHost != nullptr ? mHost->LookupText(id) : std::wstring();
}

void TLocationA::RunTutorialStep()
{
    if (!mTutorialStep)
        return;
    // A step replaces the next one while it runs.
    const boost::function<void()> step = mTutorialStep;
    step();
}

void TLocationA::OnMessageClosed()
{
    if (mbTutorialStarted || mbTutorialDone)
        return;
    // The tutorial's steps are not saved (nor is the step to come): a state saved before the
    // tutorial's end starts it over at its first step (OnStateLoaded).
    AddScreenCommand(boost::bind(&TLocationA::RunTutorialStep, this), 0.0f, kTutorialStartDelay, false);
    mbTutorialStarted = true;
}

void TLocationA::TutorialChestPrompt()
{
    // A tutorial whose first step runs has started, also when a loaded state restarts it here:
    // closing this prompt (the chest's click closes it) must not start a second copy of the next
    // step.
    mbTutorialStarted = true;
    ShowPromptMessage(SceneText("TutorialHint1"), Callback(), false, false);
    mTutorialStep = boost::bind(&TLocationA::TutorialChestClicked, this);
    if (mChest)
        PointAtObject(mChest->GetButton(), boost::bind(&TLocationA::RunTutorialStep, this),
                      kLeftButtonPicture);
}

void TLocationA::TutorialChestClicked()
{
    CloseMessage();
    mTutorialStep = boost::bind(&TLocationA::TutorialExcavationPrompt, this);
    AddScreenCommand(boost::bind(&TLocationA::RunTutorialStep, this), 0.0f, kTutorialPause, false);
}

void TLocationA::TutorialExcavationPrompt()
{
    ShowPromptMessage(SceneText("TutorialHint2"), Callback(), false, false);
    SetActive(mExcavations, true);
    mTutorialStep = boost::bind(&TLocationA::TutorialDone, this);
    if (mExcavations)
        PointAtObject(mExcavations->GetButton(), boost::bind(&TLocationA::RunTutorialStep, this),
                      kLeftButtonPicture);
}

void TLocationA::TutorialDone()
{
    CloseMessage();
    mTutorialStep.clear();
    for (const boost::shared_ptr<ActiveObject>& object :
         {mStatues2, mStatues3, mCeramics, mWallRuins, mPath, mTraces, mCloths})
        SetActive(object, true);
    // The items given meanwhile can be taken now.
    MakePickable(mShedKeyItem);
    MakePickable(mMacheteItem);
    mShedKeyItem.reset();
    mMacheteItem.reset();
    SetHudButtonsHittable(true);
    MarkGameCompleted(kClassName);
    mfIdleTime = kHelpHintIdle;
    mbTutorialDone = true;
    SetSceneReady(true);
}

void TLocationA::OnStateLoaded()
{
    // The set-up hides the torch and a loaded state brings a HUD of its own: a torch taken before
    // the save comes back onto it.
    if (mbTorchTaken)
        ShowTorchOnHud();
    if (mbTutorialDone)
    {
        // The casket's pointer comes on by a command a moment after the search ends. That command
        // is not saved: a state saved in between (the first trophy's popup holds the camp's
        // commands, so the moment can last until the player quits) would leave it off for good.
        if (mbHoCompleted && mbCasketGameAvailable && mCasketPointer && !mCasketPointer->IsEnabled())
            mCasketPointer->mMinigamePointerEnable(true);
        // A state saved during the search's tutorial brings the search back without its messages:
        // the tutorial starts over once the camp shows (not saved: the next load does the same).
        if (mHoSubGame.IsEntered())
            AddScreenCommand(boost::bind(&HOSubgame::RestartTutorial, &mHoSubGame), 0.0f, kTutorialStartDelay,
                             false);
        return;
    }
    // The tutorial starts over: only its first step knows what to switch on.
    mTutorialStep.clear();
    SetActive(mCasket, false);
    if (mCasketPointer)
        mCasketPointer->mMinigamePointerEnable(false);
    SetActive(mExcavations, false);
    SetHudButtonsHittable(false);
    // Not saved: a state saved before it runs starts the tutorial over again on its own load.
    AddScreenCommand(boost::bind(&TLocationA::TutorialChestPrompt, this), 0.0f, kTutorialPause, false);
}

void TLocationA::Tick()
{
    TLocationBase::Tick();
    if (mbTutorialDone && !mbHelpHintShown && mHud)
        CountDownHelpHint();
}

void TLocationA::CountDownHelpHint()
{
    mfIdleTime -= kUpdateSeconds;
    // Time spent reading, or with the HUD busy, is not idle time.
    if (mHud->IsTimerPaused() || mHud->IsTemporarilyShown() || IsMessageShowing() || IsMessageBoxShowing())
    {
        mfIdleTime = kHelpHintIdle;
        return;
    }
    if (mfIdleTime > 0.0f)
        return;
    mbHelpHintShown = true;
    if (const boost::shared_ptr<PlayerProfile> profile = GetCurrentProfile())
        profile->SetVarBool(kHelpHintVar, true);
    CancelHeldItem();
    ShowTutorialMessageAt(LocalizedText("A_TUTORIAL_HINT_10"), kHelpHintX, kHelpHintY, Callback(), true,
                          true);
}

void TLocationA::mObservationHint()
{
    if (IsGameCompleted(kObservationTutorial))
        return;
    // A click closes it.
    ShowPromptMessage(SceneText("TutorialHint9"), Callback(), true, true);
    MarkGameCompleted(kObservationTutorial);
}
