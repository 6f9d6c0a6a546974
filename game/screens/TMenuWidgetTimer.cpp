// The minigame bar's timer, progress bar, end button and exit-minigame button: the bar fills,
// counts a minute down, and when the time is up an effect runs along it and the finish/skip
// button slides in.
#include "game/screens/TMenuWidget.h"

#include "framework/scene/Clip.h"
#include "framework/scene/GameClock.h"
#include "framework/scene/Path.h"
#include "framework/scene/PathWalker.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TParticleControler.h"
#include "framework/scene/TTransModifer.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/GameStats.h"
#include "game/core/GamesBase.h"

#include <boost/bind/bind.hpp>

#include <algorithm>

namespace
{
constexpr const char* kProgressClip = "_root.Progress";
constexpr const char* kEndButtonClip = "_root.MinigameEndButt.ButtonClip";
// The time-up effect runs down and up the bar twice, 0.8 s a leg.
constexpr float kEffectLeg = 0.8f;
constexpr float kEffectReach = 60.0f;
// The end button slides up into view and back down out of it.
constexpr float kEndButtonInSpeed = -360.0f;
constexpr float kEndButtonInTime = 0.15f;
constexpr float kEndButtonOutSpeed = 108.0f;
constexpr float kEndButtonOutTime = 0.5f;

float Now()
{
    return Plox::GetGameTimeSeconds();
}
} // namespace

void TMenuWidget::BeginMinigameTimer(float /*seconds*/, const Callback& onTimeEnd)
{
    if (mTimer.IsFilling())
        return;
    if (mbProgressEnabled && miMode != 2)
    {
        SwitchHudMode(2, WhileAlive([this, onTimeEnd]
                                    { BeginMinigameTimer(MinigameTimer::kTotalSeconds, onTimeEnd); }));
        return;
    }
    if (mbEndButtonShown)
    {
        if (!mbEndButtonUsed)
        {
            ShowMinigameEndButton();
            return;
        }
        HideMinigameEndButton();
    }
    if (mbProgressEnabled)
        SetClipEnabled(kProgressClip, true);
    mOnTimeEnd = onTimeEnd;
    if (!mTimer.IsFullAndRunning())
        mTimer.BeginFill();
}

bool TMenuWidget::StartProgressCountdown()
{
    if (mTimer.IsFilling() || miMode != 2)
        return false;
    if (mbEndButtonShown)
        HideMinigameEndButton();
    if (mbProgressEnabled)
        SetClipEnabled(kProgressClip, true);
    mTimer.RestartFill();
    return true;
}

int TMenuWidget::PauseTimer()
{
    return mTimer.Pause(Now());
}

int TMenuWidget::ResumeTimer()
{
    return mTimer.Resume(Now());
}

float TMenuWidget::GetTimeLeft() const
{
    return mTimer.GetTimeLeft(Now());
}

void TMenuWidget::TickProgress()
{
    const MinigameTimer::StepResult step = mTimer.Step(Now());
    if (step == MinigameTimer::StepResult::Idle)
        return;
    SetProgress(mTimer.GetProgress());
    if (step == MinigameTimer::StepResult::TimeUp)
        OnTimeEnd();
}

void TMenuWidget::OnTimeEnd()
{
    if (mOnTimeEnd)
    {
        // From a copy: the callback may begin the next countdown with a new one.
        const Callback callback = mOnTimeEnd;
        callback();
    }
    ReportStatsEvent();
    PlayTimeEndEffect();
    if (mbAutoShowEndButton)
        ShowMinigameEndButton();
    SetClipEnabled(kProgressClip, false);
}

void TMenuWidget::PlayTimeEndEffect()
{
    Scene* screenScene = mOwner != nullptr ? mOwner->GetScene() : nullptr;
    if (screenScene == nullptr || !screenScene->GetRoot() || !mHudScene)
        return;
    const auto system = mOwner->CreateParticleSystem("PARTICLE_COMMON_ON_TIME_END", 0.0f, 0.0f);
    if (!system)
        return;
    const Scene::ClipPtr root = screenScene->GetRoot();
    const Scene::ClipPtr effect = root->CreateChild(
        boost::shared_ptr<Plox::TClipContent>(new Plox::TParticleControler(system, true)), "");
    if (!effect)
        return;
    const auto progress = mHudScene->GetClipAs(kProgressClip);
    const Plox::PloxVector2 at = progress ? progress->GetPosition() : Plox::PloxVector2(0.0f, 0.0f);
    effect->SetPosition(at.x + 47.0f, at.y - 30.0f + 14.0f);
    const boost::shared_ptr<PathWalker> walker(new PathWalker(effect));
    for (const float dy : {kEffectReach, -kEffectReach, kEffectReach, -kEffectReach})
        walker->AddLinePath(LinePath(kEffectLeg, Plox::PloxVector2(0.0f, dy)));
    AddPathWalkerCommand(walker, mOwner->GetCommands(), 0.0f);
    // Under a registered name: the effect flies in the screen's scene, which a location's state
    // keeps, as it keeps the walk above; after a load the clip still leaves when its walk ends.
    mOwner->GetCommands().AddCommand(
        boost::bind(&GamesBase::mRemoveSpentClip, mOwner, boost::weak_ptr<Clip>(root), boost::weak_ptr<Clip>(effect)),
        0.0f, walker->GetTotalDuration());
}

