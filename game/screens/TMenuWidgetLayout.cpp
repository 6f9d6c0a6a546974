// The HUD's clip tree and buttons, built from "properties\\Menu.xml" on every show and unload of
// the screen.
#include "game/screens/TMenuWidget.h"

#include "framework/base/SoundManager.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/SceneOwner.h"
#include "framework/scene/TFader.h"
#include "framework/scene/TTransModifer.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/TWidgetControler.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/GamesBase.h"
#include "game/core/Hint.h"
#include "game/core/ScreenHost.h"
#include "game/screens/SettingsDialog.h"
#include "game/screens/cQuestionScreen.h"

namespace
{
// Keep this a whole number: ShowTooltip casts it to int, so 20.5 would still count as 20.
constexpr float kTooltipSeconds = 20.0f;
} // namespace

// Plays through the application's host rather than the screen, and does nothing without an owner
// or a host. The returned instance goes straight back to the host, since nothing here controls the
// sound after its start.
void TMenuWidget::PlayAppSound(const char* name, double volume)
{
    ScreenHost* host = mOwner != nullptr ? mOwner->GetHost() : nullptr;
    if (host == nullptr)
        return;
    if (Plox::SoundInstance* sound = host->PlaySoundId(host->FindSoundId(name), 0, volume, false))
        host->ReleaseSoundInstance(sound);
}

void TMenuWidget::PlaySound(const char* name)
{
    if (mOwner != nullptr)
        mOwner->PlaySoundNamed(name, 0, 1.0, false, -1.0f, false);
}

// An empty text leaves the tooltip untouched, but the hover sound still plays and the shown flag
// is still set. Buttons made without a tooltip id, such as the compass, therefore still sound
// under the pointer.
void TMenuWidget::ShowTooltip(const std::wstring& text)
{
    if (!text.empty())
    {
        mTooltip->SetText(text);
        mTooltip->Show(int(kTooltipSeconds));
    }
    PlayAppSound("SND_COMMON_GUI_OVER", 1.0);
    mbTooltipShown = true;
}

void TMenuWidget::HideTooltip()
{
    mTooltip->Hide(false);
    mbTooltipShown = false;
}

// Needs a non-null owner and a loaded mHudScene, so LoadLayout calls it only after building the
// tree. The tooltip text is looked up once and captured by value; a changed text shows only after
// the next LoadLayout. If the clip path is not found, the button is still returned, but no clip
// places it.
TMenuWidget::ButtonPtr TMenuWidget::MakeHudButton(const char* image, const char* overImage,
                                                  const char* downImage, const char* clipPath,
                                                  const char* tooltipId)
{
    ButtonPtr button = mOwner->AddImageButton(image, overImage, downImage, 0);
    std::wstring tooltip;
    if (tooltipId != nullptr && mOwner->GetHost() != nullptr)
        tooltip = mOwner->GetHost()->LookupText(tooltipId);
    // The callbacks hold a raw `this` and may outlive the HUD with the button. The token expires
    // when the HUD is destroyed, so each callback checks it before touching a member.
    const std::weak_ptr<int> life = mLife;
    button->SetMouseEnterCallback(
        [this, life, tooltip]
        {
            if (!life.expired())
                ShowTooltip(tooltip);
        });
    button->SetMouseLeaveCallback(
        [this, life]
        {
            if (!life.expired())
                HideTooltip();
        });
    button->SetShown(false);
    button->SetHitWhenHidden(true);
    if (const auto clip = mHudScene->GetClipAs(clipPath))
    {
        boost::shared_ptr<Plox::TWidgetControler> controller(new Plox::TWidgetControler(button));
        controller->mAbsolute = true;
        clip->SetContent(controller);
    }
    return button;
}

// Callers turn a catcher on with SetHitWhenHidden(true), as LoadLayout does for the input blocker;
// until then clicks pass it by.
TMenuWidget::ButtonPtr TMenuWidget::MakeCatcher()
{
    ButtonPtr button = mOwner->AddImageButton("", "", "", 0);
    button->Resize(0, 0, kWindowWidth, kWindowHeight);
    button->SetShown(false);
    button->SetHitWhenHidden(false);
    return button;
}

