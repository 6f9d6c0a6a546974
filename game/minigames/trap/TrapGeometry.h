#pragma once

#include "framework/base/PloxVector.h"

// Where the cells of the trap board lie in the board's own coordinates, and the
// angles of its pictures.
struct TrapGeometry
{
    float boardSize = 0.0f; // the scene's "BoardSize"
    int dimension = 1;

    float CellSize() const { return boardSize / static_cast<float>(dimension); }
    // The centre of a cell relative to the board's centre.
    Plox::PloxVector2 CellCentre(int x, int y) const;
    // How far a piece picture moves for one cell.
    float MoveStep() const { return 2.0f * boardSize / static_cast<float>(dimension); }
    // The scale that fits a tile picture of that width into a cell.
    float TileScale(float tileWidth) const { return tileWidth > 0.0f ? CellSize() / tileWidth : 0.0f; }
};

// The turn of a fire figure's picture for its line's direction: up 270, down 90,
// left 0, right 180 degrees.
float TrapFireFigureAngle(int direction);

// The character's turn, in degrees, from the way it faces to the way it steps
// (both TrapDirection); 0 when they agree. A half turn goes -180 for an even
// random number and +180 for an odd one.
int TrapTurnAngle(int facing, int step, int randomNumber);
