// The screen mode a player chooses in the main menu's first second, before the menu restores the
// last profile (1.5 s after it appears): the choice holds through the restore and the profile
// keeps it. The player starts the program again and again on the sample data (the settings file
// kept between runs, or lost), on a headless 1280 x 1024 desktop, and chooses with Alt+Enter and
// with the options' full-screen box, all through the window's events.
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/Checkbox.h"
#include "game/core/PlayerProfile.h"
#include "game/screens/SettingsDialog.h"

#include "tests/game/app/PlayerTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace
{

namespace VK = Platform::VirtualKey;

class MenuScreenModeChoiceTest : public GameAppTest::PlayerOnDesktop<1280, 1024>
{
protected:
    // Quit and Yes clicked where the menu draws them; the program ends as a player ends it.
    void QuitThroughTheMenu()
    {
        ClickMenuButton("_root.Menu.button3");
        Play(0.2f);
        ASSERT_TRUE(Menu()->IsQuitQuestionShown()) << "the quit button did nothing";
        ClickWidget(*Menu()->GetQuitYesButton());
        ASSERT_TRUE(PlayUntil([this] { return app->IsShutdown(); }, 5.0f)) << "Yes did not end the program";
    }

    // The program started again after its end, with the settings it saved (the settings file
    // lives on between runs) or without them (the file lost); played until the menu is set up.
    void StartAgain(bool withTheSavedSettings)
    {
        const auto saved = app->store.values;
        Plox::WaitForGroupLoader();
        app.reset();
        GameAppTest::ResetProcessState(mFolder);
        app = std::make_unique<GameAppTest::TestGameApp>();
        if (withTheSavedSettings)
            app->store.values = saved;
        ASSERT_TRUE(StartGame(*app, "-changedir=" + GameAppTest::SampleDataFolder())) << "the start-up failed";
        ASSERT_TRUE(PlayUntil([this] { return Menu() != nullptr && Menu()->IsSetUp(); }, 120.0f))
            << "the main menu did not come";
    }

    void PressAltEnter()
    {
        Platform::WindowEvent alt;
        alt.kind = Platform::WindowEventKind::KeyDown;
        alt.virtualKey = VK::Menu;
        alt.alt = true;
        Post(alt);
        Platform::WindowEvent enter = alt;
        enter.virtualKey = VK::Return;
        Post(enter);
        enter.kind = Platform::WindowEventKind::KeyUp;
        Post(enter);
        alt.kind = Platform::WindowEventKind::KeyUp;
        alt.alt = false;
        Post(alt);
        Play(0.03f);
    }

    // The options opened with their button, and the full-screen box clicked.
    void ClickFullScreenBoxInTheOptions()
    {
        ClickMenuButton("_root.Menu.button2");
        Play(0.1f);
        const auto& dialog = Menu()->GetSettingsDialog();
        ASSERT_TRUE(dialog->IsActive()) << "the options button did nothing";
        ClickWidget(*dialog->GetFullscreenBox());
    }

    Platform::WindowMode Mode() const { return app->GetMainWindow()->Mode(); }

    // What the restored profile's file says of full screen.
    std::string SavedFullScreen() const
    {
        const std::string text = PloxTest::ReadFileBytes(GetUserDataDir() + "Profile_01.xml");
        const std::string tag = "<mbFullscreen>";
        const std::size_t at = text.find(tag);
        return at == std::string::npos ? "<none>" : text.substr(at + tag.size(), 1);
    }

    // Played past the restore: the profile is the player's, the mode as expected and the same a
    // second later.
    void ExpectRestoredIn(Platform::WindowMode mode)
    {
        Play(1.5f);
        EXPECT_EQ(Menu()->GetShownPlayerName(), L"Ann") << "the last profile was not restored";
        EXPECT_EQ(Mode(), mode);
        Play(1.0f);
        EXPECT_EQ(Mode(), mode);
    }
};

TEST_F(MenuScreenModeChoiceTest, AScreenModeChosenInTheMenusFirstSecondHoldsAndIsSaved)
{
    // A first start (full screen); the player is made and saved with full screen.
    StartToMenu();
    ASSERT_EQ(Mode(), Platform::WindowMode::FullScreenDesktop);
    CreateFirstPlayer("Ann");
    QuitThroughTheMenu();
    ASSERT_EQ(SavedFullScreen(), "1");

    // Started again: Alt+Enter half a second into the menu, before the restore.
    StartAgain(true);
    ASSERT_EQ(Mode(), Platform::WindowMode::FullScreenDesktop);
    Play(0.5f);
    PressAltEnter();
    ASSERT_EQ(Mode(), Platform::WindowMode::Windowed) << "Alt+Enter did not switch to the window";
    ASSERT_EQ(GetCurrentProfile(), nullptr) << "the restore came before the choice";
    ExpectRestoredIn(Platform::WindowMode::Windowed);
    QuitThroughTheMenu();
    EXPECT_EQ(SavedFullScreen(), "0");

    // The settings file lost: the program starts full screen, and the profile brings back the
    // window the player chose.
    StartAgain(false);
    ASSERT_EQ(Mode(), Platform::WindowMode::FullScreenDesktop);
    ExpectRestoredIn(Platform::WindowMode::Windowed);
    QuitThroughTheMenu();

    // Back to full screen with the options' box, within the menu's first second.
    StartAgain(true);
    ASSERT_EQ(Mode(), Platform::WindowMode::Windowed);
    Play(0.4f);
    ClickFullScreenBoxInTheOptions();
    Play(0.1f);
    ASSERT_EQ(Mode(), Platform::WindowMode::FullScreenDesktop) << "the box did not switch to full screen";
    ASSERT_EQ(GetCurrentProfile(), nullptr) << "the restore came before the choice";
    ExpectRestoredIn(Platform::WindowMode::FullScreenDesktop);
    EXPECT_TRUE(Menu()->GetSettingsDialog()->GetFullscreenBox()->IsChecked());
    ClickWidget(*Menu()->GetSettingsDialog()->GetExitButton());
    Play(0.5f);
    QuitThroughTheMenu();
    EXPECT_EQ(SavedFullScreen(), "1");
}

} // namespace
