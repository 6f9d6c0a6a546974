// The memo board's pure rules: its tables against the text's own numbers, the stored jewel
// count's limits, the drag rectangle, the hole a dropped jewel snaps into, and the sounds and
// kicks of the gate's collisions.
#include "framework/scene/Path.h"
#include "game/minigames/memo/MemoRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

namespace MemoRulesTest
{
using MemoRules::Point;

TEST(MemoRulesTest, TheHoleTableHoldsTheSeventeenOffsetsInOrder)
{
    const Point expected[] = {{-77, -104}, {72, -107}, {-55, -46}, {50, -46},   {-72, 10},  {66, 10},
                              {-114, 44},  {-34, 42},  {29, 43},   {110, 47},   {-2, 79},   {-130, 136},
                              {-65, 130},  {-35, 135}, {29, 134},  {59, 130},   {124, 138}};
    ASSERT_EQ(MemoRules::kHoleOffsets.size(), std::size(expected));
    for (std::size_t j = 0; j < std::size(expected); ++j)
    {
        EXPECT_EQ(MemoRules::kHoleOffsets[j].x, expected[j].x) << j;
        EXPECT_EQ(MemoRules::kHoleOffsets[j].y, expected[j].y) << j;
    }
}

TEST(MemoRulesTest, AStoredJewelCountIsKeptToTheBoardsTwoToFourJewels)
{
    const struct
    {
        int stored, used;
    } cases[] = {{-5, 2}, {0, 2}, {1, 2}, {2, 2}, {3, 3}, {4, 4}, {5, 4}, {1000, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(MemoRules::ClampJewelCount(c.stored), c.used) << c.stored;
}

TEST(MemoRulesTest, TheDraggedMouseIsHeldInsideTheBoardsRectangle)
{
    const struct
    {
        Point mouse, held;
    } cases[] = {{{500, 300}, {500, 300}}, {{356, 300}, {357, 300}}, {{668, 300}, {667, 300}},
                 {{500, 94}, {500, 95}},   {{500, 566}, {500, 565}}, {{0, 0}, {357, 95}},
                 {{2000, 2000}, {667, 565}}, {{357, 95}, {357, 95}},  {{667, 565}, {667, 565}}};
    for (const auto& c : cases)
    {
        const Point held = MemoRules::ClampDragPoint(c.mouse);
        EXPECT_EQ(held.x, c.held.x) << c.mouse.x << "," << c.mouse.y;
        EXPECT_EQ(held.y, c.held.y) << c.mouse.x << "," << c.mouse.y;
    }
}

TEST(MemoRulesTest, AJewelCoversAPointOfItsRectangleEdgesIncluded)
{
    const Plox::TRect<int> jewel(100, 200, 32, 32);
    EXPECT_TRUE(MemoRules::Covers(jewel, {100, 200}));
    EXPECT_TRUE(MemoRules::Covers(jewel, {132, 232}));
    EXPECT_TRUE(MemoRules::Covers(jewel, {116, 216}));
    EXPECT_FALSE(MemoRules::Covers(jewel, {99, 216}));
    EXPECT_FALSE(MemoRules::Covers(jewel, {133, 216}));
    EXPECT_FALSE(MemoRules::Covers(jewel, {116, 233}));
}

TEST(MemoRulesTest, ADroppedJewelTakesTheFirstFreeHoleOfTheFixedTable)
{
    const float boardX = 509.0f;
    const float boardY = 365.0f;
    const auto at = [&](int hole) { return MemoRules::HolePoint(MemoRules::kHoleOffsets[std::size_t(hole)], boardX, boardY); };
    // A wide jewel over holes 12 and 13 (30 pixels apart) snaps into 12, the first of the table.
    const Point h12 = at(12);
    const Plox::TRect<int> wide(h12.x - 5, h12.y - 10, 40, 20);
    ASSERT_TRUE(MemoRules::Covers(wide, at(13)));
    EXPECT_EQ(MemoRules::FindFreeHole(wide, boardX, boardY, {}), 12);
    // Hole 12 covered by another jewel is not free: 13 is taken instead.
    const Plox::TRect<int> other(h12.x - 2, h12.y - 2, 4, 4);
    EXPECT_EQ(MemoRules::FindFreeHole(wide, boardX, boardY, {other}), 13);
    // Nothing under the jewel, or only taken holes: no hole.
    EXPECT_EQ(MemoRules::FindFreeHole(Plox::TRect<int>(0, 0, 32, 32), boardX, boardY, {}), -1);
    const Plox::TRect<int> both(at(12).x - 20, at(12).y - 20, 80, 40);
    EXPECT_EQ(MemoRules::FindFreeHole(wide, boardX, boardY, {both}), -1);
}

TEST(MemoRulesTest, CollisionSoundsAreLouderForFasterBodiesWithinTheirLimits)
{
    EXPECT_FLOAT_EQ(MemoRules::CollisionVolume(0.0f, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(MemoRules::CollisionVolume(4.0f, 0.5f), 0.64f);
    EXPECT_FLOAT_EQ(MemoRules::CollisionVolume(50.0f, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(MemoRules::CollisionVolume(0.5f, 0.05f), 0.05f);
    EXPECT_FLOAT_EQ(MemoRules::CollisionVolume(1.0f, 0.05f), 0.05f);
    EXPECT_FLOAT_EQ(MemoRules::CollisionVolume(2.0f, 0.05f), 0.16f);
    // Inside the walls the pan runs from 64 to 120.
    EXPECT_EQ(MemoRules::CollisionPan(357.0f, 667.0f), 64);
    EXPECT_EQ(MemoRules::CollisionPan(667.0f, 667.0f), 120);
}

TEST(MemoRulesTest, TheLandingKickSendsJewelsAwayFromTheGatesCentre)
{
    // Noise 15 is none.
    EXPECT_FLOAT_EQ(MemoRules::ScatterVelocityX(0.0f, 15.0f, 509.0f - 80.0f, 509.0f, 160.0f), -15.0f);
    EXPECT_FLOAT_EQ(MemoRules::ScatterVelocityX(0.0f, 15.0f, 509.0f + 160.0f, 509.0f, 160.0f), 30.0f);
    EXPECT_FLOAT_EQ(MemoRules::ScatterVelocityX(2.0f, 0.0f, 509.0f, 509.0f, 160.0f), -13.0f);
    // A gate without a picture has no width: no spread, and no division by zero.
    EXPECT_FLOAT_EQ(MemoRules::ScatterVelocityX(0.0f, 30.0f, 600.0f, 509.0f, 0.0f), 15.0f);
}

TEST(MemoRulesTest, TheAppearingSparkleEndsOnTheJewelAfterSixHalfCircles)
{
    const float ends[] = {100.0f, 0.0f, 80.0f, 20.0f, 60.0f, 40.0f};
    Plox::PloxVector2 at(0.0f, 0.0f);
    float seconds = 0.0f;
    for (std::size_t i = 0; i < MemoRules::kAppearingArcs.size(); ++i)
    {
        const MemoRules::Arc arc = MemoRules::kAppearingArcs[i];
        const CirclePath path(arc.radius, arc.startAngle, 180.0f, MemoRules::kAppearingSpeed);
        // Centre to the right: the sparkle passes below it; to the left: above it.
        const Plox::PloxVector2 middle = path.GetPosition(path.GetDuration() / 2.0f);
        if (arc.startAngle == 0.0f)
            EXPECT_NEAR(middle.y, arc.radius, 0.01f) << i;
        else
            EXPECT_NEAR(middle.y, -arc.radius, 0.01f) << i;
        at = at + path.GetPosition(path.GetDuration());
        seconds += path.GetDuration();
        EXPECT_NEAR(at.x, ends[i], 0.01f) << i;
        EXPECT_NEAR(at.y, 0.0f, 0.01f) << i;
    }
    // 40 pixels right of the start, where the sparkle began left of the jewel.
    EXPECT_FLOAT_EQ(-MemoRules::kAppearingShiftX, ends[5]);
    EXPECT_NEAR(seconds, 2.094f, 0.01f);
}

TEST(MemoRulesTest, TheShakeEndsWhereItStartedAfterSevenSteps)
{
    const int expected[] = {10, -18, 16, -12, 10, -8, 2};
    ASSERT_EQ(MemoRules::kShakeOffsets.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(MemoRules::kShakeOffsets[i], expected[i]);
    EXPECT_EQ(std::accumulate(MemoRules::kShakeOffsets.begin(), MemoRules::kShakeOffsets.end(), 0), 0);
    EXPECT_FLOAT_EQ(MemoRules::kShakeStep * float(MemoRules::kShakeOffsets.size()), 0.35f);
}
} // namespace MemoRulesTest
