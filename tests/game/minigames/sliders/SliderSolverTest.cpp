#include "game/minigames/sliders/SliderSolver.h"

#include "game/minigames/sliders/SlidersLevelGenerator.h"
#include "game/minigames/sliders/SlidersLevelReader.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Checks a solution twice: on the solver's copy of the grid, and with the
// player's presses on the board.
void ExpectSolutionPlays(SlidersBoard& board, const SliderSolution& solution)
{
    ASSERT_TRUE(solution.found);
    ASSERT_FALSE(solution.moves.empty());
    const int key = board.FindKeySlider();

    // As the search sees the grid (the exit closed), the moves bring the key
    // right above the exit.
    SliderState state = SliderState::FromGrid(board, SliderMove{}, board.GetGrid());
    EXPECT_FALSE(SliderState::IsGoal(state));
    for (const SliderMove& move : solution.moves)
    {
        int distance = 0;
        ASSERT_TRUE(
            SliderState::Slide(board, state.cells, state.size, move.block, move.forward ? 1 : -1, distance));
    }
    EXPECT_TRUE(SliderState::IsGoal(state));

    // On the board itself the same presses move as far, and the last one takes
    // the key out.
    for (std::size_t i = 0; i + 1 < solution.moves.size(); ++i)
    {
        const SliderMove& move = solution.moves[i];
        const SliderMoveOutcome outcome = board.MoveSlider(move.block, move.forward ? 1 : -1);
        ASSERT_EQ(outcome.distance, move.distance) << "move " << i;
        ASSERT_FALSE(outcome.leaves) << "move " << i;
    }
    const SliderMove& last = solution.moves.back();
    EXPECT_EQ(last.block, key);
    EXPECT_TRUE(last.forward);
    EXPECT_EQ(last.distance, 3);
    const SliderMoveOutcome outcome = board.MoveSlider(key, 1);
    EXPECT_TRUE(outcome.leaves);
    EXPECT_TRUE(board.IsKeyOut());
}

TEST(SliderSolverTest, LevelFileLoadsAndItsSolutionTakesTheKeyOut)
{
    // The key must wait for two blocks: the one across its column can only go
    // right once the block beside it has moved up.
    PloxTest::TempDir dir;
    const std::string path = dir.Write(
        "SlidersMinigameLevel_Test_1.xml",
        "<SlidersLevelDefinition dimention=\"5\" exitPosition=\"3\">\n"
        "<slider row=\"1\" col=\"3\" goalRow=\"4\" goalCol=\"3\" length=\"2\" isKey=\"true\"/>\n"
        "<slider row=\"4\" col=\"2\" goalRow=\"4\" goalCol=\"4\" isHorizontal=\"true\" length=\"2\"/>\n"
        "<slider row=\"4\" col=\"1\" goalRow=\"4\" goalCol=\"1\" length=\"2\"/>\n"
        "<slider row=\"3\" col=\"4\" goalRow=\"1\" goalCol=\"4\" length=\"2\"/>\n"
        "</SlidersLevelDefinition>\n");
    SlidersBoardBuilder builder;
    ASSERT_TRUE(LoadSlidersLevel(path, builder));
    SlidersBoard& board = *builder.Board();
    ASSERT_EQ(board.GetBlocks().size(), 4u);

    const SliderSolution solution = FindSliderSolution(board);
    ASSERT_EQ(solution.moves.size(), 3u);
    EXPECT_EQ(SliderHintArrowCount(3), 1);
    EXPECT_EQ(solution.moves[0].block, 3);
    EXPECT_EQ(solution.moves[1].block, 1);
    ExpectSolutionPlays(board, solution);
}

TEST(SliderSolverTest, GeneratedLevelsAreSolvedByReplayableMoves)
{
    // Seeds of solvable generated levels, with the number of moves the solver finds.
    struct Case
    {
        std::uint32_t seed;
        std::size_t moves;
    };
    PloxTest::TempDir dir;
    for (const Case& c :
         {Case{1, 3}, Case{18, 4}, Case{55, 7}, Case{59, 8}, Case{47, 9}, Case{34, 11}, Case{43, 18}})
    {
        SCOPED_TRACE(c.seed);
        const SlidersLevel level = GenerateSlidersLevel(c.seed, 4 + c.seed % 4, 5 + c.seed % 9, 40);
        SlidersBoardBuilder builder;
        ASSERT_TRUE(LoadSlidersLevel(dir.Write("level.xml", SlidersLevelXml(level)), builder));
        SlidersBoard& board = *builder.Board();
        ASSERT_EQ(board.GetBlocks().size(), level.sliders.size());
        const SliderSolution solution = FindSliderSolution(board);
        EXPECT_EQ(solution.moves.size(), c.moves);
        ExpectSolutionPlays(board, solution);
    }
    EXPECT_EQ(SliderHintArrowCount(7), 4);
}

