/*
 * Runs the hammer and machete animations through one parameterised test, stepping the command
 * manager by hand until the tree has no children left. The node layout is checked before the first
 * update, the turn is sampled while the commands run, and the duration and final angle are checked
 * afterwards.
 */
#include "game/core/ItemsUseAnimations.h"
#include "framework/scene/TCommandManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct AnimationCase
{
    void (*animation)(boost::shared_ptr<Plox::TTransformTree>, TCommandManager&);
    float length;
    float extremeDegrees; // the turn of the pivot after its first step
};

class ItemsUseAnimationsTest : public ::testing::TestWithParam<AnimationCase>
{
};

TEST_P(ItemsUseAnimationsTest, PivotChainTurnsBackAndLeavesOnTime)
{
    const AnimationCase& c = GetParam();
    const boost::shared_ptr<Plox::TTransformTree> tree(new Plox::TTransformTree);
    tree->SetTranslation(100.0f, 50.0f);
    TCommandManager commands;
    c.animation(tree, commands);
    c.animation(tree, commands);
    ASSERT_EQ(tree->GetChildCount(), 2u) << "each call hangs its own chain";
    // Holding this pointer keeps the pivot readable after its chain has left the tree.
    const boost::shared_ptr<Plox::TTransformTree> pivot = tree->GetChild(0);
    EXPECT_EQ(pivot->GetPosition(), Plox::PloxVector2(40.0f, 40.0f));
    ASSERT_EQ(pivot->GetChildCount(), 1u);
    // The opposite offsets cancel while the pivot is unturned: in x, 100 + 40 - 40 = 100.
    EXPECT_EQ(pivot->GetChild(0)->GetPosition(), Plox::PloxVector2(-40.0f, -40.0f));
    // The deepest node starts where the tree is.
    const Plox::PloxVector2 start = pivot->GetChild(0)->GetAbsolutePosition();
    EXPECT_NEAR(start.x, 100.0f, 1e-4f);
    EXPECT_NEAR(start.y, 50.0f, 1e-4f);

    const float step = 0.01f;
    int steps = 0;
    float elapsed = 0.0f;
    float firstTurn = 0.0f;
    // The cap of 500 steps, about 5 s, ends the loop if a chain never leaves; the length check
    // then fails.
    while (tree->GetChildCount() > 0 && steps < 500)
    {
        commands.Update(step);
        ++steps;
        elapsed += step;
        // Twenty steps of 0.01 s sample the turn at about 0.2 s.
        if (steps == 20)
            firstTurn = pivot->GetRotationDegrees();
    }
    EXPECT_NEAR(elapsed, c.length, 0.02f);
    // Turned as far as RotateDegrees by the step's net turn turns a node.
    Plox::TTransform reference;
    reference.RotateDegrees(c.extremeDegrees);
    EXPECT_NEAR(firstTurn, reference.GetRotationDegrees(), 1.5f);
    EXPECT_NEAR(pivot->GetRotationDegrees(), 0.0f, 0.05f) << "the steps sum to zero";
}

INSTANTIATE_TEST_SUITE_P(Both, ItemsUseAnimationsTest,
                         ::testing::Values(AnimationCase{&ItemsUseAnimations::mHammerAnim, 1.0f, -24.0f},
                                           AnimationCase{&ItemsUseAnimations::mMacheteAnim, 0.8f, 24.0f}));
} // namespace
