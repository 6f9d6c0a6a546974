// The entrance's gate and the way out: the gate's states (closed until the four crystals sit in
// their sockets, then the hidden-object search, then the sliding-blocks lock, then open), the
// children's trace with its short notebook tutorial, the second cutscene and the hand-over to the
// memo board; also the idle help hint about the hint compass.

#include "game/locations/B/TLocationB.h"

#include "framework/base/Log.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TTransformTree.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/MinigamePointer.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ScreenHost.h"
#include "game/core/TMenuIntereface.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/screens/Cutscene.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/TMenuWidget.h"

#include <boost/bind/bind.hpp>
#include <boost/weak_ptr.hpp>

namespace
{
constexpr int kAllStones = 4;
// The gate rises for 4 s and takes clicks again a moment after.
constexpr float kGateSeconds = 4.0f;
constexpr float kGateSpeed = -40.0f;
constexpr float kGateInactiveSeconds = 4.1f;
// The gate's stone and the lock below the door: what rises.
constexpr const char* kGateClip = "_root.Gate";
constexpr const char* kLockClip = "_root.sliders";
// The lock rises this long after the win.
constexpr float kOpenGateDelay = 1.0f;
// The trace's picture fades in after this long.
constexpr float kTraceFadeDelay = 2.0f;
// The notebook tutorial ends this long after the notebook button was clicked.
constexpr float kTutorialEndDelay = 2.5f;
constexpr float kMessageFade = 0.2f;
// The seconds without a correct action before the help hint shows; one update in seconds.
constexpr float kHelpHintIdle = 30.0f;
constexpr float kUpdateSeconds = 0.01f;
// Where the help hint's arrow points: the HUD's hint button.
constexpr float kHelpHintX = 50.0f;
constexpr float kHelpHintY = 50.0f;
// The mouse picture of the tutorial's pointer: the left button.
constexpr int kLeftButtonPicture = 0;

} // namespace

void TLocationB::RaiseClip(const char* path, const Plox::PloxVector2& closedAt, bool atOnce)
{
    const boost::shared_ptr<ClipBase> clip = mMainSubGame.mScene ? mMainSubGame.mScene->GetClip(path) : nullptr;
    if (!clip)
        return;
    const float risenY = closedAt.y + kGateSpeed * kGateSeconds;
    if (atOnce)
        clip->SetTranslation(closedAt.x, risenY);
    // A clip a state read back has put up already does not rise a second time.
    else if (clip->GetPosition().y > risenY + 0.5f)
        AddMoveController(clip, 0.0f, kGateSpeed, kGateSeconds, 0.0f, false);
}

void TLocationB::KeepClosedClipPlaces()
{
    for (const auto& [path, place] : {std::pair<const char*, Plox::PloxVector2*>{kGateClip, &mGateClosedAt},
                                      {kLockClip, &mLockClosedAt}})
        if (const boost::shared_ptr<ClipBase> clip = mMainSubGame.mScene ? mMainSubGame.mScene->GetClip(path) : nullptr)
            *place = clip->GetPosition();
}

// --- the gate ---

void TLocationB::gateclick(ActiveObject& /*object*/)
{
    if (miStonesInserted < kAllStones)
        return;
    if (!mbHoDone)
        EnterHiddenObjectScene();
    else if (!mbSlidersWon)
        LaunchSliders();
    else if (mbTraceFound)
        LeaveThroughGateAfter(0.0f);
    else
    {
        if (mChildrenTrace)
            showtrace(*mChildrenTrace, true);
        mAfterTraceStep = boost::bind(&TLocationB::LeaveThroughGate, this);
    }
}

void TLocationB::EnterHiddenObjectScene()
{
    const float fade = FadeOut();
    // Under a registered name: a state saved during the fade still opens the search after a load.
    AddCommand(boost::bind(&TLocationB::mOpenHoSearch, this), fade);
}

