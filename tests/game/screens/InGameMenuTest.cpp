#include "HudTestSupport.h"

namespace
{
using HudTest::HudFixture;
using ScreenTest::TestScreen;

class InGameMenuTest : public HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        screen = &Push();
        hud = &HudOf(*screen);
    }
    // Open: the menu flag, one timer pause, the screen busy, the items clickable and shown.
    void ExpectOpen(bool open)
    {
        EXPECT_EQ(hud->IsVisible(), open);
        EXPECT_EQ(hud->GetPauseCount(), open ? 1 : 0);
        EXPECT_EQ(screen->IsPaused(), open);
        EXPECT_EQ(hud->GetContinueButton()->GetHitWhenHidden(), open);
        EXPECT_EQ(hud->GetMenuBackdrop()->GetHitWhenHidden(), open);
        EXPECT_EQ(Shown(*hud, "_root.continue"), open);
        EXPECT_EQ(Shown(*hud, "_root.MenuSquare"), open);
    }

    TestScreen* screen = nullptr;
    TMenuWidget* hud = nullptr;
};

TEST_F(InGameMenuTest, EscapeTogglesTheMenu)
{
    screen->OnKeyPressed(27);
    ExpectOpen(true);
    // The screen sees the key too.
    EXPECT_EQ(screen->escapes, 1);
    screen->OnKeyPressed(27);
    ExpectOpen(false);
    // Other keys leave the menu alone.
    screen->OnKeyPressed(13);
    ExpectOpen(false);
}

TEST_F(InGameMenuTest, ExitThenYesLeavesWithTheHudBusy)
{
    Click(hud->GetMenuButton());
    ExpectOpen(true);
    Click(hud->GetExitButton());
    EXPECT_TRUE(Shown(*hud, "_root.YESNO"));
    EXPECT_TRUE(hud->GetYesButton()->IsVisible());
    EXPECT_TRUE(hud->GetYesButton()->GetHitWhenHidden());
    EXPECT_FALSE(hud->GetContinueButton()->GetHitWhenHidden());
    EXPECT_TRUE(hud->GetMenuBackdrop()->GetHitWhenHidden());
    EXPECT_FALSE(Shown(*hud, "_root.continue"));

    Click(hud->GetYesButton());
    // Button 10002 is the screen's exit with saving.
    EXPECT_EQ(screen->saves, 1);
    EXPECT_TRUE(screen->IsExitAndSave());
    EXPECT_TRUE(hud->IsVisible());
    EXPECT_EQ(hud->GetPauseCount(), 1);
    EXPECT_FALSE(screen->IsPaused());
    Update(60);
    EXPECT_EQ(host.popsToBottom, 1);
}

TEST_F(InGameMenuTest, ItsButtonsTakeClicksOverAPointingPrompt)
{
    // A tutorial points at the notebook button: the widget manager lets only widgets allowed
    // through a prompt take clicks. The menu opened over it lets its own buttons through while
    // they are up (the camp's player path clicks them where they are drawn).
    screen->PointAtObject(hud->GetNotebookButton(), {}, 0);
    ASSERT_TRUE(host.manager.mExclusiveMouse);
    screen->OnKeyPressed(27);
    ASSERT_TRUE(hud->IsVisible());
    for (const auto& button :
         {hud->GetContinueButton(), hud->GetExitButton(), hud->GetSettingsButton(), hud->GetMenuBackdrop()})
        EXPECT_TRUE(button->GetHitWhileBlocked());
    Click(hud->GetExitButton());
    EXPECT_FALSE(hud->GetExitButton()->GetHitWhileBlocked());
    EXPECT_TRUE(hud->GetYesButton()->GetHitWhileBlocked());
    EXPECT_TRUE(hud->GetNoButton()->GetHitWhileBlocked());
    Click(hud->GetNoButton());
    // Closed, the menu's buttons are out of the prompt's way again; the prompt goes on.
    for (const auto& button : {hud->GetContinueButton(), hud->GetExitButton(), hud->GetSettingsButton(),
                               hud->GetMenuBackdrop(), hud->GetYesButton(), hud->GetNoButton()})
        EXPECT_FALSE(button->GetHitWhileBlocked());
    EXPECT_TRUE(host.manager.mExclusiveMouse);
}

TEST_F(InGameMenuTest, NoAfterExitClosesEverything)
{
    Click(hud->GetMenuButton());
    Click(hud->GetExitButton());
    Click(hud->GetNoButton());
    ExpectOpen(false);
    EXPECT_FALSE(Shown(*hud, "_root.YESNO"));
    EXPECT_FALSE(hud->GetYesButton()->GetHitWhenHidden());
    EXPECT_EQ(screen->saves, 0);
}

TEST_F(InGameMenuTest, MenuButtonWhileOpenOnlyPlaysItsSound)
{
    const int click = host.soundIds["SND_COMMON_MENUCLICK"];
    Click(hud->GetMenuButton());
    Click(hud->GetMenuButton());
    ExpectOpen(true);
    EXPECT_EQ(SoundsPlayed(click), 2);
}

TEST_F(InGameMenuTest, BlockKeepsTheMenuShut)
{
    const int click = host.soundIds["SND_COMMON_MENUCLICK"];
    hud->ShowFor(1.0f);
    screen->OnKeyPressed(27);
    ExpectOpen(false);
    Click(hud->GetMenuButton());
    ExpectOpen(false);
    EXPECT_EQ(SoundsPlayed(click), 1);
    hud->ShowInGameMenu(true);
    ExpectOpen(false);
}

TEST_F(InGameMenuTest, CloseOnAClosedMenuChangesNothing)
{
    hud->CloseInGameMenu();
    ExpectOpen(false);
    EXPECT_EQ(hud->GetPauseCount(), 0);
    hud->PauseTimer();
    hud->CloseInGameMenu();
    EXPECT_EQ(hud->GetPauseCount(), 1);
}

TEST_F(InGameMenuTest, QuestionWithACallerActionRunsItOnYes)
{
    int yes = 0;
    screen->OpenInGameMenu(
        [this, &yes]
        {
            ++yes;
            hud->CloseInGameMenu();
        });
    EXPECT_TRUE(hud->IsVisible());
    EXPECT_TRUE(Shown(*hud, "_root.YESNO"));
    EXPECT_FALSE(hud->GetContinueButton()->GetHitWhenHidden());
    Click(hud->GetYesButton());
    EXPECT_EQ(yes, 1);
    ExpectOpen(false);
    // The box is gone: YES does nothing more.
    Click(hud->GetYesButton());
    EXPECT_EQ(yes, 1);
}

TEST_F(InGameMenuTest, SettingsOpenTheDialogAndItsCloseReturnsToTheMenu)
{
    Click(hud->GetMenuButton());
    Click(hud->GetSettingsButton());
    ASSERT_TRUE(hud->GetSettingsDialog());
    EXPECT_TRUE(hud->GetSettingsDialog()->IsVisible());
    EXPECT_FALSE(Shown(*hud, "_root.continue"));
    hud->GetSettingsDialog()->Close();
    ExpectOpen(true);
    screen->OnKeyPressed(27);
    ExpectOpen(false);
    // Esc from the dialog state also closes the menu and hides the dialog.
    Click(hud->GetMenuButton());
    Click(hud->GetSettingsButton());
    screen->OnKeyPressed(27);
    ExpectOpen(false);
    EXPECT_FALSE(hud->GetSettingsDialog()->IsVisible());
}
} // namespace
