/*
 * Tests the pipe puzzle from single pipes and the grid up to whole levels, with effects and level
 * variables replaced by test doubles. A level is set up from the variables, clicks turn cells
 * through timed commands, and the end of a turn lets the oil flow again from the start pipe. When
 * the oil reaches the end pipe, the level is reported as done and a delayed command goes on to the
 * next level or leaves. Turns and delays therefore advance only while a test updates the command
 * manager.
 */
#include "game/minigames/pipes/PipeGame.h"

#include "framework/base/LcgRandom.h"
#include "framework/base/Log.h"
#include "framework/base/MTRand.h"
#include "framework/scene/TCommandManager.h"
#include "game/minigames/pipes/PipeTestDoubles.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace
{

// Openings each cell of a path needs, as an unordered pair of directions.
struct PathStep
{
    // The column comes first here, whereas PipeAt takes the row first: {1, 2} is PipeAt(2, 1).
    PipeCell cell;
    int a;
    int b;
};

// Through the fixed kinds of the built-in level: from the left of row 2 up over
// the top and down again to the right of row 2.
const std::vector<PathStep> kBuiltInPath = {
    {{0, 2}, kPipeLeft, kPipeRight}, {{1, 2}, kPipeLeft, kPipeUp},    {{1, 1}, kPipeDown, kPipeUp},
    {{1, 0}, kPipeDown, kPipeRight}, {{2, 0}, kPipeLeft, kPipeDown},  {{2, 1}, kPipeUp, kPipeRight},
    {{3, 1}, kPipeLeft, kPipeDown},  {{3, 2}, kPipeUp, kPipeDown},    {{3, 3}, kPipeUp, kPipeRight},
    {{4, 3}, kPipeLeft, kPipeUp},    {{4, 2}, kPipeDown, kPipeRight},
};

class PipeGameTest : public ::testing::Test
{
protected:
    // Both generators start from fixed numbers, so each run lays the same pipes. They are declared
    // before the game, which is built with them.
    PipeGameTest() : kinds(17), turns(5), game(effects, commands, kinds, turns) {}

    void SetUp() override
    {
        SetLogSink([](const char*) {});
    }
    void TearDown() override { SetLogSink({}); }

    // Lets the commands run for the given time in 10 ms updates.
    void Run(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 100.0f + 0.5f); ++i)
            commands.Update(0.01f);
    }

    // The order of the two openings does not matter, since a pipe may have reached the same
    // position by different turns.
    bool Has(const Pipe& pipe, int a, int b) { return pipe.HasOpening(a) && pipe.HasOpening(b); }

    // Turns the cell with clicks (each turn runs to its end) until it opens both ways.
    void TurnUntil(PipeCell cell, int a, int b)
    {
        // Four quarter turns bring a pipe back to where it was, so more clicks could not help. A
        // bend asked to open on opposite sides ends in the failed assertion below.
        for (int i = 0; i < 4 && !Has(*game.GetGrid().PipeAt(cell.row, cell.column), a, b); ++i)
        {
            ASSERT_TRUE(game.TurnPipe(cell));
            // A cell refuses clicks while it turns, so each turn has to finish before the next
            // click. 0.3 s is enough for that.
            Run(0.3f);
        }
        ASSERT_TRUE(Has(*game.GetGrid().PipeAt(cell.row, cell.column), a, b));
    }

    // Lays the whole path but its first cell, which is turned away from the start
    // pipe so no oil can flow early; returns the last click's cell.
    void LayPathButTheFirstCell()
    {
        // The start pipe lies to the left of this cell, and a straight pipe standing upright has
        // no opening on that side.
        TurnUntil(kBuiltInPath[0].cell, kPipeUp, kPipeDown);
        for (size_t i = 1; i < kBuiltInPath.size(); ++i)
            TurnUntil(kBuiltInPath[i].cell, kBuiltInPath[i].a, kBuiltInPath[i].b);
    }

    PipeEffectsRecorder effects;
    TCommandManager commands;
    Plox::MTRand kinds;
    Plox::LcgRandom turns;
    PipeGame game;
    PipeVariablesDouble vars;
};

TEST_F(PipeGameTest, FourTurnsBringAPipeBack)
{
    Pipe pipe;
    pipe.openingA = kPipeLeft;
    pipe.openingB = kPipeUp;
    // Each turn moves both openings one direction clockwise: left and up become up and right, then
    // right and down, then down and left, and then left and up again.
    pipe.Turn();
    EXPECT_EQ(kPipeUp, pipe.openingA);
    EXPECT_EQ(kPipeRight, pipe.openingB);
    pipe.Turn();
    pipe.Turn();
    pipe.Turn();
    EXPECT_EQ(kPipeLeft, pipe.openingA);
    EXPECT_EQ(kPipeUp, pipe.openingB);
}

