// A unit test of the casket's handler with a prepared state (a returning player who has seen the
// pipes game's tutorial; the casket's game opened by its handler): the real pipes game over the
// camp, its level solved by its pipe buttons, and the player quitting through the in-game menu
// while the win still waits for the oil to run. Continue (the camp read back from its state) must
// find the win: the casket open and the pipes game no longer offered.
#include "CampTestSupport.h"

#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"

namespace
{

class CampCasketQuitTest : public CampTest::CampFixture
{
protected:
    void TearDown() override
    {
        camp.reset();
        CampFixture::TearDown();
    }

    // The casket's game on top with its board laid.
    TRotateGame* OpenTheCasketsGame()
    {
        camp->mCasketTrigger(*camp->mCasket);
        TRotateGame* game = nullptr;
        UpdateUntil(
            [&]
            {
                game = dynamic_cast<TRotateGame*>(app->GetTopScreen());
                return game != nullptr && !game->GetPipeButtons().empty() && camp->IsSceneReady();
            },
            600);
        return game;
    }

    // Turns each pipe of the level's path by its button until the oil runs through it.
    void SolveTheLevel(TRotateGame& game)
    {
        const int columns = game.GetGame().GetGrid().GetColumns();
        for (const PipeCell& cell : game.GetGame().GetLevelDescription().HintPath())
        {
            const std::size_t index = std::size_t(cell.row * columns + cell.column);
            for (int turn = 0; turn < 4 && !game.GetGame().IsLevelDone() && !game.IsOiled(index); ++turn)
            {
                game.OnButtonDown(game.GetPipeButtons().at(index)->GetId(), 0, 1);
                Updates(30);
            }
        }
    }

    boost::shared_ptr<TLocationA> camp;
};

TEST_F(CampCasketQuitTest, AQuitWhileTheWinWaitsForTheOilKeepsTheWinForContinue)
{
    SetReturningPlayer(true);
    profile->AddCompletedGame(TRotateGame::kClassName);
    camp = EnterCamp();
    ASSERT_TRUE(camp);
    ASSERT_FALSE(camp->mbCasketOpened);
    TRotateGame* game = OpenTheCasketsGame();
    ASSERT_NE(game, nullptr) << "the casket's game did not come";
    SolveTheLevel(*game);
    ASSERT_TRUE(game->GetGame().IsLevelDone());
    ASSERT_FALSE(game->IsFinished()) << "the win came before the quit: nothing left to check";

    // The in-game menu's Exit, confirmed: the button its Yes presses.
    game->OnButtonPress(GamesBase::kExitButton, 0);
    ASSERT_TRUE(UpdateUntil([this] { return app->GetTopScreen() == bottom.get(); }, 600))
        << "the quit did not lead back to the bottom screen";
    camp.reset();

    camp = EnterCamp();
    ASSERT_TRUE(camp);
    EXPECT_TRUE(UpdateUntil([this] { return camp->mbCasketOpened; }, 300)) << "the win was lost by the quit";
    EXPECT_FALSE(camp->mbCasketGameAvailable) << "the pipes game is offered again";
}

} // namespace
