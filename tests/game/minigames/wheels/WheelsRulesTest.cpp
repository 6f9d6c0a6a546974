/*
 * Checks the wheel puzzle's rules without a screen: coupling, scrambling, turning, stage progress,
 * angles, hint arrows and the clamping of settings. Positions run from 0 to 3 and wrap, and a
 * stage is solved when the wheels stand at the target. Each wheel drags a partner along, so the
 * coupling must be shuffled before a stage is scrambled or a wheel turned. Random parts run over
 * many fixed seeds, which makes a failure repeatable from the seed it prints.
 */
#include "game/minigames/wheels/WheelsRules.h"

#include "game/minigames/common/LogLines.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

TEST(WheelsRulesTest, CouplingHasNoFixedPointsAndNoPairs)
{
    for (std::uint32_t seed = 1; seed <= 100; ++seed)
    {
        // Three is the smallest count that works: two wheels can only keep themselves or swap, and
        // both are forbidden.
        for (int count = 3; count <= 8; ++count)
        {
            Plox::LcgRandom random(seed);
            WheelsRules rules;
            rules.SetWheelCount(count);
            ASSERT_TRUE(rules.ShuffleCoupling(random));
            const std::vector<int>& partners = rules.GetPartners();
            ASSERT_EQ(static_cast<int>(partners.size()), count);
            std::vector<bool> seen(count, false);
            for (int i = 0; i < count; ++i)
            {
                // The range is asserted, not just expected, because the value is used as an index
                // in the lines below.
                ASSERT_GE(partners[i], 0);
                ASSERT_LT(partners[i], count);
                EXPECT_NE(partners[i], i) << "seed " << seed;
                // Rules out two wheels that are each other's partner: 0 to 1 and 1 to 0 would fail
                // here, while 0 to 1, 1 to 2 and 2 to 0 passes.
                EXPECT_NE(partners[partners[i]], i) << "seed " << seed;
                // No wheel is the partner of two others; with the range check this makes the
                // coupling a permutation.
                EXPECT_FALSE(seen[partners[i]]) << "seed " << seed;
                seen[partners[i]] = true;
            }
        }
    }
}

TEST(WheelsRulesTest, TooFewWheelsCannotBeCoupled)
{
    Plox::LcgRandom random(1);
    WheelsRules rules;
    rules.SetWheelCount(2);
    EXPECT_FALSE(rules.ShuffleCoupling(random));
    EXPECT_TRUE(rules.GetPartners().empty());
}

TEST(WheelsRulesTest, ScrambleIsNeverSolved)
{
    for (std::uint32_t seed = 1; seed <= 100; ++seed)
    {
        // Four turns of one wheel bring it and its partner back to where they began, so 4 and 12
        // are lengths at which a scramble could cancel itself out.
        for (const int turns : {1, 2, 4, 12})
        {
            Plox::LcgRandom random(seed);
            WheelsRules rules;
            rules.SetWheelCount(7);
            ASSERT_TRUE(rules.ShuffleCoupling(random));
            rules.ScrambleStage(turns, random);
            ASSERT_EQ(rules.GetPositions().size(), 7u);
            EXPECT_FALSE(rules.IsSolved()) << "seed " << seed << " turns " << turns;
        }
    }
}

TEST(WheelsRulesTest, ScrambleTurnsWheelsBackward)
{
    // One scramble turn moves a random wheel and its partner one step back from the
    // target, so one forward click of that wheel solves the stage.
    for (std::uint32_t seed = 1; seed <= 50; ++seed)
    {
        Plox::LcgRandom random(seed);
        WheelsRules rules;
        rules.SetWheelCount(5);
        ASSERT_TRUE(rules.ShuffleCoupling(random));
        // Copied after the coupling has drawn its numbers and before the scramble draws, so the
        // copy yields the same number that picks the scrambled wheel.
        Plox::LcgRandom replay = random;
        rules.ScrambleStage(1, random);
        const int wheel = replay.Next() % 5;
        const int partner = rules.GetPartners()[static_cast<std::size_t>(wheel)];
        // Adding 3 modulo 4 is one step back without going negative: a target of 1 gives 0, and a
        // target of 0 gives 3.
        const int behind = (rules.GetTarget() + 3) % 4;
        for (int w = 0; w < 5; ++w)
        {
            const int expected = w == wheel || w == partner ? behind : rules.GetTarget();
            EXPECT_EQ(rules.GetPositions()[static_cast<std::size_t>(w)], expected)
                << "seed " << seed << " wheel " << w;
        }
        rules.TurnWheel(true, wheel);
        EXPECT_TRUE(rules.IsSolved()) << "seed " << seed;
    }
}

TEST(WheelsRulesTest, TurnMovesTheWheelAndItsPartnerAndWraps)
{
    Plox::LcgRandom random(5);
    WheelsRules rules;
    // No wheel count is set, so the default of four applies and matches the four positions given
    // next.
    ASSERT_TRUE(rules.ShuffleCoupling(random));
    rules.SetPositions({0, 3, 1, 2});
    const int partner = rules.GetPartners()[1];
    std::vector<int> expected = {0, 3, 1, 2};
    // Wheel 1 stands at 3 and wraps to 0. Its partner is never wheel 1 itself, so the next line
    // changes a different entry.
    expected[1] = 0;
    expected[partner] = (expected[partner] + 1) % 4;
    rules.TurnWheel(true, 1);
    EXPECT_EQ(rules.GetPositions(), expected);
    rules.TurnWheel(false, 1);
    EXPECT_EQ(rules.GetPositions(), (std::vector<int>{0, 3, 1, 2}));
    rules.SetPositions({0, 0, 0, 0});
    rules.TurnWheel(false, 0);
    EXPECT_EQ(rules.GetPositions()[0], 3);
    // A wheel that does not exist turns nothing.
    rules.TurnWheel(true, 4);
    // With four wheels, 4 is the first index past the end and -1 the first below it.
    rules.TurnWheel(true, -1);
    EXPECT_EQ(rules.GetPositions()[0], 3);
}

