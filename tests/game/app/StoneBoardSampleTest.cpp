// The stone board on the sample data, headless: no location opens it, so the screen factory
// builds it; its pictures, found by name in the group "WheelsMinigame2D", come in through the
// group loader; each board is won by clicking the stones through the widget manager so that
// the scramble is undone, and after the six-stone board the screen hands over to location E.
// A board left alone for 300 seconds starts again.
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/core/Hint.h"
#include "game/minigames/stones/TWheelsBoard.h"
#include "game/screens/LocationFactory.h"

#include "tests/game/app/MinigameSampleFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace StoneBoardSampleTest
{
// Location E as the board hands over to it: a screen without a scene.
class StandInLocationE : public GameAppTest::StandInCamp
{
public:
    using StandInCamp::StandInCamp;
    const char* GetClassName() const override { return "TLocationE"; }
};

class StoneBoardSampleTest : public GameAppTest::MinigameSampleFixture
{
protected:
    StoneBoardSampleTest() : MinigameSampleFixture(TWheelsBoard::kClassName) {}
    void SetUp() override
    {
        MinigameSampleFixture::SetUp();
        if (HasFatalFailure())
            return;
        RegisterWheelsBoard();
        // The real location E is registered: the stand-in takes its place for this test only.
        mRealE = RegisteredLocationClass("TLocationE");
        Plox::PloxAppBase* base = app.get();
        RegisterLocationClass("TLocationE",
                              [base](ScreenHost*) { return boost::shared_ptr<GamesBase>(new StandInLocationE(*base)); });
    }
    void TearDown() override
    {
        if (mRealE)
            RegisterLocationClass("TLocationE", mRealE);
        else
            UnregisterLocationClass("TLocationE");
        MinigameSampleFixture::TearDown();
    }

    LocationConstructor mRealE;

    boost::shared_ptr<TWheelsBoard> Open()
    {
        const auto board = boost::dynamic_pointer_cast<TWheelsBoard>(
            ConstructMinigame(TWheelsBoard::kClassName, location->GetHost(), MinigameRequest()));
        if (!board)
            return board;
        LaunchMinigame(*location, board);
        Updates(60);
        Plox::WaitForGroupLoader();
        Updates(120);
        return board;
    }
    // Undoes the scramble: left clicks turn a stone back a position and its partner (the next
    // stone) on one, so turning each stone but the last back to the symbol leaves the last one
    // there too. Each click waits for the turn of its two stones.
    int SolveBoard(TWheelsBoard& board)
    {
        int clicks = 0;
        const StoneBoard& rules = board.GetBoard();
        const int stones = rules.GetStoneCount();
        for (int stone = 0; stone + 1 < stones; ++stone)
            while (rules.GetStone(stone).position != rules.GetTargetSymbol() && clicks < 100)
            {
                ClickButton(*board.GetStoneButtons().at(std::size_t(stone)));
                ++clicks;
                Updates(75);
            }
        return clicks;
    }
};

TEST_F(StoneBoardSampleTest, ThreeBoardsWonByUndoingTheirScramblesLeadToLocationE)
{
    const auto board = Open();
    ASSERT_TRUE(board);
    ASSERT_EQ(app->GetTopScreen(), board.get());
    ASSERT_TRUE(board->GetGroup());
    EXPECT_TRUE(board->GetGroup().Get()->IsLoaded());
    for (int stones = 4; stones <= 6; ++stones)
    {
        SCOPED_TRACE(stones);
        const StoneBoard& rules = board->GetBoard();
        ASSERT_EQ(rules.GetStoneCount(), stones);
        ASSERT_TRUE(rules.IsReady());
        ASSERT_FALSE(rules.IsSolved()) << "a scrambled board";
        ASSERT_EQ(board->GetStoneButtons().size(), std::size_t(stones));
        // Each stone shows its own picture over its button.
        for (int i = 0; i < stones; ++i)
        {
            const auto picture = board->GetShownPicture(i);
            ASSERT_NE(picture, nullptr) << "stone " << i + 1;
            EXPECT_NE(board->GetStoneButtons()[std::size_t(i)]->mOverImage, nullptr);
            EXPECT_FALSE(board->GetStoneButtons()[std::size_t(i)]->mDisabled);
        }
        const auto monument = boost::dynamic_pointer_cast<Plox::TImageExRenderable>(
            board->GetOwnScene()->GetClipAs("_root.Wheels.Board.Monument")->GetContent());
        ASSERT_TRUE(monument);
        EXPECT_NE(monument->GetImage(), nullptr) << TWheelsBoard::MonumentName(stones);

        EXPECT_GT(SolveBoard(*board), 0);
        // The last turn ends on the solved board: it is won, and the next one has a stone more.
        EXPECT_FALSE(rules.IsReady());
        EXPECT_EQ(rules.GetStoneCount(), stones + 1);
        EXPECT_TRUE(board->GetStoneButtons().front()->mDisabled);
        // The next board 5 s later, behind its fade.
        if (stones < 6)
            Updates(600);
    }
    EXPECT_EQ(board->GetBoard().GetStoneCount(), 7);
    Updates(520);
    ASSERT_NE(app->GetTopScreen(), nullptr);
    EXPECT_STREQ(dynamic_cast<GamesBase*>(app->GetTopScreen())->GetClassName(), "TLocationE");
    for (const auto& button : board->GetStoneButtons())
        EXPECT_EQ(button->GetParent(), nullptr) << "the stones leave with the board";
}

// All three boards won, the screen fades and hands over to location E 5 s later: that hand-over
// is its leave. The exit control pressed meanwhile neither takes the board away without E nor
// leaves a second time.
TEST_F(StoneBoardSampleTest, TheExitControlDuringTheHandOverLeavesItToLocationE)
{
    const auto board = Open();
    ASSERT_TRUE(board);
    for (int stones = 4; stones <= 6; ++stones)
    {
        EXPECT_GT(SolveBoard(*board), 0);
        if (stones < 6)
            Updates(600);
    }
    ASSERT_EQ(board->GetBoard().GetStoneCount(), 7);
    Updates(100);
    board->ExitToMenu();
    Updates(520);
    ASSERT_NE(app->GetTopScreen(), nullptr);
    EXPECT_STREQ(dynamic_cast<GamesBase*>(app->GetTopScreen())->GetClassName(), "TLocationE");
    const auto& screens = app->GetScreens();
    EXPECT_EQ(std::count_if(screens.begin(), screens.end(),
                            [](const auto& screen)
                            {
                                const auto* shown = dynamic_cast<const GamesBase*>(screen.get());
                                return shown != nullptr && std::string(shown->GetClassName()) == "TLocationE";
                            }),
              1);
    EXPECT_TRUE(std::none_of(screens.begin(), screens.end(),
                             [&board](const auto& screen) { return screen.get() == board.get(); }));
}

// The board's start hint is a text of its own string table, "properties\\localized\\D.xml".
TEST_F(StoneBoardSampleTest, TheStartHintComesFromTheBoardsStringTable)
{
    const auto board = Open();
    ASSERT_TRUE(board);
    ASSERT_TRUE(board->IsMessageShowing());
    EXPECT_EQ(board->GetMessageHint()->GetText(), TextOf(*board, "WHEELS_BOARD_START_HINT"));
}

TEST_F(StoneBoardSampleTest, AClickTurnsTheStoneBackAndItsPartnerOnAndLocksBothForTheTurn)
{
    const auto board = Open();
    ASSERT_TRUE(board);
    const StoneBoard& rules = board->GetBoard();
    ASSERT_TRUE(rules.IsReady());
    const int last = rules.GetStoneCount() - 1;
    const StoneState before = rules.GetStone(last);
    const StoneState first = rules.GetStone(0);
    ClickButton(*board->GetStoneButtons().at(std::size_t(last)));
    EXPECT_EQ(rules.GetStone(last).position, (before.position + 3) % 4);
    EXPECT_EQ(rules.GetStone(0).position, (first.position + 1) % 4) << "the last stone's partner is the first";
    EXPECT_EQ(board->GetShownRow(last), rules.GetStone(last).halfStep ? 0 : 1);
    // The first stone is still turning: a click on it does nothing.
    ClickButton(*board->GetStoneButtons().at(0));
    EXPECT_EQ(rules.GetStone(0).position, (first.position + 1) % 4);
    Updates(75);
    ClickButton(*board->GetStoneButtons().at(0));
    EXPECT_EQ(rules.GetStone(0).position, first.position);
}

TEST_F(StoneBoardSampleTest, ABoardLeftAloneForThreeHundredSecondsStartsAgain)
{
    const auto board = Open();
    ASSERT_TRUE(board);
    const StoneBoard& rules = board->GetBoard();
    ASSERT_TRUE(rules.IsReady());
    // 0.01 s off the limit each update (in float steps, which end it a little early).
    int updates = 0;
    while (rules.IsReady() && updates < 31000)
    {
        Updates(1);
        ++updates;
    }
    EXPECT_NEAR(updates, 30000, 200);
    EXPECT_FALSE(rules.IsReady()) << "the time is up: the board goes dark";
    EXPECT_TRUE(board->GetStoneButtons().front()->mDisabled);
    Updates(60);
    ASSERT_TRUE(rules.IsReady()) << "and starts again";
    EXPECT_EQ(rules.GetStoneCount(), 4);
    EXPECT_FALSE(rules.IsSolved());
    EXPECT_NEAR(rules.GetTimeLeft(), 300.0f, 1.0f);
}
} // namespace StoneBoardSampleTest
