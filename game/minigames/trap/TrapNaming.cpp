/*
 * Turns cells and piece kinds into the names under which the trap board's clips are made and found
 * again, and into the pictures they show.
 */
#include "game/minigames/trap/TrapNaming.h"

#include "game/minigames/trap/TrapTypes.h"

#include <tuple>

std::string TrapBlockName(int x, int y)
{
    return std::to_string(x) + "/" + std::to_string(y);
}

std::string TrapBeamName(int x1, int y1, int x2, int y2)
{
    // Ends are ordered by column, then by row, so the name is the same from whichever end it is
    // asked: (2, 4) with (2, 1) is swapped first.
    if (std::tie(x2, y2) < std::tie(x1, y1))
    {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    return std::to_string(x1) + std::to_string(y1) + "-" + std::to_string(x2) + std::to_string(y2);
}

const char* TrapFloorImageName(int x, int y, int dimension)
{
    const bool red = (x + y) % 2 == 0;
    // On a board of 10 columns this is column 9.
    if (x == dimension - 1)
        return red ? "IMAGE_MINIGAME_TRAP_END_RED" : "IMAGE_MINIGAME_TRAP_END_WHITE";
    return red ? "IMAGE_MINIGAME_TRAP_BLOCK_RED" : "IMAGE_MINIGAME_TRAP_BLOCK_WHITE";
}

const char* TrapPieceImageName(int kind)
{
    switch (kind)
    {
    case kTrapFireFigure:
        return "IMAGE_MINIGAME_TRAP_STATUE_4";
    case kTrapSmallFigure:
        return "IMAGE_MINIGAME_TRAP_STATUE_1";
    case kTrapObstacle:
        return "IMAGE_MINIGAME_TRAP_STATUE_3";
    case kTrapFigureWithRock:
        return "IMAGE_MINIGAME_TRAP_STATUE_2";
    case kTrapCrystal:
        return "IMAGE_MINIGAME_TRAP_STATUE_5";
    default:
        return nullptr;
    }
}