TEST(WheelsRulesTest, StagesAdvanceTheTargetAndAddAWheel)
{
    WheelsRules rules;
    EXPECT_EQ(rules.GetWheelCount(), 4);
    EXPECT_EQ(rules.GetTarget(), 1);
    // The fifth colour repeats the first, because the target comes round after four stages.
    const std::uint32_t colours[] = {0xFFDC00EFu, 0xFF21FAF2u, 0xFF8AE106u, 0xFFFCD25Au, 0xFFDC00EFu};
    for (int stage = 0; stage < 5; ++stage)
    {
        EXPECT_EQ(WheelsRules::TargetColor(rules.GetTarget()), colours[stage]) << stage;
        rules.CompleteStage();
    }
    // Four wheels plus five stages: the rules themselves do not stop at the seven that
    // ClampMaxWheels allows.
    EXPECT_EQ(rules.GetWheelCount(), 9);
    // Resuming with six wheels: two stages done, the target is 3 (green).
    rules.Reset();
    rules.CompleteStage();
    rules.CompleteStage();
    EXPECT_EQ(rules.GetWheelCount(), 6);
    EXPECT_EQ(rules.GetTarget(), 3);
}

TEST(WheelsRulesTest, AnglesOfWheelsAndArms)
{
    EXPECT_EQ(WheelsRules::WheelAngle(0), 45.0f);
    EXPECT_EQ(WheelsRules::WheelAngle(3), 315.0f);
    struct Case
    {
        float current;
        int position;
        float turn;
    };
    // The turn is the position's angle less the current one, brought within a half turn: from 315
    // to 45 the difference of -270 becomes 90. An exact half turn keeps its sign, so both 180 and
    // -180 occur.
    for (const Case& c :
         {Case{45.0f, 0, 0.0f}, Case{45.0f, 1, 90.0f}, Case{45.0f, 3, -90.0f}, Case{45.0f, 2, 180.0f},
          Case{225.0f, 0, -180.0f}, Case{-45.0f, 0, 90.0f}, Case{315.0f, 0, 90.0f}, Case{10.0f, 3, -55.0f}})
    {
        EXPECT_EQ(WheelsRules::TurnToPosition(c.current, c.position), c.turn)
            << c.current << " " << c.position;
    }
    // Arms count from 1 and sit at (arm - 0.5) * 360 / count: arm 3 of 4 is at 2.5 * 90 = 225. A
    // new arm takes the last place, 3.5 * 90 = 315 for four.
    EXPECT_EQ(WheelsRules::ArmAngle(1, 4), 45.0f);
    EXPECT_EQ(WheelsRules::ArmAngle(3, 4), 225.0f);
    EXPECT_EQ(WheelsRules::NewArmAngle(4), 315.0f);
    EXPECT_EQ(WheelsRules::NewArmAngle(5), 324.0f);
    // From four arms to five: arm 3 goes down from 225 to 180.
    EXPECT_EQ(WheelsRules::ArmTurn(225.0f, WheelsRules::ArmAngle(3, 5)), -45.0f);
    // -135 is the same direction as 225, so the turn must again be -45 and not 315.
    EXPECT_EQ(WheelsRules::ArmTurn(-135.0f, WheelsRules::ArmAngle(3, 5)), -45.0f);
}

TEST(WheelsRulesTest, HintArrowsForASolutionLength)
{
    // Indexed by the number of moves; from six moves on the count stays at 4.
    const int expected[] = {0, 1, 1, 2, 3, 3, 4, 4, 4};
    for (int moves = 0; moves <= 8; ++moves)
        EXPECT_EQ(WheelsRules::HintArrowCount(moves), expected[moves]) << moves;
}

using WheelsSettingsTest = LogLinesTest;

TEST_F(WheelsSettingsTest, OutOfRangeSettingsAreLoggedAndClamped)
{
    // Values in range go first, as the log must still be empty after them.
    EXPECT_EQ(WheelsRules::ClampMaxWheels(6), 6);
    EXPECT_EQ(WheelsRules::ClampComplexity(5), 5);
    EXPECT_TRUE(mLogLines.empty());
    EXPECT_EQ(WheelsRules::ClampMaxWheels(9), 7);
    EXPECT_EQ(WheelsRules::ClampMaxWheels(3), 4);
    EXPECT_EQ(WheelsRules::ClampComplexity(0), 1);
    EXPECT_EQ(WheelsRules::ClampComplexity(-4), 1);
    EXPECT_EQ(mLogLines, (std::vector<std::string>{"MaxWheels 9 is outside 4 to 7; using 7",
                                                   "MaxWheels 3 is outside 4 to 7; using 4",
                                                   "Complexity 0 is below 1; using 1",
                                                   "Complexity -4 is below 1; using 1"}));
}

} // namespace
