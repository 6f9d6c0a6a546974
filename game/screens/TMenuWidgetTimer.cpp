// The minigame bar's timer, progress bar, end button and exit-minigame button.
#include "game/screens/TMenuWidget.h"

#include "framework/widgets/ButtonEx.h"
#include "game/core/GamesBase.h"

#include <algorithm>

void TMenuWidget::BeginMinigameTimer(float /*seconds*/, const Callback& onTimeEnd)
{
    mOnTimeEnd = onTimeEnd;
}

bool TMenuWidget::StartProgressCountdown()
{
    return false;
}

void TMenuWidget::SetProgress(float value)
{
    mfProgress = std::clamp(value, 0.0f, 1.0f);
}

void TMenuWidget::TickProgress() {}

void TMenuWidget::SetEndButtonFinish(bool finish)
{
    SetClipEnabled("_root.MinigameEndButt.ButtonClip.FinishText", !finish);
    SetClipEnabled("_root.MinigameEndButt.ButtonClip.SkipText", finish);
}

void TMenuWidget::ShowMinigameEndButton()
{
    if (mEndButton)
        mEndButton->SetHitWhenHidden(true);
    mbEndButtonShown = true;
}

void TMenuWidget::HideMinigameEndButton()
{
    if (mEndButton)
        mEndButton->SetHitWhenHidden(false);
    mbEndButtonUsed = false;
    mbEndButtonShown = false;
}

void TMenuWidget::RefreshMinigameEndButton()
{
    SetProgress(mfProgress);
    if (mbEndButtonShown || (mfProgress == 0.0f && mbAutoShowEndButton))
        ShowMinigameEndButton();
}

void TMenuWidget::ShowExitMinigameButton(bool on)
{
    if (!mHudScene || !mExitMinigameButton)
        return;
    SetClipEnabled("_root.ExMin", on);
    mExitMinigameButton->SetHitWhenHidden(on);
}

void TMenuWidget::OnEndButtonClick() {}

void TMenuWidget::OnExitMinigameClick() {}
