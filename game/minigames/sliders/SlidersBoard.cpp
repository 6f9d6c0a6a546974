/*
 * Keeps the rules of one stage on two bordered grids, the current one and the goal one. The
 * constructor sets the borders, SetExit opens one cell of the bottom border, AddSlider writes a
 * block's index into both grids, and MoveSlider then changes the current grid alone. The block
 * list and the current grid describe the same positions, so a change to one has to go with a
 * change to the other.
 */
#include "game/minigames/sliders/SlidersBoard.h"

#include <algorithm>

void InitSliderGrid(SliderGrid& grid, int n)
{
    grid.assign(n + 2, std::vector<signed char>(n + 2, kSliderEmpty));
    for (int r = 0; r < n + 2; ++r)
    {
        for (int c = 0; c < n + 2; ++c)
        {
            if (r == 0 || r == n + 1 || c == 0 || c == n + 1)
                grid[r][c] = kSliderWall;
        }
    }
}

SlidersBoard::SlidersBoard(int dimension) : mDimension(std::clamp(dimension, kMinDimension, kMaxDimension))
{
    InitSliderGrid(mGrid, mDimension);
    InitSliderGrid(mGoalGrid, mDimension);
}

void SlidersBoard::SetExit(int row, int column)
{
    if (row != mDimension + 1 || column < 1 || column > mDimension)
        return;
    mGrid[row][column] = kSliderExit;
    mGoalGrid[row][column] = kSliderExit;
    mExitRow = row;
    mExitColumn = column;
}

bool SlidersBoard::InsidePlayingCells(int row, int column, bool horizontal, int length) const
{
    if (length < 1 || length > mDimension || row < 1 || column < 1 || row > mDimension || column > mDimension)
        return false;
    // Length 3 from column 4 ends at 4 + 3 - 1 = 6, so it fits a board of 6 and not one of 5.
    return (horizontal ? column : row) + length - 1 <= mDimension;
}

bool SlidersBoard::CellsFree(int row, int column, bool horizontal, int length) const
{
    if (!InsidePlayingCells(row, column, horizontal, length))
        return false;
    for (int i = 0; i < length; ++i)
    {
        if (mGrid[horizontal ? row : row + i][horizontal ? column + i : column] != kSliderEmpty)
            return false;
    }
    return true;
}

void SlidersBoard::FillCells(SliderGrid& grid, int row, int column, bool horizontal, int length,
                             signed char value)
{
    const int n = static_cast<int>(grid.size()) - 2;
    for (int i = 0; i < length; ++i)
    {
        const int r = horizontal ? row : row + i;
        const int c = horizontal ? column + i : column;
        if (r >= 1 && r <= n && c >= 1 && c <= n)
            grid[r][c] = value;
    }
}

bool SlidersBoard::AddSlider(int row, int column, int goalRow, int goalColumn, bool horizontal, int length,
                             bool key)
{
    if (static_cast<int>(mBlocks.size()) >= kMaxBlocks || !CellsFree(row, column, horizontal, length))
        return false;
    // The index is taken before push_back, so the cells hold the block's place in mBlocks;
    // MoveSlider relies on that.
    const auto index = static_cast<signed char>(mBlocks.size());
    FillCells(mGrid, row, column, horizontal, length, index);
    FillCells(mGoalGrid, goalRow, goalColumn, horizontal, length, index);
    mBlocks.push_back(SliderBlock{key, length, horizontal, row, column});
    return true;
}

SliderMoveOutcome SlidersBoard::MoveSlider(int index, int direction)
{
    SliderMoveOutcome outcome;
    if (mKeyOut || index < 0 || index >= static_cast<int>(mBlocks.size()) ||
        (direction != -1 && direction != 1))
        return outcome;
    SliderBlock& block = mBlocks[index];
    // The cell next to the block's leading end, then on while the cells are empty.
    const int dr = block.horizontal ? 0 : direction;
    const int dc = block.horizontal ? direction : 0;
    const int lead = direction > 0 ? block.length - 1 : 0;
    // For an upright block of length 2 at row 3, +1 starts at 3 + 1 * 2 = 5, below its last cell,
    // and -1 starts at 3 - 1 = 2, above its first.
    int r = block.row + dr * (lead + 1);
    int c = block.column + dc * (lead + 1);
    int free = 0;
    // No bounds test is needed: the border holds walls or the exit, never the empty code, so the
    // run ends there at the latest.
    while (mGrid[r][c] == kSliderEmpty)
    {
        ++free;
        r += dr;
        c += dc;
    }
    // A key already next to the exit leaves with a run of 0, giving a distance of 0 + 2.
    outcome.leaves = block.key && mGrid[r][c] == kSliderExit;

    FillCells(mGrid, block.row, block.column, block.horizontal, block.length, kSliderEmpty);
    block.row += dr * free;
    block.column += dc * free;
    FillCells(mGrid, block.row, block.column, block.horizontal, block.length,
              static_cast<signed char>(index));

    outcome.distance = free;
    if (outcome.leaves)
    {
        outcome.distance += 2;
        mKeyOut = true;
    }
    return outcome;
}

bool SlidersBoard::ButtonMove(int id, int& index, int& direction)
{
    // Integer division splits the ids: 200 to 399 move back and 400 to 599 forward, so 403 is
    // block 3 by +1.
    if (id / 200 == 2)
    {
        index = id - 400;
        direction = 1;
        return true;
    }
    if (id / 200 == 1)
    {
        index = id - 200;
        direction = -1;
        return true;
    }
    return false;
}

int SlidersBoard::FindKeySlider() const
{
    for (std::size_t i = 0; i < mBlocks.size(); ++i)
    {
        if (mBlocks[i].key)
            return static_cast<int>(i);
    }
    return -1;
}
