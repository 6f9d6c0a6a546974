// The rotating-pipes game on the sample data, headless, as the camp opens it: the screen factory
// builds it for the casket's scene with the short two-level run, the group "RotateGame" comes in
// through the group loader before the set-up, the board shows the group's pictures, and level 1
// played by clicking the pipes of its path through the widget manager hands the finish back.
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/scene/Clip.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/minigames/pipes/TRotateGame.h"
#include "game/screens/LocationFactory.h"

#include "tests/game/app/MinigameSampleFixture.h"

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
};

TEST_F(PipesSampleTest, TheCasketsGameIsWonByTurningThePipesOfItsPath)
{
    std::vector<bool> finishes;
    MinigameRequest request;
    request.instance = "properties/SceneA_Rotate.xml";
    request.levels = 2;
    request.onFinish = [&finishes](bool won) { finishes.push_back(won); };
    const auto game = boost::dynamic_pointer_cast<TRotateGame>(
        ConstructMinigame("TRotateGame", location->GetHost(), request));
    ASSERT_TRUE(game);
    LaunchMinigame(*location, game);
    Updates(60);
    Plox::WaitForGroupLoader();
    Updates(120);
    ASSERT_EQ(app->GetTopScreen(), game.get());
    ASSERT_TRUE(game->GetGroup());
    EXPECT_TRUE(game->GetGroup().Get()->IsLoaded());
    ASSERT_EQ(game->GetGame().GetGrid().GetColumns(), 4) << "level 1 of the casket's scene";
    ASSERT_EQ(game->GetPipeClips().size(), 12u);
    const auto picture =
        boost::dynamic_pointer_cast<Plox::TImageExRenderable>(game->GetPipeClips().front()->GetContent());
    ASSERT_TRUE(picture);
    EXPECT_NE(picture->GetImage(), nullptr) << "the pipe's picture comes from the group";

    const int columns = game->GetGame().GetGrid().GetColumns();
    for (const PipeCell& cell : game->GetGame().GetLevelDescription().HintPath())
    {
        const std::size_t index = std::size_t(cell.row * columns + cell.column);
        for (int turn = 0; turn < 4 && !game->GetGame().IsLevelDone() && !game->IsOiled(index); ++turn)
        {
            ClickButton(*game->GetPipeButtons().at(index));
            Updates(30);
        }
    }
    EXPECT_TRUE(game->GetGame().IsLevelDone());
    Updates(450);
    EXPECT_EQ(finishes, std::vector<bool>{true});
    Updates(100);
    EXPECT_EQ(app->GetTopScreen(), location.get());
}
} // namespace
