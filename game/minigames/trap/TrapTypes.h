#pragma once

#include "framework/graphics/TPoint.h"

// The small vocabulary of the trap board: directions, piece kinds and places.
// Coordinates: x is the column (0 at the left), y the row (0 at the top).

// A step of the character or a fire line.
enum TrapDirection
{
    kTrapUp = 0,    // y - 1
    kTrapDown = 1,  // y + 1
    kTrapLeft = 2,  // x - 1
    kTrapRight = 3, // x + 1
};

// Piece kinds are bit values so that a search can name several at once.
enum TrapPieceKind
{
    kTrapNothing = 1, // a mask that matches no piece: "blocks nothing"
    kTrapEmpty = 2,
    kTrapCharacter = 4,
    kTrapFireFigure = 8,
    kTrapSmallFigure = 16,
    kTrapObstacle = 32,
    kTrapCrystal = 64,
    kTrapFigureWithRock = 128,
    // The two kinds the character can push.
    kTrapFigureMask = kTrapSmallFigure | kTrapFigureWithRock,
};

// What burns a cell the character would step on: the fire of a fire line, or a crystal barrier.
enum class TrapBurn
{
    kNone,
    kFire,
    kBarrier,
};

constexpr bool IsTrapDirection(int direction)
{
    return direction >= kTrapUp && direction <= kTrapRight;
}

// 0 <-> 1, 2 <-> 3.
constexpr int OppositeTrapDirection(int direction)
{
    return direction ^ 1;
}

// The column step of a direction (-1, 0 or 1).
constexpr int TrapDirectionDx(int direction)
{
    return direction == kTrapLeft ? -1 : direction == kTrapRight ? 1 : 0;
}

// The row step of a direction (-1, 0 or 1).
constexpr int TrapDirectionDy(int direction)
{
    return direction == kTrapUp ? -1 : direction == kTrapDown ? 1 : 0;
}

// One cell of the board, 0-based.
using TrapCell = Plox::TPoint<int>;

// A cell named by a level file's constraint lists, 0-based, kept as reals as the
// file's places are.
using TrapPlace = Plox::TPoint<float>;
