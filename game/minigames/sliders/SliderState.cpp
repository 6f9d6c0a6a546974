/*
 * Builds, compares and slides the layouts that the hint search walks through. A state is filled
 * from a board's grid or from a successor's cells, and both ways end by packing the block
 * coordinates. Equality and hash read only those packed bytes, while sliding, the estimate and the
 * goal test read the cells. Each state holds a plain pointer to its board, which must outlive it.
 */
#include "game/minigames/sliders/SliderState.h"

#include "game/minigames/common/FnvHash.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
// Copies up to 9 x 9 cells of a grid into a state's cells; the rest are walls.
void CopyGrid(const SliderGrid& grid, signed char* cells)
{
    // Walls go in first, so short rows and the area outside a small grid stop a slide like any
    // other wall.
    std::fill(cells, cells + SliderState::kCells, kSliderWall);
    const std::size_t rows = std::min<std::size_t>(grid.size(), SliderState::kSide);
    for (std::size_t r = 0; r < rows; ++r)
    {
        const std::size_t columns = std::min<std::size_t>(grid[r].size(), SliderState::kSide);
        std::copy_n(grid[r].begin(), columns, cells + r * SliderState::kSide);
    }
}

// A null board counts as having no blocks, which leaves all positions unset and makes the estimate
// 0.
int BlockCount(const SlidersBoard* board)
{
    return board == nullptr ? 0 : static_cast<int>(board->GetBlocks().size());
}
} // namespace

SliderState SliderState::FromGrid(const SlidersBoard& board, const SliderMove& move, const SliderGrid& grid)
{
    SliderState state;
    CopyGrid(grid, state.cells);
    state.size = static_cast<std::uint8_t>(std::min<std::size_t>(grid.size(), kSide));
    state.board = &board;
    state.move = move;
    // Comes last because it reads the cells, the size and the board set above.
    state.ComputePositions();
    return state;
}

SliderState SliderState::FromParent(const SliderMove& move, int size, const SlidersBoard* board,
                                    const signed char* cells)
{
    SliderState state;
    std::memcpy(state.cells, cells, kCells);
    // The clamp keeps the loops over size x size inside the 9 x 9 cells.
    state.size = static_cast<std::uint8_t>(std::clamp(size, 0, kSide));
    state.board = board;
    state.move = move;
    state.ComputePositions();
    return state;
}

void SliderState::ComputePositions()
{
    // Sets both halves of each byte to 15, which is kNoPosition. Bytes of unused blocks thus match
    // in every state, as the bytewise comparison and hash need.
    std::memset(positions, 0xFF, sizeof positions);
    const int blocks = BlockCount(board);
    for (int r = 0; r < size; ++r)
    {
        for (int c = 0; c < size; ++c)
        {
            const int k = cells[r * kSide + c];
            // The range checks must precede Position, which indexes the bytes by k. A block
            // already set is skipped, so its first cell in row-major order, the left or top end,
            // gives the coordinate.
            if (k < 0 || k >= blocks || k >= SlidersBoard::kMaxBlocks || Position(k) != kNoPosition)
                continue;
            const int coordinate = board->GetBlocks()[k].horizontal ? c : r;
            std::uint8_t& byte = positions[k / 2];
            // Even blocks use the low half and odd ones the high half: block 5 at coordinate 3
            // turns byte 2 from 0xFF into 0x3F, leaving block 4's half alone.
            if (k % 2 == 0)
                byte = static_cast<std::uint8_t>((byte & 0xF0) | coordinate);
            else
                byte = static_cast<std::uint8_t>((byte & 0x0F) | (coordinate << 4));
        }
    }
}

int SliderState::Position(int block) const
{
    const std::uint8_t byte = positions[block / 2];
    return block % 2 == 0 ? (byte & 0x0F) : (byte >> 4);
}

// Only the coordinates are compared, so both states must belong to the same board.
bool SliderState::IsSameState(const SliderState& other) const
{
    return std::memcmp(positions, other.positions, sizeof positions) == 0;
}

std::size_t SliderState::Hash() const
{
    return FnvHash(positions, sizeof positions);
}

bool SliderState::FindBlock(int block, const signed char* cells, int size, int& row, int& column)
{
    for (int r = 0; r < size; ++r)
    {
        for (int c = 0; c < size; ++c)
        {
            if (cells[r * kSide + c] == block)
            {
                row = r;
                column = c;
                return true;
            }
        }
    }
    // GoalDistance does not look at the result and measures with this fallback cell when a block
    // is absent.
    row = 1;
    column = 1;
    return false;
}

