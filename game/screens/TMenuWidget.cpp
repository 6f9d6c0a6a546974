// The HUD's life, its input block, its buttons' switches, the points and the update.
#include "game/screens/TMenuWidget.h"

#include "framework/base/ProcessValues.h"
#include "framework/graphics/DDImage.h"
#include "framework/scene/GameClock.h"
#include "framework/scene/PathWalker.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TCommand.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/GamesBase.h"
#include "game/core/Hint.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ScreenHost.h"
#include "game/resources/ResourceGlobals.h"
#include "game/screens/SettingsDialog.h"
#include "game/screens/cQuestionScreen.h"

namespace
{
// Updates left until the points shown take the next step towards the profile's points; shared
// by every HUD.
int gPointsCountdown = TMenuWidget::kPointsSyncUpdates;
// A second run of the game in the same process starts from the values above.
[[maybe_unused]] const bool gProcessValuesReset = Plox::RegisterProcessValuesReset([] {
    gPointsCountdown = TMenuWidget::kPointsSyncUpdates;
});
} // namespace

// Rebuilt from a location state: the screen keeps its own font and image.
TMenuWidget::TMenuWidget() : mTooltip(new Hint), mOwner(GamesBase::GetCurrent()) {}

TMenuWidget::TMenuWidget(GamesBase* owner, MenuHost* menuHost)
    : mTooltip(new Hint), mOwner(owner), mMenuHost(menuHost)
{
    // The screen's buttons and fade layer use the common font and image once they are loaded.
    if (mOwner == nullptr)
        return;
    if (Res::FONT_DEFAULT != nullptr)
        mOwner->SetFont(Res::FONT_DEFAULT);
    if (Res::IMAGE_BLACK_PIXEL != nullptr)
        mOwner->SetSceneImage(Res::IMAGE_BLACK_PIXEL);
}

// The screen's commands that still point here see the life token expire and do nothing; the
// buttons and the dialog leave the widget manager as they are destroyed.
TMenuWidget::~TMenuWidget() = default;

void TMenuWidget::ResetSharedState()
{
    SetHintRechargeTime(0.0f);
    gPointsCountdown = kPointsSyncUpdates;
}

Plox::WidgetManager* TMenuWidget::Manager() const
{
    if (mOwner == nullptr)
        return nullptr;
    if (Plox::WidgetManager* manager = mOwner->GetManager())
        return manager;
    return mOwner->GetHost() != nullptr ? mOwner->GetHost()->GetWidgetManager() : nullptr;
}

void TMenuWidget::Raise(const ButtonPtr& button) const
{
    Plox::WidgetManager* manager = Manager();
    if (manager != nullptr && button && button->GetParent() == manager)
        manager->RaiseToTop(button.get());
}

void TMenuWidget::SetClickable(const ButtonPtr& button, bool clickable)
{
    if (button)
        button->SetHitWhenHidden(clickable);
}

void TMenuWidget::ShowFor(float seconds)
{
    SetClickable(mInputBlocker, true);
    mbBlocking = true;
    mfBlockEnd = Plox::GetGameTimeSeconds() + seconds;
}

void TMenuWidget::SetButtonsHidden(bool hidden)
{
    for (const ButtonPtr* button :
         {&mNotebookButton, &mHintButton, &mTrophyButton, &mQuestionButton, &mMenuButton})
        SetClickable(*button, !hidden);
}

void TMenuWidget::SetButtonsEnabled(bool locked)
{
    for (const ButtonPtr* button : {&mNotebookButton, &mHintButton, &mTrophyButton, &mQuestionButton})
        SetClickable(*button, !locked);
}

bool TMenuWidget::CanOpenMenu()
{
    return !mTrophyButton || !mTrophyButton->GetHitWhenHidden();
}

void TMenuWidget::RaiseButtons()
{
    for (const ButtonPtr* button :
         {&mSpareButton, &mNotebookButton, &mMenuButton, &mHintButton, &mQuestionButton, &mExitMinigameButton,
          &mTrophyButton, &mEndButton, &mMenuBackdrop, &mTrophyCatcher, &mContinueButton, &mExitButton,
          &mSettingsButton, &mYesButton, &mNoButton})
        Raise(*button);
    Plox::WidgetManager* manager = Manager();
    if (manager != nullptr && mSettingsDialog && mSettingsDialog->GetParent() == manager)
        manager->RaiseToTop(mSettingsDialog.get());
    Raise(mInputBlocker);
}

void TMenuWidget::AddPoints(int points)
{
    miPoints += points;
}

void TMenuWidget::SetPoints(int points)
{
    miPoints = points;
}

void TMenuWidget::TickPoints()
{
    const auto profile = GetCurrentProfile();
    if (!profile || profile->GetPoints() == miPoints)
        return;
    if (--gPointsCountdown > 0)
        return;
    miPoints += profile->GetPoints() - miPoints;
    gPointsCountdown = kPointsSyncUpdates;
}

void TMenuWidget::Tick()
{
    if (mDeferred)
    {
        const Callback deferred = mDeferred;
        mDeferred.clear();
        deferred();
    }
    if (mbBlocking && Plox::GetGameTimeSeconds() > mfBlockEnd)
    {
        mbBlocking = false;
        SetClickable(mInputBlocker, false);
    }
    CheckAbandonedSwitch();
    TickHint();
    TickProgress();
    TickPoints();
    TickTrophyHold();
}

void TMenuWidget::TickDelta(float seconds)
{
    if (mHudScene)
        mHudScene->Update(seconds);
}
