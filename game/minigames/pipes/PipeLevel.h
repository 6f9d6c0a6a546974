#pragma once

#include <map>
#include <optional>
#include <vector>

// A cell of the pipes board.
struct PipeCell
{
    int column = 0;
    int row = 0;

    bool operator==(const PipeCell&) const = default;
};

// A point of the frame around the board: x is a column and y a row, both counted
// from 1 inside the board; 0 is the column left of (row above) the board and
// columns + 1 (rows + 1) the one right of (below) it.
struct PipeFramePoint
{
    int x = 0;
    int y = 0;

    bool operator==(const PipeFramePoint&) const = default;
};

// Where a start or end pipe on the frame meets the board: the direction both its
// openings point (towards the board) and the cell behind them.
struct PipeFrameEntry
{
    int direction = 0;
    int row = 0;
    int column = 0;
};

// The frame point's entry into a board of the given size, tested in the order
// above, below, right, left; none for a point inside the board or beyond the frame,
// and none for the right-hand corners, whose cell would lie outside the board.
std::optional<PipeFrameEntry> FindFrameEntry(PipeFramePoint point, int columns, int rows);

// One level of the pipes game as its description gives it: a checked, complete
// model (the reader refuses anything else).
struct PipeLevel
{
    // The largest number of columns or rows a description may ask for.
    static constexpr int kMaxSide = 32;
    // The most levels a game may have (the scenes draw three hinges).
    static constexpr int kMaxLevels = 100;

    int columns = 0;
    int rows = 0;
    // Row-major kinds: 0 random, odd a bend, even a straight pipe.
    std::vector<int> kinds;
    // The solution path: hint number (1, 2, ...) to cell.
    std::map<int, PipeCell> hintCells;
    PipeFramePoint start;
    PipeFramePoint end;
    // True for the level built into the game (used when a description is missing
    // or refused).
    bool builtIn = false;

    // 5 x 5, oil from the left of row 2 to the right of row 2, no hints.
    static PipeLevel BuiltIn();

    int KindAt(int row, int column) const;
    // The cells of the solution path in hint order 1, 2, ... up to the highest
    // number; a number without a cell gives cell (0, 0).
    std::vector<PipeCell> HintPath() const;
};
