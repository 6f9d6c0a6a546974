/*
 * Stores the board's pipes and kinds in two parallel row-major tables, so row 1, column 2 of a
 * 5-column board is index 7 in both. Lookups go through the same bounds test, which also covers an
 * empty board.
 */
#include "game/minigames/pipes/PipeGrid.h"

#include <cstddef>

void PipeGrid::Resize(int columns, int rows)
{
    // Clearing first makes the resize build default pipes; otherwise surviving ones would keep
    // their old openings and links.
    mPipes.clear();
    mKinds.clear();
    if (columns < 1 || rows < 1)
    {
        mColumns = 0;
        mRows = 0;
        return;
    }
    mColumns = columns;
    mRows = rows;
    const size_t cells = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    mPipes.resize(cells);
    mKinds.assign(cells, 0);
}

bool PipeGrid::Contains(int row, int column) const
{
    return row >= 0 && row < mRows && column >= 0 && column < mColumns;
}

Pipe* PipeGrid::PipeAt(int row, int column)
{
    if (!Contains(row, column))
        return nullptr;
    return &mPipes[static_cast<size_t>(row) * static_cast<size_t>(mColumns) + static_cast<size_t>(column)];
}

const Pipe* PipeGrid::PipeAt(int row, int column) const
{
    // The cast is harmless here, as the other overload changes nothing itself.
    return const_cast<PipeGrid*>(this)->PipeAt(row, column);
}

int PipeGrid::KindAt(int row, int column) const
{
    if (!Contains(row, column))
        return -1;
    return mKinds[static_cast<size_t>(row) * static_cast<size_t>(mColumns) + static_cast<size_t>(column)];
}

bool PipeGrid::SetKind(int row, int column, int kind)
{
    if (!Contains(row, column))
        return false;
    mKinds[static_cast<size_t>(row) * static_cast<size_t>(mColumns) + static_cast<size_t>(column)] = kind;
    return true;
}
