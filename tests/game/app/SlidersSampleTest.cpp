// The sliding-blocks minigame on the sample data, headless, as the game runs it: a location of the
// running application makes it by its class name and launches it, the application's screen stack takes it,
// its group "SlidersGame" comes in through the group loader before its scene is set up, its blocks show their
// pictures, and its three stages played by clicking the arrows of the solver's moves hand back to the
// location with the win.
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/widgets/ButtonEx.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/minigames/sliders/SliderSolver.h"
#include "game/minigames/sliders/SlidersMinigame.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/TitleScreen.h"

#include "tests/game/app/MinigameSampleFixture.h"

#include <gtest/gtest.h>

namespace
{
class SlidersSampleTest : public GameAppTest::MinigameSampleFixture
{
protected:
    SlidersSampleTest() : MinigameSampleFixture(SlidersMinigame::kClassName) {}
};

TEST_F(SlidersSampleTest, ALocationLaunchesItAndGetsTheWinAfterThreeStages)
{
    // Made by its class name through the screen factory, as a location makes it.
    int wins = 0;
    RegisterSlidersMinigame();
    MinigameRequest request;
    request.instance = "Zero";
    request.onFinish = [&wins](bool won) { wins += won ? 1 : 0; };
    const boost::shared_ptr<SlidersMinigame> game = boost::dynamic_pointer_cast<SlidersMinigame>(
        ConstructMinigame(SlidersMinigame::kClassName, location->GetHost(), request));
    ASSERT_TRUE(game);
    LaunchMinigame(*location, game);
    Updates(60);
    Plox::WaitForGroupLoader();
    Updates(1);
    // The loading screen shown for the group leaves by itself once the batch is loaded.
    for (const auto& screen : std::vector<GameApp::ScreenPtr>(app->GetScreens()))
        EXPECT_EQ(dynamic_cast<TitleScreen*>(screen.get()), nullptr) << "the loading screen stayed";
    Updates(60);
    ASSERT_EQ(app->GetTopScreen(), game.get());
    ASSERT_TRUE(game->GetGroup());
    EXPECT_TRUE(game->GetGroup().Get()->IsLoaded());
    ASSERT_EQ(game->GetSetupCount(), 1);
    for (int stage = 1; stage <= SlidersMinigame::kStages; ++stage)
    {
        ASSERT_TRUE(game->GetBoard()) << "stage " << stage;
        const auto picture = boost::dynamic_pointer_cast<Plox::TImageExRenderable>(
            boost::dynamic_pointer_cast<Clip>(
                game->GetBlockViews().front().clip->FindChildByPath("SliderImage"))
                ->GetContent());
        ASSERT_TRUE(picture);
        EXPECT_NE(picture->GetImage(), nullptr) << "the block's picture comes from the group";
        const SliderSolution solution = FindSliderSolution(*game->GetBoard());
        ASSERT_TRUE(solution.found);
        for (const SliderMove& move : solution.moves)
        {
            const auto& view = game->GetBlockViews().at(std::size_t(move.block));
            ClickButton(move.forward ? *view.forward : *view.back);
            Updates(80);
        }
        EXPECT_TRUE(game->GetBoard()->IsKeyOut()) << "stage " << stage;
        Updates(300);
    }
    EXPECT_EQ(wins, 1);
    Updates(100);
    EXPECT_EQ(app->GetTopScreen(), location.get());
    EXPECT_EQ(profile->GetVarInt("SlidersMinigameZero_LAST_STAGE", 0), 3);
}
} // namespace