namespace
{
// FindBlock for a block of the board: its cells all lie in one row (horizontal)
// or one column (vertical), most often the one it stands in on the board, so
// that line is searched first; the first cell found there is the first in
// row-major order too. Elsewhere the whole grid is scanned.
bool FindBoardBlock(const SlidersBoard& board, int block, const signed char* cells, int size, int& row,
                    int& column)
{
    const SliderBlock& b = board.GetBlocks()[block];
    const int line = b.horizontal ? b.row : b.column;
    if (line >= 0 && line < size)
    {
        for (int i = 0; i < size; ++i)
        {
            const int r = b.horizontal ? line : i;
            const int c = b.horizontal ? i : line;
            if (cells[r * SliderState::kSide + c] == block)
            {
                row = r;
                column = c;
                return true;
            }
        }
    }
    return SliderState::FindBlock(block, cells, size, row, column);
}
} // namespace

// Changes the given cells in place, but only on success; when it returns false, cells and distance
// are untouched.
bool SliderState::Slide(const SlidersBoard& board, signed char* cells, int size, int block, int direction,
                        int& distance)
{
    if (block < 0 || block >= static_cast<int>(board.GetBlocks().size()) ||
        (direction != -1 && direction != 1))
        return false;
    int row = 0;
    int column = 0;
    if (!FindBoardBlock(board, block, cells, size, row, column))
        return false;
    const SliderBlock& b = board.GetBlocks()[block];
    const int dr = b.horizontal ? 0 : direction;
    const int dc = b.horizontal ? direction : 0;
    // Distance from the first cell to the block's front end. A horizontal block of length 3 at
    // column 2 tests column 5 first when moving +1, and column 1 when moving -1.
    const int lead = direction > 0 ? b.length - 1 : 0;
    int r = row + dr * (lead + 1);
    int c = column + dc * (lead + 1);
    int count = 0;
    while (r >= 0 && r < size && c >= 0 && c < size && cells[r * kSide + c] == kSliderEmpty)
    {
        ++count;
        r += dr;
        c += dc;
    }
    if (count == 0)
        return false;
    // The old cells are cleared before the new ones are written because the two can overlap:
    // length 3 moving from columns 2-4 to 4-6 shares column 4, which the reverse order would
    // erase.
    for (int i = 0; i < b.length; ++i)
        cells[(row + (b.horizontal ? 0 : i)) * kSide + column + (b.horizontal ? i : 0)] = kSliderEmpty;
    row += dr * count;
    column += dc * count;
    for (int i = 0; i < b.length; ++i)
        cells[(row + (b.horizontal ? 0 : i)) * kSide + column + (b.horizontal ? i : 0)] =
            static_cast<signed char>(block);
    distance = count;
    return true;
}

// For a horizontal block of length 2 at column 1 with its goal at column 5, the distance is 4;
// columns 3 and 4 are checked, one occupied cell makes it 6, and the block adds 26. The sum is no
// lower bound on the slides left, since a block one slide from home already adds at least 21.
float SliderState::GoalDistance(const SliderState& state, const SliderState& goal)
{
    const int blocks = BlockCount(state.board);
    int total = 0;
    for (int k = 0; k < blocks; ++k)
    {
        const int length = state.board->GetBlocks()[k].length;
        int r1 = 0;
        int c1 = 0;
        int r2 = 0;
        int c2 = 0;
        FindBoardBlock(*state.board, k, state.cells, state.size, r1, c1);
        FindBoardBlock(*state.board, k, goal.cells, goal.size, r2, c2);
        int d = 0;
        // Equal rows cover horizontal blocks and also vertical ones already in place, which get 0.
        if (r1 == r2)
        {
            d = std::abs(c1 - c2);
            for (int c = std::min(c1, c2) + length; c < std::max(c1, c2); ++c)
            {
                if (c < kSide && state.cells[r1 * kSide + c] != kSliderEmpty)
                    d += 2;
            }
        }
        else
        {
            d = std::abs(r1 - r2);
            for (int r = std::min(r1, r2) + length; r < std::max(r1, r2); ++r)
            {
                if (r < kSide && state.cells[r * kSide + c1] != kSliderEmpty)
                    d += 2;
            }
        }
        total += d <= 0 ? d : d + 20;
    }
    return static_cast<float>(total);
}

bool SliderState::IsGoal(const SliderState& state)
{
    if (state.board == nullptr)
        return false;
    const int key = state.board->FindKeySlider();
    const int row = state.board->GetExitRow() - 1;
    const int column = state.board->GetExitColumn();
    if (key < 0 || row < 0 || row >= kSide || column < 0 || column >= kSide)
        return false;
    // With the exit at row 7, column 4, this reads row 6: cell 6 x 9 + 4 = 58.
    return state.cells[row * kSide + column] == key;
}
