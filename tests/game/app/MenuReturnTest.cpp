// The main menu answers the mouse again after the player comes back to it: from the trophy room
// and from the camp, on the sample data, driven through the window's events; and it draws no part
// of the name entry, which only a player without a profile meets.
#include "framework/widgets/ButtonEx.h"
#include "game/core/GamesBase.h"
#include "game/core/PlayerProfile.h"
#include "game/core/TrophyBase.h"
#include "game/screens/TMenuWidget.h"
#include "game/screens/TTrophyRoom.h"

#include "tests/game/app/PlayerTestSupport.h"
#include "tests/game/app/ScreenLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

class MenuReturnTest : public GameAppTest::PlayerFixture
{
protected:
    GamesBase* TopGame() const { return dynamic_cast<GamesBase*>(app->GetTopScreen()); }
    bool TopIs(const char* className) const
    {
        return TopGame() != nullptr && std::strcmp(TopGame()->GetClassName(), className) == 0;
    }
    // Back on the menu once it has built its scene again (after its fade) and restored the profile;
    // nothing of the name entry's panel is drawn.
    void WaitForTheMenu()
    {
        ASSERT_TRUE(PlayUntil([this] { return Menu() != nullptr; }, 5.0f)) << "the menu did not come back";
        Play(2.5f);
        EXPECT_FALSE(Menu()->IsNameEntryOpen());
        const std::vector<std::string> drawn = ScreenLayout::DrawnPictureNames(*app);
        for (const char* panel : {"\\IMAGE_MM_SQUARE.png", "\\IMAGE_MM_PROFILE.png", "\\IMAGE_OK_SIGN_DISABLED.png",
                                  "\\IMAGE_FAIL_SIGN_DISABLED.png"})
            EXPECT_FALSE(ScreenLayout::AnyNameHas(drawn, panel)) << "the menu draws the name entry's " << panel;
    }
    void PlayStartsTheGame()
    {
        ClickMenuButton("_root.Menu.button1");
        EXPECT_TRUE(PlayUntil([this] { return TopIs("TLocationA"); }, 5.0f)) << "Play did not start the game";
    }
};

TEST_F(MenuReturnTest, PlayWorksAfterComingBackFromTheTrophyRoom)
{
    StartToMenu();
    CreateFirstPlayer("Ann");
    ClickMenuButton("_root.Bar.button4");
    ASSERT_TRUE(PlayUntil([this] { return TopIs("TTrophyRoom"); }, 3.0f)) << "the trophies button did nothing";
    // Every trophy the room lists is worth the points the data gives it.
    ASSERT_TRUE(GetCurrentProfile());
    ASSERT_FALSE(GetCurrentProfile()->GetTrophies().empty());
    for (const auto& trophy : GetCurrentProfile()->GetTrophies())
    {
        const auto* worth = dynamic_cast<const TrophyBase*>(trophy.get());
        ASSERT_NE(worth, nullptr);
        EXPECT_GT(worth->GetPoints(), 0) << "trophy " << trophy->GetID();
    }
    Play(1.0f);
    PressKey(27);
    WaitForTheMenu();
    PlayStartsTheGame();
}

TEST_F(MenuReturnTest, PlayWorksAfterComingBackFromTheCamp)
{
    StartToMenu();
    CreateFirstPlayer("Ann");
    PlayStartsTheGame();
    ASSERT_TRUE(PlayUntil([this] { return TopIs("TLocationA") && TopGame()->IsSceneReady(); }, 60.0f))
        << "the camp did not set itself up";
    Play(1.0f);
    // The in-game menu, its exit button and the question's yes.
    PressKey(27);
    auto* hud = dynamic_cast<TMenuWidget*>(TopGame()->GetHud().get());
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->IsVisible()) << "Escape did not open the in-game menu";
    const auto clickWidget = [this](const Plox::Widget& button)
    { ClickGameAt(button.mX + float(button.mWidth) / 2.0f, button.mY + float(button.mHeight) / 2.0f); };
    clickWidget(*hud->GetExitButton());
    clickWidget(*hud->GetYesButton());
    WaitForTheMenu();
    PlayStartsTheGame();
}

} // namespace
