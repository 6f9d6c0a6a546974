// The trophy popup: the name of a new trophy over the bar, held for a second before a click may
// close it, the timer paused while it shows; the first trophy of a profile points at the trophy
// button instead. The trophy button opens the trophy room over the screen.
#include "game/screens/TMenuWidget.h"

#include "game/screens/MenuHost.h"
#include "game/screens/TrophyRoomLauncher.h"

#include "framework/base/Log.h"
#include "framework/scene/GameClock.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TRenderableString.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/WidgetContainer.h"
#include "game/core/GamesBase.h"
#include "game/core/PlayerProfile.h"
#include "platform/Threads.h"

#include <algorithm>

namespace
{
constexpr float kTrophyHold = 1.0f;
constexpr float kStep = 0.01f;
// The completed-games entry that records the first-trophy tutorial.
constexpr const char* kTutorialName = "Trophy";
} // namespace

void TMenuWidget::OnTrophyClick()
{
    if (mOwner == nullptr)
        return;
    // The popup closes first: while it shows, the owner's commands wait (the room is pushed by
    // one of them), and a first trophy's tutorial asks for exactly this click.
    mfTrophyHold = 0.0f;
    ShowTrophyPopup(false);
    OpenTrophyRoomFrom(*mOwner, mMenuHost);
}

void TMenuWidget::ShowTrophyInfo(const std::wstring& text)
{
    if (!mHudScene)
        return;
    if (const auto name = mHudScene->FindContentAs<Plox::TRenderableString>("_root.Trophy.TrophyName"))
        name->SetText(text);
    ShowTrophyPopup(true);
}

void TMenuWidget::ShowTrophyPopup(bool show)
{
    if (!mHudScene || !mTrophyCatcher || show == mbTrophyShown)
        return;
    if (const auto fader = FindFader("_root.ControlFader"))
    {
        fader->SetFadeInDirection(show);
        fader->Restart();
    }
    else if (const auto plain = mHudScene->FindContentAs<Plox::TFader>("_root.ControlFader"))
    {
        plain->SetAlpha(show ? plain->GetMaxAlpha() : plain->GetMinAlpha());
    }
    if (show)
    {
        // The popup pauses the screen (its owner sets the pause as it shows it): the screen's
        // commands wait, the steps of a running switch between two bars among them, so the switch
        // stands under the popup as far as it got and finishes once the popup has gone.
        PauseTimer();
        mfTrophyHold = kTrophyHold;
        PlaySound("SND_COMMON_NEW_TROPHY");
        SetClipEnabled("_root.Trophy.Frame1", true);
        WriteLog("TROPHY INFO !! - ms %d , %f ", static_cast<int>(Platform::GetTickCount()),
                 static_cast<double>(Plox::GetGameTimeSeconds()));
        if (mOwner != nullptr)
        {
            mOwner->RefreshOverlays();
            mOwner->CancelHeldItem();
        }
        SetClipEnabled("_root.Trophy", true);
        mbTrophyFadingOut = false;
    }
    else
    {
        ResumeTimer();
        mfTrophyHold = 0.0f;
        if (mOwner != nullptr)
            mOwner->PopShownTrophy();
        // The fader takes the texts' colour down, but a plain picture on the popup ignores it: the
        // clip itself goes, or its empty panel would stay over the screen.
        mbTrophyFadingOut = true;
        HideTrophyClipWhenFaded();
    }
    mTrophyCatcher->SetHitWhenHidden(show);
    if (show)
        if (Plox::WidgetContainer* parent = mTrophyCatcher->GetParent())
            parent->RaiseToTop(mTrophyCatcher.get());

    // The tutorial stays due until the profile has seen it.
    if (mbTrophyTutorialPending)
        mbTrophyTutorialPending = !IsGameCompleted(kTutorialName);
    if (show && mbTrophyTutorialPending && mTrophyButton && mOwner != nullptr)
        ShowTrophyTutorial();
    mbTrophyShown = show;
}

void TMenuWidget::ShowTrophyTutorial()
{
    mTrophyCatcher->SetHitWhenHidden(false);
    SetClipEnabled("_root.Trophy.Frame1", false);
    mTrophyButton->SetHitWhileBlocked(true);
    mbTrophyShown = false;
    mOwner->ShowTutorialMessage(mHudScene->GetWideString("TrophyTutorial", L""), {}, false);
    mOwner->PointAtObject(mTrophyButton,
                          WhileAlive(
                              [this]
                              {
                                  if (mTrophyButton)
                                      mTrophyButton->SetHitWhileBlocked(false);
                                  if (mOwner != nullptr)
                                      mOwner->HideHints();
                                  mbTrophyTutorialPending = false;
                                  MarkGameCompleted(kTutorialName);
                                  // The popup the tutorial stands for ends with it: its catcher
                                  // takes no click meanwhile, and while it shows the screen and
                                  // the timer stay paused.
                                  mfTrophyHold = 0.0f;
                                  ShowTrophyPopup(false);
                              }),
                          0);
    mTrophyButton->SetHitWhenHidden(true);
    mfTrophyHold = 0.0f;
}

void TMenuWidget::OnTrophyCatcherDown()
{
    if (mfTrophyHold <= 0.0f)
        ShowTrophyPopup(false);
}

void TMenuWidget::TickTrophyHold()
{
    if (mfTrophyHold > 0.0f)
        mfTrophyHold = std::max(0.0f, mfTrophyHold - kStep);
    HideTrophyClipWhenFaded();
}

void TMenuWidget::HideTrophyClipWhenFaded()
{
    if (!mbTrophyFadingOut || mbTrophyShown)
        return;
    if (const auto fader = FindFader("_root.ControlFader"))
        if (fader->GetAlpha() > fader->GetMinAlpha())
            return;
    mbTrophyFadingOut = false;
    // The in-game menu keeps the clip off while it is open and puts it back as the popup stands
    // when it closes.
    if (!mbMenuOpen)
        SetClipEnabled("_root.Trophy", false);
}