TEST(SliderSolverTest, ArrowsShownForASolutionLength)
{
    const int expected[] = {0, 1, 1, 1, 2, 2, 3, 4, 4, 4, 4};
    for (int moves = 0; moves <= 10; ++moves)
        EXPECT_EQ(SliderHintArrowCount(moves), expected[moves]) << moves;
}

TEST(SliderSolverTest, FoundOrNotOnSmallBoards)
{
    struct Case
    {
        const char* what;
        std::vector<SliderDefinition> sliders;
        bool found;
    };
    const std::vector<Case> cases = {
        {"solved: the key above the exit",
         {{3, 2, 3, 2, false, 2, true}, {1, 1, 1, 1, true, 2, false}},
         true},
        {"no block at all", {}, true},
        {"no key", {{1, 2, 3, 2, false, 2, false}}, false},
        {"the key in another column", {{1, 3, 3, 3, false, 2, true}}, false},
    };
    for (const Case& c : cases)
    {
        SlidersBoard board(4);
        board.SetExit(5, 2);
        for (const SliderDefinition& s : c.sliders)
            board.AddSlider(s.row, s.column, s.goalRow, s.goalColumn, s.horizontal, s.length, s.key);
        const SliderSolution solution = FindSliderSolution(board);
        EXPECT_EQ(solution.found, c.found) << c.what;
        EXPECT_TRUE(solution.moves.empty()) << c.what;
    }
}

TEST(SliderSolverTest, StatesAreTheBlocksPositionsByIndex)
{
    // Two layouts with the same cells taken but the two blocks swapped.
    SlidersBoard first(4);
    first.AddSlider(1, 1, 1, 1, true, 2, false);
    first.AddSlider(2, 1, 2, 1, true, 2, false);
    SlidersBoard second(4);
    second.AddSlider(1, 3, 1, 3, true, 2, false);
    second.AddSlider(2, 1, 2, 1, true, 2, false);
    const SliderState a = SliderState::FromGrid(first, SliderMove{}, first.GetGrid());
    const SliderState b = SliderState::FromGrid(second, SliderMove{}, second.GetGrid());
    EXPECT_EQ(a.Position(0), 1);
    EXPECT_EQ(a.Position(1), 1);
    EXPECT_EQ(b.Position(0), 3);
    EXPECT_EQ(a.Position(2), SliderState::kNoPosition);
    EXPECT_FALSE(a.IsSameState(b));

    // Sliding block 0 right in a's cells gives b's layout.
    SliderState slid = a;
    int distance = 0;
    ASSERT_TRUE(SliderState::Slide(first, slid.cells, slid.size, 0, 1, distance));
    EXPECT_EQ(distance, 2);
    EXPECT_FALSE(SliderState::Slide(first, slid.cells, slid.size, 0, 1, distance));
    EXPECT_TRUE(SliderState::FromParent(SliderMove{}, slid.size, &first, slid.cells).IsSameState(b));
}

TEST(SliderSolverTest, EstimateCountsDistanceBlockersAndAPenalty)
{
    SlidersBoard board(6);
    board.AddSlider(1, 1, 1, 5, true, 2, false);  // 4 cells to go, one block in the way
    board.AddSlider(1, 4, 1, 4, false, 2, false); // in place
    const SliderState state = SliderState::FromGrid(board, SliderMove{}, board.GetGrid());
    const SliderState goal = SliderState::FromGrid(board, SliderMove{}, board.GetGoalGrid());
    // Block 0: 4 + 2 (cell (1, 4) is taken) + 20; block 1 is where it belongs.
    EXPECT_EQ(SliderState::GoalDistance(state, goal), 26.0f);
    EXPECT_EQ(SliderState::GoalDistance(goal, goal), 0.0f);
}

} // namespace
