#pragma once

#include "game/minigames/pipes/Pipe.h"

#include <vector>

// The board of the rotating-pipes game: rows x columns pipes and a parallel table
// of pipe kinds (0 = chosen at random when laid, odd = bend, even = straight).
// Cells are addressed (row, column); an address outside the board gives no pipe
// and kind -1, never an exception.
class PipeGrid
{
public:
    // Drops the old tables (and every link into them) and makes columns x rows
    // fresh pipes with kind 0; a size below 1 makes an empty board.
    void Resize(int columns, int rows);

    int GetColumns() const { return mColumns; }
    int GetRows() const { return mRows; }
    bool Contains(int row, int column) const;

    Pipe* PipeAt(int row, int column);
    const Pipe* PipeAt(int row, int column) const;
    int KindAt(int row, int column) const;
    // False (and nothing stored) outside the board.
    bool SetKind(int row, int column, int kind);

private:
    int mColumns = 0;
    int mRows = 0;
    // Row-major; never resized except by Resize, so links between pipes stay valid.
    std::vector<Pipe> mPipes;
    std::vector<int> mKinds;
};