void TLocationB::mOnHoCompleted()
{
    EnterSubGame(&mMainSubGame);
    mHoSubgame.Start(&mMainSubGame);
    SwitchHudBackToInventory();
    mbHoDone = true;
    RaiseClip(kGateClip, mGateClosedAt, false);
    PlaySoundNamed("SOUND_GATE_MOVE", 0, 1.0, true, kGateSeconds, false);
    if (mGatePointer)
        mGatePointer->mMinigamePointerEnable(false);
    if (mGate)
        mGate->mSetActive(false);
    AddCommand(boost::bind(&TLocationB::mActivateSlidersGate, this), kGateInactiveSeconds);
}

void TLocationB::mActivateSlidersGate()
{
    if (mGate)
        mGate->mSetActive(true);
    if (mGatePointer)
        mGatePointer->mMinigamePointerEnable(true);
}

void TLocationB::LaunchSliders()
{
    if (!mSliders)
    {
        MinigameRequest request;
        request.instance = kSlidersInstance;
        request.onFinish = boost::bind(&TLocationB::OnSlidersWon, this, boost::placeholders::_1);
        mSliders = ConstructMinigame("SlidersMinigame", mHost, request);
        if (!mSliders)
        {
            WriteLog("Brak minigry 'SlidersMinigame' dla %s", GetClassName());
            return;
        }
    }
    LaunchMinigame(*this, mSliders);
}

void TLocationB::OnSlidersWon(bool won)
{
    if (!won)
        return;
    mbSlidersWon = true;
    if (mGatePointer)
        mGatePointer->mMinigamePointerEnable(false);
    // Not saved: a loaded state with the sliders won opens the gate itself (OnStateLoaded).
    AddCommand(boost::bind(&TLocationB::OpenGate, this), kOpenGateDelay, false);
}

void TLocationB::OpenGate()
{
    if (mActiveSubGame != nullptr)
        RaiseClip(kLockClip, mLockClosedAt, false);
    PlaySoundNamed("SOUND_GATE_MOVE", 0, 1.0, true, kGateSeconds, false);
    if (mLocationPointer)
        mLocationPointer->Enable(true);
    if (mGate)
        mGate->mwsContext = LocalizedText("B_ENTER");
}

void TLocationB::OnStateLoaded()
{
    RestartChainsAfterLoad();
    // The gate and the lock rise by moves the state does not keep: a state saved before or while
    // they rose keeps them where they were then. They are shown where the moves end.
    if (mbHoDone)
        RaiseClip(kGateClip, mGateClosedAt, true);
    if (mbSlidersWon)
        RaiseClip(kLockClip, mLockClosedAt, true);
    // The gate takes clicks again, and the lock opens, by commands of their own that the state does
    // not keep: a state saved in between would leave the gate shut for good.
    if (mbHoDone && !mbSlidersWon && mGate && !mGate->mbActive)
        mActivateSlidersGate();
    if (mbSlidersWon && mGatePointer && mGatePointer->IsEnabled())
        mGatePointer->mMinigamePointerEnable(false);
    if (mbSlidersWon)
    {
        if (mLocationPointer)
            mLocationPointer->Enable(true);
        if (mGate)
            mGate->mwsContext = LocalizedText("B_ENTER");
    }
}

// --- the children's trace and the notebook tutorial ---

void TLocationB::childrentrace(ActiveObject& object)
{
    showtrace(object, false);
}

void TLocationB::SetHudTutorialButtonsDisabled(bool disabled)
{
    auto* hud = dynamic_cast<TMenuWidget*>(mHud.get());
    if (hud == nullptr)
        return;
    for (const TMenuWidget::ButtonPtr& button : {hud->GetQuestionButton(), hud->GetResetButton()})
        if (button)
            button->SetDisabled(disabled);
}

void TLocationB::showtrace(ActiveObject& object, bool automatic)
{
    object.mSetActive(false);
    SetHudTutorialButtonsDisabled(true);
    ScheduleFaderReset("_root.ChildrenTraceImg", kTraceFadeDelay, 0.0f, false);
    mbTraceFound = true;
    const Plox::PloxVector2 at =
        object.GetTransform() ? object.GetTransform()->GetAbsolutePosition() : Plox::PloxVector2(0.0f, 0.0f);
    RevealTrace(at.x, at.y, "B", "B_ChildrenTrace", LocalizedText("B_S_CHILDREN_TRACE_NOTE"),
                SceneText("ChildrenTrace"), kMessageFade, automatic);
    mOnMessageClosed = boost::bind(&TLocationB::StartNotebookTutorial, this);
}