void TMenuWidget::SetProgress(float value)
{
    // Shows the value; the timer's own progress stays as it is.
    const float v = std::clamp(value, 0.0f, 1.0f);
    if (mHudScene)
        if (const auto image = mHudScene->FindContentAs<Plox::TImageExRenderable>(kProgressClip))
            image->SetSourceRect(0.0f, 0.0f, 190.0f + (static_cast<float>(image->GetCelWidth()) - 300.0f) * v,
                                 static_cast<float>(image->GetCelHeight()));
    SetClipEnabled(kProgressClip, true);
}

void TMenuWidget::SetEndButtonFinish(bool skip)
{
    SetClipEnabled("_root.MinigameEndButt.ButtonClip.FinishText", !skip);
    SetClipEnabled("_root.MinigameEndButt.ButtonClip.SkipText", skip);
}

void TMenuWidget::ShowMinigameEndButton()
{
    if (mEndButton)
        mEndButton->SetHitWhenHidden(true);
    const auto clip = mHudScene ? mHudScene->GetClipAs(kEndButtonClip) : Scene::ClipPtr();
    if (clip && mOwner != nullptr)
    {
        clip->SetPosition(0.0f, 0.0f);
        mOwner->AddMoveController(clip->GetTransform(), 0.0f, kEndButtonInSpeed, kEndButtonInTime, 0.0f,
                                  false);
        boost::shared_ptr<TWaver> waver(new TWaver);
        waver->fWaveScaleY = -30.0f;
        waver->fWaveSpeedY = 10.0f;
        waver->fYDampingScaleFact = 0.025f;
        clip->SetModifier(waver);
        // The wobble starts when the button has arrived. Not saved, as the move: the HUD is built
        // anew by a load and places its button at rest.
        const boost::weak_ptr<TWaver> weakWaver = waver;
        mOwner->AddCommand(
            [weakWaver]
            {
                if (const auto arrived = weakWaver.lock())
                    arrived->Reset();
            },
            kEndButtonInTime, false);
    }
    mbEndButtonShown = true;
}

void TMenuWidget::HideMinigameEndButton()
{
    if (mEndButton)
        mEndButton->SetHitWhenHidden(false);
    mbEndButtonUsed = false;
    const auto clip = mHudScene ? mHudScene->GetClipAs(kEndButtonClip) : Scene::ClipPtr();
    if (clip && mOwner != nullptr)
        mOwner->AddMoveController(clip->GetTransform(), 0.0f, kEndButtonOutSpeed, kEndButtonOutTime, 0.0f,
                                  false);
    mbEndButtonShown = false;
}

void TMenuWidget::RefreshMinigameEndButton()
{
    SetProgress(mTimer.GetProgress());
    if (mbEndButtonShown || (mTimer.GetProgress() == 0.0f && mbAutoShowEndButton))
        ShowMinigameEndButton();
}

void TMenuWidget::ShowExitMinigameButton(bool on)
{
    if (!mHudScene || !mExitMinigameButton)
        return;
    SetClipEnabled("_root.ExMin", on);
    mExitMinigameButton->SetHitWhenHidden(on);
}

void TMenuWidget::OnEndButtonClick()
{
    PlaySound("SND_COMMON_MENUCLICK");
    if (mOwner != nullptr)
        mOwner->ResetGame();
    if (mEndButton)
        mEndButton->SetHitWhenHidden(false);
    HideMinigameEndButton();
    mbEndButtonShown = true;
    mbEndButtonUsed = true;
}

void TMenuWidget::OnExitMinigameClick()
{
    if (mbSwitching)
        return;
    PlaySound("SND_COMMON_MENUCLICK");
    if (mOwner != nullptr)
        mOwner->ExitToMenu();
}