// Builds the in-game menu's buttons from a table. Unlike those of MakeHudButton, they get no
// tooltip and start neither hit nor visible, so the closed menu takes no clicks.
void TMenuWidget::CreateMenuButtons()
{
    struct MenuButton
    {
        ButtonPtr* member;
        const char* images[3];
        const char* clip;
        void (TMenuWidget::*click)();
    };
    const MenuButton buttons[] = {
        {&mContinueButton,
         {"IMAGE_GUI_IGM_CONTINUE", "IMAGE_GUI_IGM_CONTINUE_O", "IMAGE_GUI_IGM_CONTINUE_P"},
         "_root.continue",
         nullptr},
        {&mExitButton,
         {"IMAGE_GUI_IGM_EXIT", "IMAGE_GUI_IGM_EXIT_O", "IMAGE_GUI_IGM_EXIT_P"},
         "_root.exit",
         &TMenuWidget::OnExitClick},
        {&mYesButton,
         {"IMAGE_MM_OK_SIGN", "IMAGE_MM_OK_SIGN_H", "IMAGE_MM_OK_SIGN_O"},
         "_root.YESNO.YES_CLIP.YesBtn",
         nullptr},
        {&mNoButton,
         {"IMAGE_MM_FAIL_SIGN", "IMAGE_MM_FAIL_SIGN_H", "IMAGE_MM_FAIL_SIGN_O"},
         "_root.YESNO.NO_CLIP.NoBtn",
         &TMenuWidget::OnNoClick},
        {&mSettingsButton,
         {"IMAGE_GUI_IGM_SETTINGS", "IMAGE_GUI_IGM_SETTINGS_O", "IMAGE_GUI_IGM_SETTINGS_P"},
         "_root.settings",
         &TMenuWidget::OnSettingsClick},
    };
    const std::weak_ptr<int> life = mLife;
    for (const MenuButton& entry : buttons)
    {
        ButtonPtr button = mOwner->AddImageButton(entry.images[0], entry.images[1], entry.images[2], 0);
        button->SetShown(false);
        button->SetHitWhenHidden(false);
        // Continue and YES have a null handler here because their actions are not plain calls of a
        // member without arguments; they get their callbacks after the loop.
        if (entry.click != nullptr)
        {
            // Copied out of the table because the table is local to this function, while the
            // callback lives on with the button.
            const auto click = entry.click;
            button->SetClickCallback(
                [this, life, click]
                {
                    if (!life.expired())
                        (this->*click)();
                });
        }
        if (const auto clip = mHudScene->GetClipAs(entry.clip))
        {
            boost::shared_ptr<Plox::TWidgetControler> controller(new Plox::TWidgetControler(button));
            controller->mAbsolute = true;
            clip->SetContent(controller);
            clip->SetVisible(false);
        }
        *entry.member = button;
    }
    // Continue closes the menu; YES runs what ShowYesNo gave it, from a copy, since the action may
    // replace itself.
    mContinueButton->SetClickCallback(
        [this, life]
        {
            if (!life.expired())
                ShowInGameMenu(false);
        });
    mYesButton->SetClickCallback(
        [this, life]
        {
            if (life.expired())
                return;
            const Callback action = mYesAction;
            // YES does nothing while no action has been set.
            if (action)
                action();
        });
    mYesButton->EnableExtraImage(false);
    mNoButton->EnableExtraImage(false);
}

void TMenuWidget::CreateSettingsDialog()
{
    mSettingsDialog.reset(new SettingsDialog(mOwner->GetHost(), mMenuHost));
    mSettingsDialog->mSelf = mSettingsDialog;
    // The manager is given a plain pointer; mSettingsDialog is the HUD's shared hold on the
    // dialog.
    if (Plox::WidgetManager* manager = Manager())
        manager->AdoptWidget(mSettingsDialog.get(), manager);
    mSettingsDialog->SetShown(false);
    const std::weak_ptr<int> life = mLife;
    // The options' Exit goes back to the in-game menu they were opened from.
    mSettingsDialog->SetCloseCallback(
        [this, life]
        {
            // Without the mbMenuOpen check, a dialog closed after the menu has gone would bring
            // the menu's items back.
            if (!life.expired() && mbMenuOpen)
                OpenMenuState();
        });
}

