/*
 * Checks the small functions that turn Trap board coordinates, piece kinds and directions into
 * names, picture ids, positions and angles. No board or screen is set up: each call gets plain
 * values and its result is compared with a literal. The geometry tests work from one board width
 * and cell count, or call the angle functions directly.
 */
#include "game/minigames/trap/TrapGeometry.h"
#include "game/minigames/trap/TrapNaming.h"
#include "game/minigames/trap/TrapTypes.h"

#include <gtest/gtest.h>

TEST(TrapNamingTest, BlockAndBeamNames)
{
    EXPECT_EQ(TrapBlockName(3, 0), "3/0");
    EXPECT_EQ(TrapBlockName(9, 9), "9/9");
    // The end with the smaller coordinates comes first, whichever end is asked.
    EXPECT_EQ(TrapBeamName(2, 1, 2, 4), "21-24");
    EXPECT_EQ(TrapBeamName(2, 4, 2, 1), "21-24");
    EXPECT_EQ(TrapBeamName(4, 0, 1, 0), "10-40");
}

TEST(TrapNamingTest, FloorTilesAndPiecePictures)
{
    // The colour follows the sum of the two coordinates: (0, 0) and (4, 0) are even and red, (1,
    // 0) and (4, 1) odd and white. First coordinate 4, the last of 5, takes an END picture.
    EXPECT_STREQ(TrapFloorImageName(0, 0, 5), "IMAGE_MINIGAME_TRAP_BLOCK_RED");
    EXPECT_STREQ(TrapFloorImageName(1, 0, 5), "IMAGE_MINIGAME_TRAP_BLOCK_WHITE");
    EXPECT_STREQ(TrapFloorImageName(4, 0, 5), "IMAGE_MINIGAME_TRAP_END_RED");
    EXPECT_STREQ(TrapFloorImageName(4, 1, 5), "IMAGE_MINIGAME_TRAP_END_WHITE");
    EXPECT_STREQ(TrapPieceImageName(kTrapFireFigure), "IMAGE_MINIGAME_TRAP_STATUE_4");
    EXPECT_STREQ(TrapPieceImageName(kTrapSmallFigure), "IMAGE_MINIGAME_TRAP_STATUE_1");
    EXPECT_STREQ(TrapPieceImageName(kTrapObstacle), "IMAGE_MINIGAME_TRAP_STATUE_3");
    EXPECT_STREQ(TrapPieceImageName(kTrapFigureWithRock), "IMAGE_MINIGAME_TRAP_STATUE_2");
    EXPECT_STREQ(TrapPieceImageName(kTrapCrystal), "IMAGE_MINIGAME_TRAP_STATUE_5");
    EXPECT_EQ(TrapPieceImageName(kTrapEmpty), nullptr);
}

TEST(TrapGeometryTest, CellCentresStepAndScale)
{
    const TrapGeometry geometry{500.0f, 5};
    // 500 over 5 cells gives 100. Centres count from the board's middle: index 0 is (0 - 2) * 100
    // = -200, index 2 is 0.
    EXPECT_FLOAT_EQ(geometry.CellSize(), 100.0f);
    EXPECT_FLOAT_EQ(geometry.CellCentre(0, 0).x, -200.0f);
    EXPECT_FLOAT_EQ(geometry.CellCentre(0, 0).y, -200.0f);
    EXPECT_FLOAT_EQ(geometry.CellCentre(4, 2).x, 200.0f);
    EXPECT_FLOAT_EQ(geometry.CellCentre(4, 2).y, 0.0f);
    EXPECT_FLOAT_EQ(geometry.MoveStep(), 200.0f);
    EXPECT_FLOAT_EQ(geometry.TileScale(50.0f), 2.0f);
    // A tile without width gives 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(geometry.TileScale(0.0f), 0.0f);
}

TEST(TrapGeometryTest, FireFigureTurn)
{
    EXPECT_FLOAT_EQ(TrapFireFigureAngle(kTrapUp), 270.0f);
    EXPECT_FLOAT_EQ(TrapFireFigureAngle(kTrapDown), 90.0f);
    EXPECT_FLOAT_EQ(TrapFireFigureAngle(kTrapLeft), 0.0f);
    EXPECT_FLOAT_EQ(TrapFireFigureAngle(kTrapRight), 180.0f);
}

TEST(TrapGeometryTest, CharacterTurnTable)
{
    struct Case
    {
        int facing;
        int step;
        int angle;
    };
    const Case cases[] = {
        {kTrapUp, kTrapLeft, 90},     {kTrapUp, kTrapRight, -90},   {kTrapDown, kTrapLeft, -90},
        {kTrapDown, kTrapRight, 90},  {kTrapLeft, kTrapUp, -90},    {kTrapLeft, kTrapDown, 90},
        {kTrapRight, kTrapUp, 90},    {kTrapRight, kTrapDown, -90}, {kTrapUp, kTrapUp, 0},
        {kTrapRight, kTrapRight, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrapTurnAngle(c.facing, c.step, 0), c.angle) << c.facing << " -> " << c.step;
    // A half turn goes either way, by the parity of the random number.
    EXPECT_EQ(TrapTurnAngle(kTrapUp, kTrapDown, 4), -180);
    // The same turn as above with an odd number flips the sign.
    EXPECT_EQ(TrapTurnAngle(kTrapUp, kTrapDown, 7), 180);
    EXPECT_EQ(TrapTurnAngle(kTrapLeft, kTrapRight, 1), 180);
    EXPECT_EQ(TrapTurnAngle(kTrapRight, kTrapLeft, 2), -180);
}
