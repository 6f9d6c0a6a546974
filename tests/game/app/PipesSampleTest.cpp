// The rotating-pipes game on the sample data, headless, as the camp opens it: the screen factory
// builds it for the casket's scene with the short two-level run, the group "RotateGame" comes in
// through the group loader before the set-up, the board shows the group's pictures, and level 1
// played by clicking the pipes of its path through the widget manager hands the finish back. A
// profile that never played it is taught first, by clicks, and only then does the minute run.
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/scene/Clip.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/widgets/ButtonEx.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/core/PlayerProfile.h"
#include "game/minigames/pipes/TRotateGame.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/MinigameTimer.h"
#include "game/screens/TMenuWidget.h"

#include "tests/game/app/MinigameSampleFixture.h"
#include "tests/game/app/ScreenLayout.h"
#include "tests/game/core/ShownMessage.h"

#include <gtest/gtest.h>

namespace
{
class PipesSampleTest : public GameAppTest::MinigameSampleFixture
{
protected:
    PipesSampleTest() : MinigameSampleFixture(TRotateGame::kClassName) {}
    void SetUp() override
    {
        MinigameSampleFixture::SetUp();
        RegisterRotateGame();
    }
    // The casket's game as the camp opens it, launched and shown after its group came in.
    boost::shared_ptr<TRotateGame> LaunchCasket(std::vector<bool>& finishes)
    {
        MinigameRequest request;
        request.instance = "properties/SceneA_Rotate.xml";
        request.levels = 2;
        request.onFinish = [&finishes](bool won) { finishes.push_back(won); };
        const auto game = boost::dynamic_pointer_cast<TRotateGame>(
            ConstructMinigame("TRotateGame", location->GetHost(), request));
        if (!game)
            return game;
        LaunchMinigame(*location, game);
        Updates(60);
        Plox::WaitForGroupLoader();
        Updates(120);
        return game;
    }
    // Turns each pipe of the level's path until the oil runs through it.
    void SolveLevel(TRotateGame& game)
    {
        const int columns = game.GetGame().GetGrid().GetColumns();
        for (const PipeCell& cell : game.GetGame().GetLevelDescription().HintPath())
        {
            const std::size_t index = std::size_t(cell.row * columns + cell.column);
            for (int turn = 0; turn < 4 && !game.GetGame().IsLevelDone() && !game.IsOiled(index); ++turn)
            {
                ClickButton(*game.GetPipeButtons().at(index));
                Updates(30);
            }
        }
    }
    static std::wstring Shown(const TRotateGame& game) { return ShownMessageText(game); }
    // A click away from the board and the HUD, as a player closes a message.
    void ClickAside()
    {
        ClickAt(900, 120);
        Updates(30);
    }
    static bool TimerRuns(TRotateGame& game)
    {
        const auto* hud = dynamic_cast<TMenuWidget*>(game.GetHud().get());
        return hud != nullptr && (hud->GetTimer().IsFilling() || hud->GetTimer().IsCounting());
    }
};

TEST_F(PipesSampleTest, TheCasketsGameIsWonByTurningThePipesOfItsPath)
{
    std::vector<bool> finishes;
    const auto game = LaunchCasket(finishes);
    ASSERT_TRUE(game);
    ASSERT_EQ(app->GetTopScreen(), game.get());
    ASSERT_TRUE(game->GetGroup());
    EXPECT_TRUE(game->GetGroup().Get()->IsLoaded());
    ASSERT_EQ(game->GetGame().GetGrid().GetColumns(), 4) << "level 1 of the casket's scene";
    ASSERT_EQ(game->GetPipeClips().size(), 12u);
    const auto picture =
        boost::dynamic_pointer_cast<Plox::TImageExRenderable>(game->GetPipeClips().front()->GetContent());
    ASSERT_TRUE(picture);
    EXPECT_NE(picture->GetImage(), nullptr) << "the pipe's picture comes from the group";

    SolveLevel(*game);
    EXPECT_TRUE(game->GetGame().IsLevelDone());
    Updates(450);
    EXPECT_EQ(finishes, std::vector<bool>{true});
    Updates(100);
    EXPECT_EQ(app->GetTopScreen(), location.get());
}

TEST_F(PipesSampleTest, AFreshProfileIsTaughtOnceByClicksAndThenPlaysAgainstTheMinute)
{
    // A profile that never played the pipes game.
    profile.reset(new PlayerProfile);
    SetCurrentProfile(profile);
    std::vector<bool> finishes;
    const auto game = LaunchCasket(finishes);
    ASSERT_TRUE(game);
    ASSERT_EQ(app->GetTopScreen(), game.get());
    ASSERT_FALSE(game->GetPipeButtons().empty());

    // The sample data's texts name their steps.
    ASSERT_EQ(Shown(*game), L"Pipes tutorial 1: join the pipes from the source to the end.");
    ClickAside();
    ASSERT_EQ(Shown(*game), L"Pipes tutorial 2: click the pointed pipe to turn it.");
    Updates(250);
    EXPECT_FALSE(TimerRuns(*game)) << "no countdown while the tutorial teaches";
    ClickButton(*game->GetPipeButtons().front());
    Updates(30);
    for (const wchar_t* text : {L"Pipes tutorial 3: the reset button lays the pipes anew.",
                                L"Pipes tutorial 4: the hinges glow where the pipes must meet.",
                                L"Pipes tutorial 6: the question button helps you.",
                                L"Pipes tutorial 7: your items wait in the strip below."})
    {
        ASSERT_EQ(Shown(*game), text);
        ClickAside();
    }
    EXPECT_EQ(Shown(*game), L"");
    EXPECT_TRUE(IsGameCompleted(TRotateGame::kClassName));
    Updates(250);
    EXPECT_TRUE(TimerRuns(*game)) << "the 60 s minute runs after the tutorial";
    EXPECT_EQ(MinigameTimer::kTotalSeconds, 60.0f);

    SolveLevel(*game);
    EXPECT_TRUE(game->GetGame().IsLevelDone());
    Updates(450);
    EXPECT_EQ(finishes, std::vector<bool>{true});
    Updates(100);
    ASSERT_EQ(app->GetTopScreen(), location.get());

    // The next game of the same profile teaches nothing and runs the minute.
    std::vector<bool> again;
    const auto second = LaunchCasket(again);
    ASSERT_TRUE(second);
    EXPECT_EQ(Shown(*second), L"");
    Updates(250);
    EXPECT_EQ(Shown(*second), L"") << "no tutorial the second time";
    EXPECT_TRUE(TimerRuns(*second));
}

// Location I's door game plays its levels one after another, each set up anew: the next level
// shows the minigame's own bar with its time bar, as the first did, not the inventory's bar with
// the time bar over it (a player reads the pictures drawn).
TEST_F(PipesSampleTest, TheNextLevelShowsTheMinigamesBarAgain)
{
    MinigameRequest request;
    request.instance = "properties/SceneI_Rotate.xml";
    const auto game =
        boost::dynamic_pointer_cast<TRotateGame>(ConstructMinigame("TRotateGame", location->GetHost(), request));
    ASSERT_TRUE(game);
    LaunchMinigame(*location, game);
    Updates(60);
    Plox::WaitForGroupLoader();
    Updates(300);
    ASSERT_EQ(app->GetTopScreen(), game.get());
    ASSERT_GE(game->GetGame().GetLevelCount(), 2);
    const auto* hud = dynamic_cast<TMenuWidget*>(game->GetHud().get());
    ASSERT_NE(hud, nullptr);
    const auto barsDrawn = [this]
    {
        const std::vector<std::string> names = ScreenLayout::DrawnPictureNames(*app);
        return std::make_pair(ScreenLayout::AnyNameHas(names, "IMAGE_GUI_BACKGROUND2"),
                              ScreenLayout::AnyNameHas(names, "IMAGE_GUI_STUFFS"));
    };
    EXPECT_EQ(barsDrawn(), std::make_pair(true, false)) << "the first level";

    const int first = game->GetGame().GetLevel();
    SolveLevel(*game);
    ASSERT_TRUE(game->GetGame().IsLevelDone());
    bool next = false;
    for (int update = 0; update < 3000 && !next; ++update)
    {
        Updates(1);
        next = game->GetGame().GetLevel() != first && !game->GetGame().IsLevelDone();
    }
    ASSERT_TRUE(next) << "the next level is set up";
    Updates(300);
    ASSERT_EQ(app->GetTopScreen(), game.get());
    ASSERT_FALSE(hud->IsSwitching());
    EXPECT_EQ(hud->GetHudMode(), 2);
    EXPECT_EQ(barsDrawn(), std::make_pair(true, false)) << "the next level";
}
} // namespace
