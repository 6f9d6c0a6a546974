// The name entry of a first start, driven through the window's events: Escape does not open the
// options over it, and the window's close button ends the program.
#include "game/screens/SettingsDialog.h"

#include "tests/game/app/PlayerTestSupport.h"

#include <gtest/gtest.h>

namespace
{

class NameEntryTest : public GameAppTest::PlayerFixture
{
protected:
    void StartToNameEntry()
    {
        StartToMenu();
        ASSERT_TRUE(PlayUntil([this] { return Menu() != nullptr && Menu()->IsNameEntryOpen(); }, 5.0f))
            << "a first start did not open the name entry";
    }
};

TEST_F(NameEntryTest, EscapeLeavesTheEntryOpenWithoutTheOptions)
{
    StartToNameEntry();
    PressKey(27);
    Play(0.5f);
    EXPECT_TRUE(Menu()->IsNameEntryOpen());
    EXPECT_FALSE(Menu()->GetSettingsDialog()->IsActive()) << "Escape opened the options over the entry";
    EXPECT_FALSE(Menu()->IsQuitQuestionShown());
    // The entry still takes the keyboard.
    Type("Bo");
    PressKey(13);
    Play(0.2f);
    EXPECT_FALSE(Menu()->IsNameEntryOpen());
}

TEST_F(NameEntryTest, TheWindowsCloseButtonEndsTheProgram)
{
    StartToNameEntry();
    Platform::WindowEvent close;
    close.kind = Platform::WindowEventKind::Close;
    Post(close);
    EXPECT_TRUE(PlayUntil([this] { return app->IsShutdown(); }, 3.0f)) << "the close button did nothing";
}

} // namespace
