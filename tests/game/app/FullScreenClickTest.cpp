// Full screen on a desktop larger than the game: the picture is scaled to the window, and a click
// where the picture shows Play starts the game, also after full screen was turned off and on
// again in the options. Headless, on a 1280 x 1024 desktop, driven through the window's events.
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/Checkbox.h"
#include "game/core/GamesBase.h"
#include "game/screens/SettingsDialog.h"

#include "tests/game/app/PlayerTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

class FullScreenClickTest : public GameAppTest::PlayerOnDesktop<1280, 1024>
{
protected:
    // The window covers the 1280 x 1024 desktop and the picture is scaled up into it (the whole
    // width; the height kept to the picture's shape where the display keeps it).
    void ExpectScaledFullScreen()
    {
        ASSERT_EQ(app->GetMainWindow()->Mode(), Platform::WindowMode::FullScreenDesktop);
        EXPECT_EQ(app->GetMainWindow()->ClientWidth(), 1280);
        EXPECT_EQ(app->GetMainWindow()->ClientHeight(), 1024);
        const Platform::Point topLeft = DrawnAt(0.0f, 0.0f);
        const Platform::Point bottomRight = DrawnAt(1024.0f, 768.0f);
        EXPECT_EQ(topLeft.x, 0);
        EXPECT_EQ(bottomRight.x, 1280);
        EXPECT_GE(topLeft.y, 0);
        EXPECT_LE(bottomRight.y, 1024);
        EXPECT_GE(bottomRight.y - topLeft.y, 960);
    }
    void ClickWidget(const Plox::Widget& widget)
    {
        ClickGameAt(widget.mX + float(widget.mWidth) / 2.0f, widget.mY + float(widget.mHeight) / 2.0f);
    }
    void ClickFullScreenBox(Platform::WindowMode expected)
    {
        const auto& dialog = Menu()->GetSettingsDialog();
        ClickWidget(*dialog->GetFullscreenBox());
        Play(0.5f);
        ASSERT_FALSE(app->IsShutdown()) << "the program ended";
        ASSERT_EQ(app->GetMainWindow()->Mode(), expected);
        EXPECT_EQ(dialog->GetFullscreenBox()->IsChecked(), expected == Platform::WindowMode::FullScreenDesktop);
    }
    void PlayStartsTheGame()
    {
        ClickMenuButton("_root.Menu.button1");
        EXPECT_TRUE(PlayUntil(
            [this]
            {
                auto* top = dynamic_cast<GamesBase*>(app->GetTopScreen());
                return top != nullptr && std::strcmp(top->GetClassName(), "TLocationA") == 0;
            },
            5.0f))
            << "a click on the drawn Play did not start the game";
    }
};

TEST_F(FullScreenClickTest, AClickOnTheDrawnPlayStartsTheGame)
{
    StartToMenu();
    ExpectScaledFullScreen();
    CreateFirstPlayer("Ann");
    PlayStartsTheGame();
}

TEST_F(FullScreenClickTest, ClicksStillWorkAfterFullScreenWasTurnedOffAndOnAgain)
{
    StartToMenu();
    CreateFirstPlayer("Ann");
    ClickMenuButton("_root.Menu.button2");
    Play(0.5f);
    const auto& dialog = Menu()->GetSettingsDialog();
    ASSERT_TRUE(dialog->IsActive()) << "the options button did nothing";
    ClickWidget(*dialog->GetFullscreenBox());
    Play(0.5f);
    ASSERT_EQ(app->GetMainWindow()->Mode(), Platform::WindowMode::Windowed) << "the first click did not turn full screen off";
    EXPECT_EQ(app->GetMainWindow()->ClientWidth(), 1024);
    ClickWidget(*dialog->GetFullscreenBox());
    Play(0.5f);
    ExpectScaledFullScreen();
    ClickWidget(*dialog->GetExitButton());
    Play(0.5f);
    EXPECT_FALSE(dialog->IsActive()) << "the options did not close";
    PlayStartsTheGame();
}

// The window system refuses the full-screen window (a desktop larger than the windows it makes)
// after full screen was turned off: the game stays in its window, says why in its log, and the
// options show the mode there is. Full screen off and on twice after that keeps it running.
TEST_F(FullScreenClickTest, AFullScreenWindowTheSystemRefusesLeavesTheGameInItsWindow)
{
    StartToMenu();
    CreateFirstPlayer("Ann");
    ClickMenuButton("_root.Menu.button2");
    Play(0.5f);
    ASSERT_TRUE(Menu()->GetSettingsDialog()->IsActive()) << "the options button did nothing";
    ClickFullScreenBox(Platform::WindowMode::Windowed);

    Platform::SetHeadlessDesktopSize(20000, 15000);
    ClickFullScreenBox(Platform::WindowMode::Windowed);
    EXPECT_EQ(app->GetMainWindow()->ClientWidth(), 1024);
    const std::string log = PloxTest::ReadFileBytes(GetUserDataDir() + "LogFile.txt");
    EXPECT_NE(log.find("Cannot switch to full screen (Create window: Window is too large.): the game stays in "
                       "its window"),
              std::string::npos)
        << log;

    Platform::SetHeadlessDesktopSize(1280, 1024);
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        ClickFullScreenBox(Platform::WindowMode::FullScreenDesktop);
        ClickFullScreenBox(Platform::WindowMode::Windowed);
    }
    ClickFullScreenBox(Platform::WindowMode::FullScreenDesktop);
    ExpectScaledFullScreen();
    ClickWidget(*Menu()->GetSettingsDialog()->GetExitButton());
    Play(0.5f);
    EXPECT_FALSE(Menu()->GetSettingsDialog()->IsActive()) << "the options did not close";
    PlayStartsTheGame();
}

} // namespace