void TLocationB::StartNotebookTutorial()
{
    CancelHeldItem();
    ShowPromptMessage(SceneText("TutorialHint6"), Callback(), false, false);
    auto* hud = dynamic_cast<TMenuWidget*>(mHud.get());
    const TMenuWidget::ButtonPtr button = hud != nullptr ? hud->GetNotebookButton() : TMenuWidget::ButtonPtr();
    if (!button)
    {
        // Without the button to point at, the tutorial cannot wait for its click.
        OnNotebookButtonPointed();
        return;
    }
    button->SetHitWhenHidden(true);
    button->SetDisabled(false);
    PointAtObject(button, boost::bind(&TLocationB::OnNotebookButtonPointed, this), kLeftButtonPicture);
    button->SetHitWhenHidden(true);
}

void TLocationB::OnNotebookButtonPointed()
{
    CloseMessage();
    AddScreenCommand(boost::bind(&TLocationB::EndNotebookTutorial, this), 0.0f, kTutorialEndDelay);
}

void TLocationB::EndNotebookTutorial()
{
    SetHudTutorialButtonsDisabled(false);
    if (mAfterTraceStep)
    {
        // The step stays set: a copy runs, so it may replace itself.
        const boost::function<void()> step = mAfterTraceStep;
        step();
    }
}

// --- leaving ---

void TLocationB::LeaveThroughGateAfter(float delay)
{
    AddScreenCommand(boost::bind(&TLocationB::LeaveThroughGate, this), 0.0f, delay);
}

void TLocationB::LeaveThroughGate()
{
    PlaySoundNamed(kWalkSound, 0, 1.0, false, -1.0f, false);
    const float fade = FadeOut();
    AddCommand(boost::bind(&TLocationB::mShowCutsceneOnEnd, this), fade);
}

void TLocationB::ShowCutscene()
{
    StopAllSounds(true);
    mCutscene.reset(new Cutscene(mHost, kCutsceneFile));
    mCutscene->SetFading(true);
    mCutscene->SetFinishCallback(boost::bind(&TLocationB::GoToMemoBoard, this));
    PushScreen(mCutscene);
}

void TLocationB::GoToMemoBoard()
{
    BeforeExit();
    const boost::shared_ptr<GamesBase> next = ConstructLocation(kNextLocation, mHost);
    const boost::shared_ptr<Cutscene> cutscene = mCutscene;
    if (mHost != nullptr && cutscene)
        mHost->RemoveScreenDeferred(cutscene.get());
    if (!next)
    {
        // Without the next location the player stays here, in front of the open gate.
        WriteLog("Brak lokacji '%s' - zostaję w %s", kNextLocation, GetClassName());
        return;
    }
    SetActiveSubGame(nullptr);
    ScheduleHandOver(next, 0.0f);
}

// --- the help hint ---

void TLocationB::ShowHelpHint()
{
    if (mbHelpHintShown)
        return;
    mbHelpHintShown = true;
    if (const boost::shared_ptr<PlayerProfile> profile = GetCurrentProfile())
        profile->SetVarBool(kHelpHintVar, true);
    CancelHeldItem();
    ShowTutorialMessageAt(LocalizedText("A_TUTORIAL_HINT_10"), kHelpHintX, kHelpHintY, Callback(), true, true);
}

void TLocationB::CountDownHelpHint()
{
    mfIdleTime -= kUpdateSeconds;
    // Time spent reading, or with the HUD busy, is not idle time.
    if (mHud->IsTimerPaused() || mHud->IsTemporarilyShown() || IsMessageShowing() || IsMessageBoxShowing())
    {
        mfIdleTime = kHelpHintIdle;
        return;
    }
    if (mfIdleTime <= 0.0f)
        ShowHelpHint();
}
