// The name entry of a first start, driven through the window's events: Escape does not open the
// options over it, a click beside it (on its cancel sign too, which a first start cannot use)
// leaves the keyboard with it, the window's close button ends the program, and a closed entry or
// question leaves no trace in the next frame.
#include "framework/widgets/ButtonEx.h"
#include "game/core/PlayerProfile.h"
#include "game/screens/SettingsDialog.h"

#include "tests/game/app/PlayerTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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

TEST_F(NameEntryTest, AClickBesideTheEntryLeavesTheKeyboardWithIt)
{
    StartToNameEntry();
    // The cancel sign, then an empty place of the screen.
    ClickClip(Menu()->GetMenuScene().get(), "_root.FailButtH");
    ClickGameAt(100.0f, 300.0f);
    Type("Bo");
    PressKey(13);
    Play(0.2f);
    EXPECT_FALSE(Menu()->IsNameEntryOpen()) << "the keys no longer reached the entry";
    ASSERT_TRUE(GetCurrentProfile());
    EXPECT_EQ(GetCurrentProfile()->GetPlayerName(), L"Bo");
    // Closed, the entry gives the keyboard back to the menu: Escape asks to quit.
    Play(1.0f);
    PressKey(27);
    Play(0.3f);
    EXPECT_TRUE(Menu()->IsQuitQuestionShown());
}

// Where the entry and the quit question were, the next frame shows the menu's background again.
TEST_F(NameEntryTest, ClosedEntryAndQuestionLeaveNoTrace)
{
    StartToNameEntry();
    Play(0.5f);
    // The entry's square and the question's frame lie over the middle of the screen; the
    // background's colour is read at its right edge, where nothing else is drawn.
    const auto shareOfBackground = [this](const char* what, bool shown)
    {
        const ImageLib::ImagePtr frame = DrawnFrame();
        ASSERT_TRUE(frame);
        const std::uint32_t background = PixelAt(*frame, 1020, 560);
        const float share = ShareOfColour(*frame, 400, 370, 160, 60, background);
        if (shown)
            EXPECT_LT(share, 0.5f) << what << " is not drawn";
        else
            EXPECT_GT(share, 0.95f) << what << " stays on the screen after it closed";
    };
    shareOfBackground("the name entry", true);
    Type("Bo");
    PressKey(13);
    Play(1.0f);
    shareOfBackground("the name entry", false);
    PressKey(27);
    Play(0.5f);
    ASSERT_TRUE(Menu()->IsQuitQuestionShown());
    shareOfBackground("the quit question", true);
    ClickWidget(*Menu()->GetQuitNoButton());
    Play(1.0f);
    ASSERT_FALSE(Menu()->IsQuitQuestionShown());
    shareOfBackground("the quit question", false);
}

// A profile that cannot be read is not dropped without a word: the player is told, the files are
// kept aside under other names, and the name entry asks for a player for the freed slot.
TEST_F(NameEntryTest, AnUnreadableProfileIsKeptAsideAndSaid)
{
    StartToMenu();
    // The menu restores the last profile 1.5 s after it set itself up: the files are damaged
    // before that.
    const std::filesystem::path folder = GetUserDataDir();
    for (const char* file : {"Profile_01.xml", "Profile_01_wide_strings.xml"})
        std::ofstream(folder / file) << "<not a profile";
    app->dialogs.boxes.clear();
    ASSERT_TRUE(PlayUntil([this] { return Menu()->IsNameEntryOpen(); }, 5.0f));
    ASSERT_EQ(app->dialogs.boxes.size(), 1u) << "no word about the damaged profile";
    EXPECT_NE(app->dialogs.boxes[0].text.find(L"could not be read"), std::wstring::npos);
    for (const char* file : {"Profile_01.xml", "Profile_01_wide_strings.xml"})
    {
        EXPECT_FALSE(std::filesystem::exists(folder / file)) << file;
        std::ifstream kept(folder / (std::string(file) + ".unreadable"));
        std::string content;
        std::getline(kept, content);
        EXPECT_EQ(content, "<not a profile") << file << " was not kept aside";
    }
    // The slot is free for the new player.
    Type("Bo");
    PressKey(13);
    Play(0.2f);
    EXPECT_TRUE(std::filesystem::exists(folder / "Profile_01.xml"));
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
