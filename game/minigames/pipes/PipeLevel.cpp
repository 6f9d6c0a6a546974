/*
 * Holds the geometry and lookups of a level description. Frame points count from 1 inside the
 * board while cells count from 0, so entries are shifted by one, and lookups tolerate incomplete
 * data by falling back to default values.
 */
#include "game/minigames/pipes/PipeLevel.h"

#include <algorithm>
#include <cstddef>

std::optional<PipeFrameEntry> FindFrameEntry(PipeFramePoint point, int columns, int rows)
{
    if (columns < 1 || rows < 1)
        return std::nullopt;
    const int x = point.x;
    const int y = point.y;
    if (x < 0 || x > columns + 1 || y < 0 || y > rows + 1)
        return std::nullopt;

    PipeFrameEntry entry;
    // Rows are tested first, so a left-hand corner counts as above or below the board and enters
    // column 0.
    if (y == 0 || y == rows + 1)
    {
        entry.direction = y == 0 ? 2 : 0;
        entry.row = y == 0 ? 0 : rows - 1;
        entry.column = std::max(x - 1, 0);
    }
    else if (x == columns + 1 || x == 0)
    {
        // On a 5 x 5 board, point (6, 3) gives direction 3 (left), row 2 and column 4.
        entry.direction = x == 0 ? 1 : 3;
        entry.row = std::clamp(y - 1, 0, rows);
        entry.column = x == 0 ? 0 : columns - 1;
    }
    else
    {
        return std::nullopt;
    }
    // Only the corners right of the board reach past its last column.
    if (entry.row >= rows || entry.column >= columns)
        return std::nullopt;
    return entry;
}

PipeLevel PipeLevel::BuiltIn()
{
    PipeLevel level;
    level.columns = 5;
    level.rows = 5;
    level.kinds = {
        0, 1, 1, 0, 0, //
        0, 2, 1, 1, 0, //
        2, 1, 0, 2, 1, //
        0, 0, 0, 1, 1, //
        0, 0, 0, 0, 0,
    };
    level.start = {0, 3};
    level.end = {6, 3};
    level.builtIn = true;
    return level;
}

int PipeLevel::KindAt(int row, int column) const
{
    if (row < 0 || row >= rows || column < 0 || column >= columns)
        return -1;
    const size_t index =
        static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column);
    // A kinds table shorter than the board reads as 0, so the remaining cells are laid at random.
    return index < kinds.size() ? kinds[index] : 0;
}

std::vector<PipeCell> PipeLevel::HintPath() const
{
    std::vector<PipeCell> path;
    if (hintCells.empty())
        return path;
    // The reader keeps hint numbers within the board's cell count; the bound holds
    // for levels made any other way too.
    const int last = std::min(hintCells.rbegin()->first, columns * rows);
    for (int number = 1; number <= last; ++number)
    {
        const auto found = hintCells.find(number);
        // Gaps are filled rather than skipped, so hint n stays at index n - 1.
        path.push_back(found != hintCells.end() ? found->second : PipeCell{});
    }
    return path;
}