// Rebuilds the whole HUD for the owner; without an owner the old state stays as it is. The order
// matters: the tree must be loaded before the buttons, which attach themselves to its clips, and
// the flags describing the old tree's animations are reset with it.
void TMenuWidget::LoadLayout()
{
    if (mOwner == nullptr)
        return;
    // Unload took the screen's commands away: a switch in progress gives its pause back.
    CheckAbandonedSwitch();
    mHudScene = Scene::Create();
    mHudScene->mpGameBase = dynamic_cast<SceneOwner*>(mOwner);
    mHudScene->LoadScene(kLayoutFile);
    // The clip helpers work through this plain pointer, so it must be renewed with every new tree:
    // the assignment to mHudScene above let go of the old one.
    mScene = mHudScene.get();
    // The new clip tree shows the bars as its file has them: the HUD's own mode decides, or a
    // screen built anew in the minigame mode (a level reloaded) would show the inventory's bar.
    ShowModeClips();
    mbNoteHovered = false;
    mbNoteOpen = false;
    mbNoteAnimating = false;
    // The screen's Unload took away the command that ends a freeze of the icon.
    mbNoteFrozen = false;
    // Set even during a recharge, so that the new tree gets its display: TickHint finds time left
    // with the flag set and calls StartRechargeDisplay, which clears it again. With 36 seconds
    // left and six segments, shares of up to about 0.6 are lit, so segments 4, 5 and 6 fade in.
    mbHintReady = true;

    const std::weak_ptr<int> life = mLife;
    // Turns a member without arguments into a button callback that is skipped once the HUD is
    // gone.
    const auto bind = [this, life](void (TMenuWidget::*member)())
    {
        return [this, life, member]
        {
            if (!life.expired())
                (this->*member)();
        };
    };
    mNotebookButton =
        MakeHudButton("IMAGE_GUI_NOTE", "IMAGE_GUI_NOTE_H", "IMAGE_GUI_NOTE_H", "_root.Note", nullptr);
    mNotebookButton->SetClickCallback(bind(&TMenuWidget::OnNotebookClick));
    // These replace the tooltip callbacks MakeHudButton has just set, so hovering the notebook
    // drives its icon instead.
    mNotebookButton->SetMouseEnterCallback(bind(&TMenuWidget::OnNotebookEnter));
    mNotebookButton->SetMouseLeaveCallback(bind(&TMenuWidget::OnNotebookLeave));
    // The trophy button sits on the clip named "Reset", and GetResetButton returns this same
    // button.
    mTrophyButton = MakeHudButton("IMAGE_GUI_HAT", "IMAGE_GUI_HAT_H", "IMAGE_GUI_HAT_H", "_root.Reset",
                                  "COMMON_TROPHIES");
    mTrophyButton->SetClickCallback(bind(&TMenuWidget::OnTrophyClick));
    mHintButton =
        MakeHudButton("IMAGE_GUI_COMPASS", "IMAGE_GUI_COMPASS", "IMAGE_GUI_COMPASS", "_root.Hint", nullptr);
    mHintButton->SetClickCallback(bind(&TMenuWidget::OnHintClick));
    mQuestionButton = MakeHudButton("IMAGE_GUI_QUESTION", "IMAGE_GUI_QUESTION_H", "IMAGE_GUI_QUESTION",
                                    "_root.Question", "COMMON_QUESTION");
    mQuestionButton->SetClickCallback(bind(&TMenuWidget::OnQuestionClick));
    mExitMinigameButton = MakeHudButton("IMAGE_GUI_MINIGAME_END_B", "IMAGE_GUI_MINIGAME_END_BO",
                                        "IMAGE_GUI_MINIGAME_END_BP", "_root.ExMin.Button", nullptr);
    mExitMinigameButton->SetClickCallback(bind(&TMenuWidget::OnExitMinigameClick));
    // MakeHudButton leaves its buttons clickable while hidden; the two minigame buttons must start
    // out inactive, so the flag is cleared again for both.
    mExitMinigameButton->SetHitWhenHidden(false);
    mEndButton =
        MakeHudButton("IMAGE_GUI_MINIGAME_END_B", "IMAGE_GUI_MINIGAME_END_BO", "IMAGE_GUI_MINIGAME_END_BP",
                      "_root.MinigameEndButt.ButtonClip.Button", nullptr);
    mEndButton->SetClickCallback(bind(&TMenuWidget::OnEndButtonClick));
    mEndButton->SetHitWhenHidden(false);
    // A new tree starts with the "FinishText" label, and exactly one of the two labels is enabled.
    SetClipEnabled("_root.MinigameEndButt.ButtonClip.FinishText", true);
    SetClipEnabled("_root.MinigameEndButt.ButtonClip.SkipText", false);
    mMenuButton = MakeHudButton("IMAGE_GUI_MENU_B_ON", "IMAGE_GUI_MENU_B_PRESS", "IMAGE_GUI_MENU_B",
                                "_root.Menu", "COMMON_MENU");
    mMenuButton->SetClickCallback(bind(&TMenuWidget::OnMenuButtonClick));
    CreateMenuButtons();

    CreateSettingsDialog();
    mMenuBackdrop = MakeCatcher();
    mTrophyCatcher = MakeCatcher();
    // The press that closes the popup is the catcher's own: it reaches nothing under the popup.
    mTrophyCatcher->SetLeftDownCallback(bind(&TMenuWidget::OnTrophyCatcherDown));
    mInputBlocker = MakeCatcher();
    // The blocking flag outlives a reload but the blocker does not, so a block in progress is
    // carried over to the new button.
    if (mbBlocking)
        mInputBlocker->SetHitWhenHidden(true);

    // The screen's overlay manager keeps the first help-page screen registered under the name;
    // the HUD keeps whichever one it answers, so reloads never pile up screens.
    const auto registered = mOwner->LoadFadingScene("Question", CreateQuestionScreen());
    // Null if the name is held by a screen of another type. A screen kept from an earlier load is
    // pointed at this HUD below.
    mQuestionScreen = boost::dynamic_pointer_cast<cQuestionScreen>(registered);
    if (mQuestionScreen)
        mQuestionScreen->SetHud(this);

    // The same sway UpdateCompass adds when the compass has none. It is needed here because a
    // fully charged compass starts as ready, and TickHint then never calls UpdateCompass.
    if (const auto compass = mHudScene->GetClipAs("_root.Compass"))
    {
        boost::shared_ptr<TWaver> waver(new TWaver);
        waver->fRotateScale = 20.0f;
        waver->fRotateSpeed = 0.5f;
        compass->SetModifier(waver);
    }
    // The popup's clip borrows the fader held by the "ControlFader" clip; if either is missing,
    // the popup keeps what the layout file gave it.
    if (const auto trophy = mHudScene->GetClipAs("_root.Trophy"))
        if (const auto fader = mHudScene->FindContentAs<Plox::TFader>("_root.ControlFader"))
            trophy->SetFader(fader);
}
