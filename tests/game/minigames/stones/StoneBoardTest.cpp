/*
 * Drives a StoneBoard without a screen: the recorder takes the calls the board makes to its
 * effects, and time passes in steps of 0.01 s through the command manager and Tick. A test first
 * calls Start, which leaves the board scrambled, ready and unsolved, then turns stones and lets
 * enough time pass for each turn to end. Wins, restarts and the time limit are read back from the
 * recorder and the board's getters.
 */
#include "game/minigames/stones/StoneBoard.h"

#include "framework/base/MTRand.h"
#include "framework/scene/TCommandManager.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace
{

// Only notes the calls, in order, so back() is the newest. Its RestartBoard starts nothing, so a
// test that wants the next board must call Start itself.
class StoneEffectsRecorder : public StoneBoardEffects
{
public:
    std::vector<std::tuple<int, int, bool>> shown;
    std::vector<bool> enabled;
    int restarts = 0;
    std::vector<int> won;
    int allWon = 0;

    void ShowStone(int stone, int frame, bool halfStep) override
    {
        shown.emplace_back(stone, frame, halfStep);
    }
    void SetStonesEnabled(bool on) override { enabled.push_back(on); }
    void RestartBoard() override { ++restarts; }
    void BoardWon(int target) override { won.push_back(target); }
    void AllBoardsWon() override { ++allWon; }
};

class StoneBoardTest : public ::testing::Test
{
protected:
    // The fixed seed makes each scramble repeatable. The board is declared last, so the three
    // objects it is given are constructed before it and destroyed after it.
    StoneBoardTest() : random(11), board(effects, commands, random) {}

    // Updates of the screen: the commands, and the board unless told otherwise.
    void Run(float seconds, bool tick = true)
    {
        // Adding 0.5 rounds to the nearest step; a product such as 0.71f * 100 that fell just
        // under 71 would otherwise lose an update.
        for (int i = 0; i < static_cast<int>(seconds * 100.0f + 0.5f); ++i)
        {
            // Commands run before the board's Tick, so whatever they finish in this step is
            // already visible to it.
            commands.Update(0.01f);
            if (tick)
                board.Tick();
        }
    }
    // The screen's restart: the board starts after the fade, the scramble check
    // runs in the next update.
    void Start()
    {
        board.StartBoard();
        Run(0.01f);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(board.IsReady());
        ASSERT_FALSE(board.IsSolved());
    }
    int Position(int stone) { return board.GetStone(stone).position; }

    // Moves every stone onto the target (without board updates, so the solved
    // board is not won yet): stone s turned forward d times puts s on
    // the target and pushes d steps onto its partner; the last one follows, as a
    // pair turn keeps the sum of positions modulo 4.
    void SolveWithClicks()
    {
        const int stones = board.GetStoneCount();
        // Stone s is paired with s + 1, so later turns leave the stones already placed alone. With
        // four stones and target t, the last one also lands on t when the sum of positions is a
        // multiple of 4, as three stones on t leave it 4t - 3t = t.
        for (int s = 0; s + 1 < stones; ++s)
        {
            while (Position(s) != board.GetTargetSymbol())
            {
                ASSERT_GT(board.TurnStonePair(s, 1.0f, false), 0.0f);
                // A stone still turning refuses the next turn, so each one is waited out.
                Run(0.71f, false);
            }
        }
    }

    StoneEffectsRecorder effects;
    TCommandManager commands;
    Plox::MTRand random;
    StoneBoard board;
};

TEST_F(StoneBoardTest, TurningAStoneTurnsItsPartnerTheOtherWay)
{
    Start();
    // The partner is the next stone, and the last stone wraps round to stone 0. Button 0 turns one
    // position back, written as + 3 modulo 4, and its partner one forward; button 2 undoes both.
    for (const auto& [stone, partner] : {std::pair{1, 2}, std::pair{3, 0}})
    {
        const int before = Position(stone);
        const int partnerBefore = Position(partner);
        ASSERT_TRUE(board.OnStoneButton(stone, 0));
        EXPECT_EQ((before + 3) % 4, Position(stone));
        EXPECT_EQ((partnerBefore + 1) % 4, Position(partner));
        Run(0.71f);
        ASSERT_TRUE(board.OnStoneButton(stone, 2));
        EXPECT_EQ(before, Position(stone));
        EXPECT_EQ(partnerBefore, Position(partner));
        Run(0.71f);
    }
    // The first board has stones 0 to 3, so 4 is the first index past the end.
    EXPECT_FALSE(board.OnStoneButton(4, 0));
    EXPECT_FALSE(board.OnStoneButton(-1, 0));
}

TEST_F(StoneBoardTest, AStoneWhosePartnerIsTurningTakesNoClick)
{
    Start();
    board.OnStoneButton(0, 0);
    const int last = Position(3);
    EXPECT_EQ(0.0f, board.TurnStonePair(3, 1.0f, false)) << "stone 0, its partner, is turning";
    EXPECT_EQ(last, Position(3));
    // After 65 updates the pair is still locked and after 71 it is free. An accepted turn returns
    // its duration, a refused one 0.
    Run(0.65f);
    EXPECT_EQ(0.0f, board.TurnStonePair(3, 1.0f, false));
    Run(0.06f);
    EXPECT_EQ(StoneBoard::kTurnTime, board.TurnStonePair(3, 1.0f, false));
}

// A change of direction alters only the half-step flag; the frame moves when the same direction is
// used again. From frame f with the flag set, two turns back give f without it, then f - 1, and
// two turns forward give f - 1 with it, then f.
TEST_F(StoneBoardTest, ReversingAStoneMovesItsPictureByAHalfStepFirst)
{
    Start();
    // Bring the stone to a known half-step state.
    while (!board.GetStone(2).halfStep)
        board.TurnStone(2, true, true);
    const int frame = board.GetStone(2).frame;

    board.TurnStone(2, false, false);
    EXPECT_EQ(std::make_tuple(2, frame, false), effects.shown.back());
    board.TurnStone(2, false, false);
    EXPECT_EQ(std::make_tuple(2, (frame + 3) % 4, false), effects.shown.back());
    board.TurnStone(2, true, false);
    EXPECT_EQ(std::make_tuple(2, (frame + 3) % 4, true), effects.shown.back());
    board.TurnStone(2, true, false);
    EXPECT_EQ(std::make_tuple(2, frame, true), effects.shown.back());
}

TEST_F(StoneBoardTest, AScrambleThatLandsOnTheSolvedBoardIsRepeated)
{
    Start();
    SolveWithClicks();
    ASSERT_TRUE(board.IsSolved());
    // Calls the check by hand on a solved board, as if the scramble had ended there. The board
    // must stop being ready until the check after the new scramble, one update later, has passed.
    board.CheckScramble();
    EXPECT_FALSE(board.IsReady());
    commands.Update(0.01f);
    EXPECT_TRUE(board.IsReady());
    EXPECT_FALSE(board.IsSolved());
}

TEST_F(StoneBoardTest, SolvedBoardsAddAStoneUntilTheSixStoneBoardIsWon)
{
    for (int stones = 4; stones <= 6; ++stones)
    {
        Start();
        ASSERT_EQ(stones, board.GetStoneCount());
        SolveWithClicks();
        // The stones were placed without board updates, so this first Tick is the one that
        // registers the win.
        Run(0.01f);
        ASSERT_EQ(static_cast<size_t>(stones - 3), effects.won.size());
        EXPECT_EQ(board.GetTargetSymbol(), effects.won.back());
        EXPECT_FALSE(board.IsReady());
        if (stones < 6)
        {
            // The restart comes about 5 s after the win: not yet after 4.9 s, but done after 5.1
            // s.
            Run(4.9f);
            EXPECT_EQ(stones - 4, effects.restarts);
            Run(0.2f);
            EXPECT_EQ(stones - 3, effects.restarts);
        }
    }
    // The count still rises to 7 after the last win, but no restart follows, so it stays at 2 even
    // after 6 s.
    EXPECT_EQ(7, board.GetStoneCount());
    EXPECT_EQ(1, effects.allWon);
    Run(6.0f);
    EXPECT_EQ(2, effects.restarts);
    // There is no seventh stone to turn.
    EXPECT_EQ(0.0f, board.TurnStonePair(6, 1.0f, false));
}

TEST_F(StoneBoardTest, TheTimeLimitRunsOnlyWhileReadyAndRestartsTheBoard)
{
    // The board is not ready before Start, so this Tick must cost no time.
    board.Tick();
    EXPECT_EQ(StoneBoard::kTimeLimit, board.GetTimeLeft());
    Start();
    // Start took one update of the 30,000 the limit allows; the last one restarts the board, not
    // an earlier one.
    Run(299.98f);
    EXPECT_EQ(0, effects.restarts);
    // EXPECT_FLOAT_EQ allows only four units in the last place, which leaves no room for rounding
    // errors gathered over 29,999 updates.
    EXPECT_FLOAT_EQ(0.01f, board.GetTimeLeft());
    Run(0.01f);
    EXPECT_EQ(1, effects.restarts);
    EXPECT_FALSE(board.IsReady());
    // The limit is refilled by the restart itself, before the next StartBoard.
    EXPECT_EQ(StoneBoard::kTimeLimit, board.GetTimeLeft());
    EXPECT_FALSE(effects.enabled.back());
}

TEST_F(StoneBoardTest, ATurnFromTheBoardBeforeARestartDoesNotLockTheNewBoard)
{
    Start();
    board.OnStoneButton(0, 0);
    board.RestartBoard();
    EXPECT_EQ(1, effects.restarts);
    Start();
    // 0.8 s is longer than a turn, so the end of the old turn would have arrived by now. Stones 0
    // and 1 are the pair that was turning.
    Run(0.8f);
    EXPECT_EQ(0, board.GetStone(0).busy);
    EXPECT_EQ(0, board.GetStone(1).busy);
    EXPECT_GT(board.TurnStonePair(0, 1.0f, false), 0.0f);
}

// A stone index past the count has no offset, and neither does a count of 7, the value the board
// holds once its last win is in.
TEST_F(StoneBoardTest, LayoutOffsetsByStoneCount)
{
    EXPECT_EQ(std::make_pair(-115, -180), StoneBoard::StoneOffset(4, 0));
    EXPECT_EQ(std::make_pair(125, 14), StoneBoard::StoneOffset(5, 4));
    EXPECT_EQ(std::make_pair(120, 20), StoneBoard::StoneOffset(6, 5));
    EXPECT_FALSE(StoneBoard::StoneOffset(4, 4));
    EXPECT_FALSE(StoneBoard::StoneOffset(7, 0));
}

} // namespace
