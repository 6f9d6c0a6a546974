#pragma once

#include <cstdint>

// The labyrinth's grid geometry. The field has W x H cells of 80 x 80 pixels;
// each cell is 2 x 2 half-cells of 40 x 40, and the walls, keys, arrows and the
// walking character all live on the half-cell grid (2W x 2H).

// Largest level side in cells: the path finder's tables hold 128 x 128 half-cells.
constexpr int kLabMaxCells = 64;
constexpr int kLabCellPixels = 80;
constexpr int kLabHalfCellPixels = 40;
// The character stands at (40 x + 8, 40 y + 8) of its half-cell.
constexpr int kLabStandOffset = 8;

// Directions of the character, the arrows and the pictures (a picture is
// rotated by direction x -90 degrees).
enum LabDirection : std::uint8_t
{
    kLabUp = 0,
    kLabRight = 1,
    kLabDown = 2,
    kLabLeft = 3
};

constexpr int LabStepX(int direction)
{
    return direction == kLabRight ? 1 : direction == kLabLeft ? -1 : 0;
}

constexpr int LabStepY(int direction)
{
    return direction == kLabDown ? 1 : direction == kLabUp ? -1 : 0;
}

// The pixel (within the field) where the character stands on half-cell index i.
constexpr float LabStandPixel(int index)
{
    return static_cast<float>(kLabHalfCellPixels * index + kLabStandOffset);
}
