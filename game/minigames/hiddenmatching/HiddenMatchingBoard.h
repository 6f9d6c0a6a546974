#pragma once

#include "framework/base/PloxVector.h"

#include <functional>
#include <vector>

// The geometry and the draws of the hidden-matching board, free of the screen. The board is a
// diamond lattice of square cells standing on a corner: 2 x rows - 1 lines, the even lines
// holding `cols` cells and the odd lines `cols` - 1, each odd line shifted right by half a step
// and lying half a diagonal (plus a gap) below the line above.
namespace HiddenMatchingBoard
{
// The side of a cell picture in pixels.
constexpr float kCellSize = 120.0f;
// The origin of a board of four or more full lines and cells.
constexpr float kOriginX = 190.0f;
constexpr float kOriginY = 35.0f;
// Kinds of symbol: 0 to 11.
constexpr int kKinds = 12;

// Lines of a board; none when either size is 0 or less.
int LineCount(int cols, int rows);
// Cells of a line (0-based).
int LineLength(int cols, int line);
// Cells of the whole board: rows x cols + (rows - 1) x (cols - 1), 0 for an empty board.
int CellCount(int cols, int rows);

// Where the board is drawn and how big.
struct Placement
{
    float scale = 1.0f;
    float originX = kOriginX;
    float originY = kOriginY;
};
// The placement of a cols x rows board. A board with more than 4 lines or cells shrinks to
// 4 / max(cols, rows); a smaller one keeps the scale it is given (that of the stage before).
// Boards smaller than 4 in either size are centred in the 4 x 4 frame.
Placement Place(int cols, int rows, float previousScale);

// The gap between cells: 5 x the scale of the first call in the process, kept from then on.
float CellGap(float scale);
// The centre of a cell in scene pixels.
Plox::PloxVector2 CellCentre(const Placement& placement, int col, int line);

// The kind a uniform draw in [0, 12] stands for; a draw of exactly 12 is kind 11.
int KindOfDraw(float draw);
// The index a uniform draw in [0, n] stands for; a draw of exactly n is n - 1.
int IndexOfDraw(float draw, int n);

// A random element not yet matched: draws an index from `draw` (uniform in [0, n]) until the
// element is unmatched, at most 2001 times. -1 when none was found or there are no elements.
int DrawUnmatched(const std::vector<bool>& matched, const std::function<float(float)>& draw);
// The first element other than `index` of the same kind that is not matched; -1 when none.
int FindPartner(const std::vector<int>& kinds, const std::vector<bool>& matched, int index);
} // namespace HiddenMatchingBoard