TEST_F(PipeGameTest, GridRefusesCellsOutsideIt)
{
    PipeGrid grid;
    // Columns come first: three columns and two rows. So row 1, column 2 is the last cell, while
    // row 2 and column 3 are already outside.
    grid.Resize(3, 2);
    EXPECT_NE(nullptr, grid.PipeAt(1, 2));
    for (const auto& [row, column] : {std::pair{2, 0}, std::pair{0, 3}, std::pair{-1, 0}, std::pair{0, -1}})
    {
        EXPECT_EQ(nullptr, grid.PipeAt(row, column));
        EXPECT_EQ(-1, grid.KindAt(row, column));
        EXPECT_FALSE(grid.SetKind(row, column, 2));
    }
    grid.Resize(0, 4);
    EXPECT_EQ(nullptr, grid.PipeAt(0, 0));
}

TEST_F(PipeGameTest, LayingLinksNeighboursAndTheFramePipes)
{
    game.SetUpLevel(vars); // no "Level0": the built-in level
    const PipeGrid& grid = game.GetGrid();
    ASSERT_EQ(5, grid.GetColumns());
    const Pipe* middle = grid.PipeAt(2, 2);
    EXPECT_EQ(grid.PipeAt(1, 2), middle->neighbours[kPipeUp]);
    EXPECT_EQ(grid.PipeAt(2, 3), middle->neighbours[kPipeRight]);
    EXPECT_EQ(grid.PipeAt(3, 2), middle->neighbours[kPipeDown]);
    EXPECT_EQ(grid.PipeAt(2, 1), middle->neighbours[kPipeLeft]);
    EXPECT_EQ(nullptr, grid.PipeAt(0, 0)->neighbours[kPipeUp]);

    // The start pipe opens only to the right, into the first cell of row 2, and is its own
    // predecessor. The end pipe takes the oil from the last cell of the same row.
    EXPECT_EQ(kPipeRight, game.GetStart().openingA);
    EXPECT_EQ(kPipeRight, game.GetStart().openingB);
    EXPECT_EQ(&game.GetStart(), game.GetStart().previous);
    EXPECT_EQ(&game.GetStart(), grid.PipeAt(2, 0)->neighbours[kPipeLeft]);
    EXPECT_EQ(kPipeLeft, game.GetEnd().openingA);
    EXPECT_EQ(&game.GetEnd(), grid.PipeAt(2, 4)->neighbours[kPipeRight]);

    // Fixed kinds lay as their picture; the random turn matches the openings.
    for (const LaidPipe& laid : game.GetLaidPipes())
    {
        const int kind = grid.KindAt(laid.cell.row, laid.cell.column);
        // Among the fixed kinds the even ones are straight and the odd ones bent. Kind 0 does not
        // fix the shape, so it is left out of this check.
        if (kind != 0)
        {
            EXPECT_EQ(kind % 2 == 0, laid.straight);
        }
        // The picture's quarter turns equal the direction number of the second opening, so picture
        // and openings must change together.
        EXPECT_EQ(laid.quarterTurns, grid.PipeAt(laid.cell.row, laid.cell.column)->openingB);
    }
    EXPECT_EQ(25u, game.GetLaidPipes().size());
}

TEST_F(PipeGameTest, BuiltInLevelFlowsFromStartToEndAndCompletes)
{
    // With more levels to come, finishing the first is reported as level 1 and not the last.
    vars.ints["Levels"] = 3;
    game.SetUpLevel(vars);
    LayPathButTheFirstCell();
    EXPECT_TRUE(effects.levelsDone.empty());

    // One turn closes the path. No explicit check is needed, because the end of the turn starts
    // the flow.
    TurnUntil(kBuiltInPath[0].cell, kPipeLeft, kPipeRight);
    ASSERT_EQ(1u, effects.levelsDone.size());
    EXPECT_EQ(std::make_pair(1, false), effects.levelsDone[0]);
    // The oil list holds the eleven grid cells in flow order, without the start and end pipes.
    EXPECT_EQ(kBuiltInPath.size(), effects.lastOil.size());
    for (size_t i = 0; i < kBuiltInPath.size(); ++i)
        EXPECT_EQ(kBuiltInPath[i].cell, effects.lastOil[i]) << i;
    EXPECT_EQ(std::vector<bool>{true}, effects.finishedAnimated);
    EXPECT_TRUE(game.IsBoardLocked());
    EXPECT_FALSE(game.TurnPipe({0, 0}));

    // The next level follows 3 s after the completion.
    Run(2.5f);
    EXPECT_EQ(0, effects.nextLevels);
    Run(0.6f);
    EXPECT_EQ(1, effects.nextLevels);
    EXPECT_EQ(0, effects.exitsWon);

    // A check of the same board again changes nothing: the level counts once.
    game.CheckFlow();
    EXPECT_EQ(1u, effects.levelsDone.size());
    EXPECT_EQ(1, game.GetLevel());
}

