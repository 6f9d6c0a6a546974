// A damaged player profile met on the other ways the main menu loads one: the chooser's OK on the
// damaged player's row, and the name entry's cancel when the player to go back to is damaged. Each
// says so with the text of the string table, keeps the files aside (renamed, never deleted) and
// leaves the menu usable; everything is done by clicks and keys through the real widgets.
#include "framework/base/StringHelpers.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/PlayerProfile.h"
#include "game/screens/ChooseProfileWidget.h"
#include "game/screens/MenuHost.h"

#include "tests/game/app/PlayerTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace UnreadableProfile
{

namespace fs = std::filesystem;

class UnreadableProfileTest : public GameAppTest::PlayerFixture
{
protected:
    // Two players made as a player makes them: the first start's entry, then the chooser's New.
    void MakeAnnAndBo()
    {
        StartToMenu();
        CreateFirstPlayer("Ann");
        OpenChooser();
        ClickClip(Chooser().GetScene().get(), "_root.BUTTONS.New");
        Play(0.3f);
        ASSERT_TRUE(Menu()->IsNameEntryOpen()) << "New opens the name entry";
        Type("Bo");
        PressKey(13);
        Play(1.0f);
        ASSERT_TRUE(GetCurrentProfile());
        ASSERT_EQ(GetCurrentProfile()->GetPlayerName(), L"Bo");
    }
    ChooseProfileWidget& Chooser() const { return *Menu()->GetChooser(); }
    void OpenChooser()
    {
        Play(1.0f);
        ClickWidget(*Menu()->GetChangeProfileButton());
        Play(0.3f);
        ASSERT_TRUE(Chooser().IsVisible()) << "a click on the player's name opens the chooser";
    }
    void ClickRow(int row)
    {
        ClickClip(Chooser().GetScene().get(), "_root.ProfileButtons.Button_" + std::to_string(row));
        Play(0.2f);
    }
    // Damages the profile file of the slot; its wide-strings file (the chooser's row) stays.
    static void Damage(const std::string& file)
    {
        std::ofstream(fs::path(GetUserDataDir()) / file) << "<not a profile";
    }
    // The one message box shown since the last clear says the profile was kept aside, in the
    // words of the sample data's string table, and names the kept file.
    void ExpectKeptAsideMessage(const std::string& keptFile)
    {
        ASSERT_EQ(app->dialogs.boxes.size(), 1u) << "no word about the damaged profile";
        const std::wstring table = Menu()->GetMenuHost()->LookupText("PROFILE_UNREADABLE");
        ASSERT_FALSE(table.empty()) << "the sample data's string table has no PROFILE_UNREADABLE";
        const std::wstring& text = app->dialogs.boxes[0].text;
        EXPECT_EQ(text.rfind(table, 0), 0u) << Plox::WideToNarrow(text);
        EXPECT_NE(text.find(Plox::NarrowToWide(keptFile)), std::wstring::npos) << Plox::WideToNarrow(text);
    }
    static std::string Read(const std::string& file)
    {
        std::ifstream in(fs::path(GetUserDataDir()) / file);
        std::string line;
        std::getline(in, line);
        return line;
    }
};

TEST_F(UnreadableProfileTest, TheChoosersOkOnADamagedPlayerSaysSoAndKeepsItAside)
{
    MakeAnnAndBo();
    Damage("Profile_01.xml");
    OpenChooser();
    ASSERT_EQ(Chooser().GetList().size(), 2u);
    ASSERT_EQ(Chooser().GetList()[0].name, L"Ann");
    app->dialogs.boxes.clear();
    ClickRow(0);
    ClickClip(Chooser().GetScene().get(), "_root.Ok");
    Play(0.3f);

    ExpectKeptAsideMessage("Profile_01.xml.unreadable");
    EXPECT_FALSE(fs::exists(fs::path(GetUserDataDir()) / "Profile_01.xml"));
    EXPECT_EQ(Read("Profile_01.xml.unreadable"), "<not a profile") << "the damaged file was not kept";
    EXPECT_TRUE(fs::exists(fs::path(GetUserDataDir()) / "Profile_01_wide_strings.xml.unreadable"));
    // Bo stays the player; Ann's row is gone and the chooser stays open for another choice.
    ASSERT_TRUE(GetCurrentProfile());
    EXPECT_EQ(GetCurrentProfile()->GetPlayerName(), L"Bo");
    ASSERT_EQ(Chooser().GetList().size(), 1u);
    EXPECT_EQ(Chooser().GetList()[0].name, L"Bo");
    EXPECT_TRUE(Chooser().IsVisible());
    ClickRow(0);
    ClickClip(Chooser().GetScene().get(), "_root.Ok");
    Play(1.0f);
    EXPECT_FALSE(Chooser().IsVisible());
    EXPECT_EQ(GetCurrentProfile()->GetPlayerName(), L"Bo");
}

TEST_F(UnreadableProfileTest, CancellingTheEntryBackToADamagedPlayerSaysSoAndKeepsItAside)
{
    MakeAnnAndBo();
    // Bo is deleted in the chooser: no player is active, Ann's row is left.
    OpenChooser();
    ClickRow(1);
    ClickClip(Chooser().GetScene().get(), "_root.BUTTONS.Delete");
    Play(0.2f);
    ASSERT_TRUE(Chooser().IsDeleteQuestionShown());
    ClickClip(Chooser().GetScene().get(), "_root.Ok");
    Play(0.3f);
    ASSERT_FALSE(GetCurrentProfile());
    ASSERT_EQ(Chooser().GetList().size(), 1u);
    // A new player is begun and cancelled: the way back loads Ann, whose file is damaged.
    ClickClip(Chooser().GetScene().get(), "_root.BUTTONS.New");
    Play(0.3f);
    ASSERT_TRUE(Menu()->IsNameEntryOpen());
    Damage("Profile_01.xml");
    app->dialogs.boxes.clear();
    ClickClip(Menu()->GetMenuScene().get(), "_root.FailButtH");
    Play(0.3f);

    ExpectKeptAsideMessage("Profile_01.xml.unreadable");
    EXPECT_EQ(Read("Profile_01.xml.unreadable"), "<not a profile") << "the damaged file was not kept";
    // Nothing is left to go back to: the entry stays open with the keyboard, without its cancel.
    EXPECT_TRUE(Menu()->IsNameEntryOpen());
    EXPECT_FALSE(Menu()->GetNameCancelButton()->IsVisible())
        << "the cancel sign shows with nothing to go back to";
    Type("Cy");
    PressKey(13);
    Play(0.5f);
    EXPECT_FALSE(Menu()->IsNameEntryOpen());
    ASSERT_TRUE(GetCurrentProfile());
    EXPECT_EQ(GetCurrentProfile()->GetPlayerName(), L"Cy");
    EXPECT_TRUE(fs::exists(fs::path(GetUserDataDir()) / "Profile_01.xml")) << "the freed slot is used";
}

} // namespace UnreadableProfile
