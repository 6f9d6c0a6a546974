/*
 * Computes where the cells of the diamond lattice lie and turns random draws into kinds and
 * element indices. Place fixes the scale and origin of a board, and CellCentre joins them with the
 * gap from CellGap to position one cell. The picking functions work on plain vectors and a
 * supplied draw function, so they need no scene. The gap stored by CellGap is the one value kept
 * between calls.
 */
#include "game/minigames/hiddenmatching/HiddenMatchingBoard.h"

#include <algorithm>
#include <cmath>

namespace HiddenMatchingBoard
{
namespace
{
// The diagonal of an unscaled cell.
const float kDiagonal = kCellSize * std::sqrt(2.0f);
// Draws the hint makes before it gives up.
constexpr int kMaxHintDraws = 2000;
} // namespace

int LineCount(int cols, int rows)
{
    return cols > 0 && rows > 0 ? 2 * rows - 1 : 0;
}

int LineLength(int cols, int line)
{
    return line % 2 == 0 ? cols : cols - 1;
}

int CellCount(int cols, int rows)
{
    if (cols <= 0 || rows <= 0)
        return 0;
    // A 4 x 4 board has 16 cells on its full lines and 3 * 3 on the short lines between them, 25
    // in all.
    return rows * cols + (rows - 1) * (cols - 1);
}

Placement Place(int cols, int rows, float previousScale)
{
    Placement placement;
    placement.scale = previousScale;
    // A 5 x 4 board gets 4 / 5 = 0.8.
    if (cols > 4 || rows > 4)
        placement.scale = 4.0f / float(std::max(cols, rows));
    const float h = kDiagonal / 2.0f;
    if (cols < 4 || rows < 4)
    {
        placement.originX = 195.0f + float(4 - cols) * h;
        placement.originY = 40.0f + float(4 - rows) * h;
    }
    else if (rows > cols)
        placement.originX = 195.0f + float(rows - cols) * h * placement.scale;
    else if (cols > rows)
        placement.originY = 40.0f + float(cols - rows) * h * placement.scale;
    return placement;
}

float CellGap(float scale)
{
    static const float gap = 5.0f * scale;
    return gap;
}

Plox::PloxVector2 CellCentre(const Placement& placement, int col, int line)
{
    const float half = kCellSize * 0.5f * placement.scale;
    const float k = CellGap(placement.scale);
    float x = placement.originX + half + float(col) * placement.scale * (kDiagonal + k);
    if (line % 2 != 0)
        x += 0.5f * (placement.scale * kDiagonal + k);
    const float y = placement.originY + half + float(line) * placement.scale * (kDiagonal / 2.0f + k);
    return Plox::PloxVector2(x, y);
}

int KindOfDraw(float draw)
{
    return IndexOfDraw(draw, kKinds);
}

int IndexOfDraw(float draw, int n)
{
    // The cast drops the fraction, so with n = 12 a draw of 11.9 gives 11, and 12.0 gives 12,
    // which the clamp lowers to 11. The inner max keeps the bounds in order when n is 0.
    const int index = int(draw);
    return std::clamp(index, 0, std::max(n - 1, 0));
}

int DrawUnmatched(const std::vector<bool>& matched, const std::function<float(float)>& draw)
{
    const int n = int(matched.size());
    if (n == 0)
        return -1;
    // The cap ends the loop when every element is matched.
    for (int draws = 0; draws <= kMaxHintDraws; ++draws)
    {
        const int index = IndexOfDraw(draw(float(n)), n);
        if (!matched[std::size_t(index)])
            return index;
    }
    return -1;
}

int FindPartner(const std::vector<int>& kinds, const std::vector<bool>& matched, int index)
{
    if (index < 0 || std::size_t(index) >= kinds.size())
        return -1;
    for (std::size_t i = 0; i < kinds.size() && i < matched.size(); ++i)
        if (int(i) != index && kinds[i] == kinds[std::size_t(index)] && !matched[i])
            return int(i);
    return -1;
}
} // namespace HiddenMatchingBoard
