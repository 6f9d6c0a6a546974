// The in-game menu of the HUD (continue, settings, exit) and its YES/NO box.
#include "game/screens/TMenuWidget.h"

#include "framework/scene/Scene.h"
#include "framework/scene/TRenderableString.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/GamesBase.h"
#include "game/screens/SceneWidgets.h"
#include "game/screens/SettingsDialog.h"

namespace
{
// The question of the YES/NO box, and the HUD scene's texts for it: Exit's YES leaves for the main
// menu, the YES of a box opened straight at the question (the window's close request) saves and
// quits the game.
constexpr const char* kQuestionText = "_root.YESNO.question";
constexpr const char* kExitQuestion = "ExitQuestion";
constexpr const char* kQuitQuestion = "QuitQuestion";

// The clips of the menu, switched on and off together.
constexpr const char* kMenuClips[] = {"_root.continue",   "_root.settings", "_root.exit",
                                      "_root.MenuSquare", "_root.MenuImg",  "_root.continueIm",
                                      "_root.settingsIm", "_root.exitIm"};

// A button of the menu or of its question takes clicks exactly while it is up. Escape opens the
// menu over anything, a pointing prompt included, during which the widget manager lets only the
// pointed-at object and the click catchers take clicks: the menu's own buttons are let through as
// well, or a click on Exit or Yes would reach nothing.
void SetMenuButtonClickable(const TMenuWidget::ButtonPtr& button, bool clickable)
{
    if (!button)
        return;
    button->SetHitWhenHidden(clickable);
    button->SetHitWhileBlocked(clickable);
}
} // namespace

void TMenuWidget::SetMenuClipsEnabled(bool on)
{
    for (const char* path : kMenuClips)
        SetClipEnabled(path, on);
}

void TMenuWidget::HideSettingsDialog()
{
    if (mSettingsDialog)
        mSettingsDialog->SetShown(false);
}

void TMenuWidget::OpenMenuState()
{
    if (mOwner != nullptr)
    {
        mOwner->CancelHeldItem();
        mOwner->RefreshOverlays();
    }
    SetClipEnabled("_root.Trophy", false);
    for (const ButtonPtr* button : {&mContinueButton, &mExitButton, &mSettingsButton, &mMenuBackdrop})
        SetMenuButtonClickable(*button, true);
    SetMenuClipsEnabled(true);
    if (mbMenuOpen)
        return;
    mbMenuOpen = true;
    PauseTimer();
    if (mOwner != nullptr)
        mOwner->SetPaused(true);
    SpinGears(3, 1.0f);
}

void TMenuWidget::ShowInGameMenu(bool show)
{
    if (show && (mbBlocking || !mbMenuAllowed))
        return;
    if (show)
    {
        OpenMenuState();
        return;
    }
    SetClipEnabled("_root.Trophy", mbTrophyShown);
    for (const ButtonPtr* button : {&mContinueButton, &mExitButton, &mSettingsButton, &mMenuBackdrop})
        SetMenuButtonClickable(*button, false);
    SetMenuClipsEnabled(false);
    if (!mbMenuOpen)
        return;
    mbMenuOpen = false;
    if (mOwner != nullptr)
        mOwner->SetPaused(false);
    ResumeTimer();
}

void TMenuWidget::OnMenuButtonClick()
{
    PlaySound("SND_COMMON_MENUCLICK");
    if (!mbBlocking && mbMenuAllowed)
        OpenMenuState();
}

void TMenuWidget::HideMenuItems()
{
    for (const ButtonPtr* button : {&mContinueButton, &mExitButton, &mSettingsButton})
        SetMenuButtonClickable(*button, false);
    SetMenuButtonClickable(mMenuBackdrop, true);
    SetMenuClipsEnabled(false);
}

void TMenuWidget::OnExitClick()
{
    PlaySound("SND_COMMON_MENUCLICK");
    if (!mbMenuOpen)
        return;
    HideMenuItems();
    AskQuestion(kExitQuestion);
    const std::weak_ptr<int> life = mLife;
    ShowYesNo(true,
              [this, life]
              {
                  if (!life.expired())
                      OnConfirmExit();
              });
}

void TMenuWidget::AskQuestion(const char* textName)
{
    if (!mHudScene)
        return;
    const auto question = mHudScene->FindContentAs<Plox::TRenderableString>(kQuestionText);
    if (!question)
        return;
    const std::wstring text = mHudScene->GetWideString(textName, L"");
    if (!text.empty())
        question->SetText(text);
}

void TMenuWidget::OnConfirmExit()
{
    ShowInGameMenu(false);
    // The HUD stays busy while the screen leaves.
    mbMenuOpen = true;
    PauseTimer();
    if (mOwner != nullptr)
        mOwner->OnButtonPress(GamesBase::kExitButton, 0);
}

void TMenuWidget::OnNoClick()
{
    ShowYesNo(false, {});
    ShowInGameMenu(false);
    if (mOwner != nullptr)
        mOwner->SetPaused(false);
}

void TMenuWidget::OnSettingsClick()
{
    PlaySound("SND_COMMON_MENUCLICK");
    if (!mbMenuOpen || !mSettingsDialog)
        return;
    HideMenuItems();
    if (Plox::WidgetManager* manager = Manager();
        manager != nullptr && mSettingsDialog->GetParent() == manager)
        manager->RaiseToTop(mSettingsDialog.get());
    mSettingsDialog->SetShown(true);
}

void TMenuWidget::ShowYesNo(bool show, const Callback& onYes)
{
    if (!mHudScene)
        return;
    SetClipEnabled("_root.YESNO", show);
    if (show)
        FitTextToFrame(*mHudScene, kQuestionText, "_root.YESNO.frame", kQuestionMargin);
    for (const ButtonPtr* button : {&mYesButton, &mNoButton})
    {
        if (!*button)
            continue;
        (*button)->SetShown(show);
        SetMenuButtonClickable(*button, show);
    }
    mYesAction = onYes;
    if (show)
    {
        Raise(mYesButton);
        Raise(mNoButton);
    }
}

void TMenuWidget::OpenInGameMenu(const Callback& onYes)
{
    HideSettingsDialog();
    OnMenuButtonClick();
    HideMenuItems();
    AskQuestion(kQuitQuestion);
    ShowYesNo(true, onYes);
}

void TMenuWidget::OnKeyDown(int key)
{
    if (mbBlocking || key != GamesBase::kEscapeKey)
        return;
    HideSettingsDialog();
    ShowYesNo(false, {});
    ShowInGameMenu(!mbMenuOpen);
}

void TMenuWidget::CloseInGameMenu()
{
    ShowYesNo(false, {});
    ShowInGameMenu(false);
}
