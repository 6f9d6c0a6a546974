#pragma once

#include <string>

// Names of the trap board's clips and pictures.

// The block clip of a cell: column, "/", row, 0-based ("3/0").
std::string TrapBlockName(int x, int y);
// The beam clip of a crystal pair: each end's column and row run together, the
// end with the smaller coordinates first, joined by "-" ("21-24" for (2, 1) and (2, 4)).
std::string TrapBeamName(int x1, int y1, int x2, int y2);
// The floor tile of a cell; the last column shows the exit tiles.
const char* TrapFloorImageName(int x, int y, int dimension);
// The picture of a piece kind; null for the empty cell and the character.
const char* TrapPieceImageName(int kind);
