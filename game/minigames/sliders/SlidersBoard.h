#pragma once

#include <vector>

// Cell codes of a sliding-blocks grid; 0 to 19 is the index of the block on the cell.
constexpr signed char kSliderWall = 127;
constexpr signed char kSliderEmpty = 126;
constexpr signed char kSliderExit = 125;

// N + 2 rows of N + 2 cells: the playing cells are rows and columns 1 to N,
// surrounded by walls.
using SliderGrid = std::vector<std::vector<signed char>>;

// Makes the grid of an N by N board: row 0 and row N + 1 are walls, every inner
// row a wall, N empty cells and a wall.
void InitSliderGrid(SliderGrid& grid, int n);

// One block: its top-left cell in the current grid.
struct SliderBlock
{
    bool key = false;
    int length = 2;
    bool horizontal = false;
    int row = 0;
    int column = 0;
};

// What one press of a block's arrow did.
struct SliderMoveOutcome
{
    // Cells travelled, including the two into the cubby when the key leaves.
    int distance = 0;
    // The key slid out through the exit.
    bool leaves = false;
};

// The rules of one sliding-blocks stage: the current grid the player moves
// blocks on, the goal grid the hint aims at, the exit in the bottom wall and the
// blocks in the order of the level file. The screen owns one per stage and
// mirrors every move on the blocks' clips.
class SlidersBoard
{
public:
    static constexpr int kMinDimension = 2;
    static constexpr int kMaxDimension = 7;
    static constexpr int kMaxBlocks = 20;

    // An empty board of N by N playing cells (N is kept within 2 to 7).
    explicit SlidersBoard(int dimension);

    // Writes the exit code into that cell of both grids (the exit lies in the
    // bottom wall: row N + 1, a column from 1 to N). A cell outside the bottom
    // wall is ignored.
    void SetExit(int row, int column);

    // Adds a block when its cells from (row, column) are all empty in the current
    // grid; otherwise, or when the board already holds 20 blocks, the block is
    // dropped and false returned. The goal cells are written into the goal grid
    // without a test (a goal cell outside the playing cells is left out).
    bool AddSlider(int row, int column, int goalRow, int goalColumn, bool horizontal, int length, bool key);

    // Slides a block by -1 or +1 along its axis until the next cell is not empty.
    // The key leaves when the cell after its run is the exit: it stays in the
    // grid right above the exit and the board counts as solved; no block moves
    // after that.
    SliderMoveOutcome MoveSlider(int index, int direction);

    // The move of a block button: id / 200 = 2 moves block id - 400 by +1,
    // id / 200 = 1 moves block id - 200 by -1; other ids move nothing (false).
    static bool ButtonMove(int id, int& index, int& direction);

    // Index of the first key block; -1 when there is none.
    int FindKeySlider() const;

    int GetDimension() const { return mDimension; }
    int GetExitRow() const { return mExitRow; }
    int GetExitColumn() const { return mExitColumn; }
    bool IsKeyOut() const { return mKeyOut; }
    const SliderGrid& GetGrid() const { return mGrid; }
    const SliderGrid& GetGoalGrid() const { return mGoalGrid; }
    const std::vector<SliderBlock>& GetBlocks() const { return mBlocks; }
    signed char Cell(int row, int column) const { return mGrid[row][column]; }

private:
    bool InsidePlayingCells(int row, int column, bool horizontal, int length) const;
    bool CellsFree(int row, int column, bool horizontal, int length) const;
    static void FillCells(SliderGrid& grid, int row, int column, bool horizontal, int length,
                          signed char value);

    int mDimension;
    SliderGrid mGrid;
    SliderGrid mGoalGrid;
    int mExitRow = 0;
    int mExitColumn = 0;
    std::vector<SliderBlock> mBlocks;
    bool mKeyOut = false;
};
