#pragma once

#include <cstddef>
#include <cstdint>

#include "game/minigames/sliders/SlidersBoard.h"

// A block move of the hint solver: the block, its direction (false is -1, true
// is +1) and the cells it travelled.
struct SliderMove
{
    int block = 0;
    bool forward = false;
    int distance = 0;
};

// One layout of a board as the hint solver sees it: a 9 by 9 copy of the grid
// (the board with its walls, cell (r, c) at r x 9 + c) and, per block, its
// coordinate along its own axis (column when horizontal, row when vertical) in
// four bits. Since a block never leaves its row or column, the coordinates
// identify the layout.
class SliderState
{
public:
    static constexpr int kSide = 9;
    static constexpr int kCells = kSide * kSide;
    static constexpr std::uint8_t kNoPosition = 15;

    // State of one of the board's grids (its current or its goal grid).
    static SliderState FromGrid(const SlidersBoard& board, const SliderMove& move, const SliderGrid& grid);
    // State of a successor's cells.
    static SliderState FromParent(const SliderMove& move, int size, const SlidersBoard* board,
                                  const signed char* cells);

    // Slides block k by -1 or +1 in a copy of the cells until the next cell is not
    // empty (the exit counts as occupied, so the key never leaves here). False
    // when it cannot move or is not on the cells.
    static bool Slide(const SlidersBoard& board, signed char* cells, int size, int block, int direction,
                      int& distance);
    // Row and column of block k's first cell in row-major order; false (and row 1,
    // column 1) when the block is not on the cells.
    static bool FindBlock(int block, const signed char* cells, int size, int& row, int& column);
    // The estimate of the moves left: per block its distance to the goal plus 2
    // for every occupied cell on the way, and 20 more when it is not in place.
    static float GoalDistance(const SliderState& state, const SliderState& goal);
    // The key block covers the cell right above the exit.
    static bool IsGoal(const SliderState& state);

    bool IsSameState(const SliderState& other) const;
    // A hash of the position bytes (equal states hash equal).
    std::size_t Hash() const;
    // Block k's coordinate along its axis; kNoPosition when not set.
    int Position(int block) const;

    signed char cells[kCells];
    std::uint8_t size = 0;
    const SlidersBoard* board = nullptr;
    SliderMove move;
    std::uint8_t positions[10];

private:
    void ComputePositions();
};
