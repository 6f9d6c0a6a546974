#include "game/minigames/wheels/WheelsSolver.h"

#include "game/minigames/common/LogLines.h"
#include "game/minigames/wheels/WheelsRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

WheelsTables Tables(int count, int target, const std::vector<int>& partners)
{
    WheelsTables tables;
    tables.count = static_cast<std::uint8_t>(count);
    tables.target = static_cast<std::uint8_t>(target);
    LoadWheelsCoupling(tables, partners);
    return tables;
}

WheelsTables TablesOf(const WheelsRules& rules)
{
    return Tables(rules.GetWheelCount(), rules.GetTarget(), rules.GetPartners());
}

TEST(WheelsSolverTest, SolutionOfAScrambledStageReachesTheTarget)
{
    int longest = 0;
    for (std::uint32_t seed = 1; seed <= 100; ++seed)
    {
        Plox::LcgRandom random(seed);
        WheelsRules rules;
        rules.SetWheelCount(7);
        ASSERT_TRUE(rules.ShuffleCoupling(random));
        rules.ScrambleStage(8, random);

        const std::vector<std::uint8_t> moves = FindWheelsSolution(TablesOf(rules), rules.GetPositions());
        ASSERT_FALSE(moves.empty()) << "seed " << seed;
        // The moves are forward clicks in click order.
        for (const std::uint8_t wheel : moves)
        {
            ASSERT_LT(wheel, 7);
            ASSERT_FALSE(rules.IsSolved()) << "seed " << seed;
            rules.TurnWheel(true, wheel);
        }
        EXPECT_TRUE(rules.IsSolved()) << "seed " << seed;
        longest = std::max(longest, static_cast<int>(moves.size()));
    }
    EXPECT_GE(longest, 6);
}

TEST(WheelsSolverTest, SolvedStageNeedsNoMove)
{
    int steps = -1;
    EXPECT_TRUE(FindWheelsSolution(Tables(4, 2, {1, 2, 3, 0}), {2, 2, 2, 2}, &steps).empty());
    EXPECT_EQ(steps, 1);
}

TEST(WheelsSolverTest, WheelOnePastTheTargetComesBackForward)
{
    const WheelsTables tables = Tables(4, 0, {1, 2, 3, 0});
    // Wheel 1 and its partner stand one past the target: three forward steps
    // of wheel 1 bring both round.
    const std::vector<std::uint8_t> moves = FindWheelsSolution(tables, {0, 1, 1, 0});
    EXPECT_EQ(moves, (std::vector<std::uint8_t>{1, 1, 1}));
    std::vector<int> positions = {0, 1, 1, 0};
    for (const std::uint8_t wheel : moves)
    {
        positions[wheel] = (positions[wheel] + 1) % 4;
        positions[tables.partner[wheel]] = (positions[tables.partner[wheel]] + 1) % 4;
    }
    EXPECT_EQ(positions, (std::vector<int>{0, 0, 0, 0}));

    // Every move adds 2 to the sum of the positions, so one wheel alone one step
    // off can never be brought back: the search runs out of states and fails.
    int steps = 0;
    EXPECT_TRUE(FindWheelsSolution(tables, {0, 1, 0, 0}, &steps).empty());
    EXPECT_GT(steps, 1);
}

TEST(WheelsSolverTest, EstimateIsTheSumOfForwardDistances)
{
    WheelsTables tables;
    tables.count = 4;
    const WheelsState a = WheelsState::FromPositions({0, 1, 3, 2});
    const WheelsState b = WheelsState::FromPositions({1, 1, 0, 1});
    EXPECT_EQ(WheelsStateDistance(a, b, tables), 1.0f + 0.0f + 1.0f + 3.0f);
    // Only the first `count` wheels count.
    tables.count = 2;
    EXPECT_EQ(WheelsStateDistance(a, b, tables), 1.0f);
}

using WheelsSolverRefusalTest = LogLinesTest;

TEST_F(WheelsSolverRefusalTest, TablesItCannotHoldGiveNoHint)
{
    WheelsTables tables;
    tables.target = 1;
    LoadWheelsCoupling(tables, {1, 2, 3, 4, 5, 6, 0, 0});

    struct Case
    {
        int count;
        int target;
        std::vector<int> positions;
    };
    const std::vector<Case> cases = {
        {8, 1, {0, 0, 0, 0, 0, 0, 0, 0}}, // more wheels than the solver holds
        {0, 1, {}},                       // no wheel
        {7, 4, {0, 0, 0, 0, 0, 0, 0}},    // a target that is no position
        {7, 1, {0, 0, 0}},                // fewer positions than wheels
        {7, 1, {0, 0, 0, 9, 0, 0, 0}},    // a position out of range
        {6, 1, {0, 0, 0, 0, 0, 0}},       // wheel 5's partner (6) does not exist
    };
    for (const Case& c : cases)
    {
        mLogLines.clear();
        WheelsTables t = tables;
        t.count = static_cast<std::uint8_t>(c.count);
        t.target = static_cast<std::uint8_t>(c.target);
        EXPECT_TRUE(FindWheelsSolution(t, c.positions).empty()) << c.count;
        EXPECT_EQ(mLogLines.size(), 1u) << c.count;
    }
}

} // namespace