TEST_F(PipeGameTest, OilStopsAtAPipeThatIsStillTurning)
{
    game.SetUpLevel(vars);
    LayPathButTheFirstCell();
    Pipe* first = const_cast<Pipe*>(game.GetGrid().PipeAt(2, 0));
    // One turn short of the right way.
    while (!(first->HasOpening(kPipeUp) && first->HasOpening(kPipeDown)))
        first->Turn();
    // This turn completes the path, but the cell holds the oil back until the turn has run out. As
    // it is the first cell, the check finds no oil in the grid at all.
    ASSERT_TRUE(game.TurnPipe({0, 2}));
    EXPECT_FALSE(game.TurnPipe({0, 2})) << "a second click while it turns";
    game.CheckFlow();
    EXPECT_TRUE(effects.lastOil.empty());
    EXPECT_TRUE(effects.levelsDone.empty());

    Run(0.3f);
    ASSERT_EQ(1u, effects.levelsDone.size());
    // No "Levels" variable is set here, so the first level is also the last, and the game leaves
    // after the 3 s delay where it would otherwise go on to a next level.
    EXPECT_EQ(std::make_pair(1, true), effects.levelsDone[0]);
    Run(3.1f);
    EXPECT_EQ(1, effects.exitsWon);
}

TEST_F(PipeGameTest, ButtonIdsMapToCellsRowByRow)
{
    // Four columns and three rows give the ids 2000 to 2011, counted as 2000 + row * 4 + column.
    // So 2005 is row 1, column 1, and 2011 is row 2, column 3, the last cell.
    vars.sizes["Level0"] = PipeLevelSize{4.0f, 3.0f};
    game.SetUpLevel(vars);
    EXPECT_EQ((PipeCell{0, 0}), game.CellOfButton(2000));
    EXPECT_EQ((PipeCell{1, 1}), game.CellOfButton(2005));
    EXPECT_EQ((PipeCell{3, 2}), game.CellOfButton(2011));
    EXPECT_FALSE(game.CellOfButton(2012));
    EXPECT_FALSE(game.CellOfButton(1999));
    EXPECT_FALSE(game.CellOfButton(1050));
}

TEST_F(PipeGameTest, SkipCountsEveryLevelAndLeavesAtOnceWithoutAWin)
{
    vars.ints["Levels"] = 3;
    game.SetUpLevel(vars);
    game.Skip();
    // All levels are covered by a single report with the final count, not by one report per level.
    ASSERT_EQ(1u, effects.levelsDone.size());
    EXPECT_EQ(std::make_pair(4, true), effects.levelsDone[0]);
    EXPECT_EQ(std::vector<bool>{false}, effects.finishedAnimated);
    EXPECT_FALSE(game.IsAllDone());
    EXPECT_FALSE(game.IsBoardLocked());
    // The exit command is due at the first update, without the 3 s wait that follows a solved
    // level.
    commands.Update(0.01f);
    EXPECT_EQ(1, effects.exitsWon);
    EXPECT_EQ(0, effects.nextLevels);
}

TEST_F(PipeGameTest, SingleLevelRunPlaysLevelOneAndLeavesAfterIt)
{
    vars.ints["Levels"] = 3;
    // This has to come before the level is set up. It then overrides the three levels of the
    // variables: play starts at 1 of 2, so one completion reaches the count and is the last.
    game.SetSingleLevel(true);
    game.SetUpLevel(vars);
    EXPECT_EQ(1, game.GetLevel());
    EXPECT_EQ(2, game.GetLevelCount());
    game.CompleteLevel(true);
    EXPECT_EQ(std::make_pair(2, true), effects.levelsDone.at(0));
    Run(3.1f);
    EXPECT_EQ(1, effects.exitsWon);
}

TEST_F(PipeGameTest, StoredLevelsOutsideTheRangeReadAsZero)
{
    // 0 to 100 is the accepted range with both ends included, and a number outside it reads as 0,
    // not as the nearest limit.
    for (const auto& [stored, read] : {std::pair{-5, 0}, std::pair{2, 2}, std::pair{100, 100},
                                       std::pair{101, 0}, std::pair{2147483647, 0}})
    {
        game.SetLevel(stored);
        EXPECT_EQ(read, game.GetLevel()) << stored;
    }
}

TEST_F(PipeGameTest, CommandsOutlivingTheGameDoNothing)
{
    // The queue is declared outside the block, so it still holds the unfinished turn and the
    // delayed exit when the game is destroyed.
    TCommandManager queue;
    {
        PipeGame shortLived(effects, queue, kinds, turns);
        shortLived.SetUpLevel(vars);
        ASSERT_TRUE(shortLived.TurnPipe({1, 1}));
        shortLived.CompleteLevel(true);
    }
    // 400 updates are 4 s, well past the 3 s after which the exit would have come.
    for (int i = 0; i < 400; ++i)
        queue.Update(0.01f);
    EXPECT_EQ(0, effects.exitsWon);
}

} // namespace
