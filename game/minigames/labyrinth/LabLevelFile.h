#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One labyrinth level as stored in its ".bin" file (little-endian, no magic):
//   0  int32 W, width in cells        4  int32 H, height in cells
//   8  int32 start x (half-cells)    12  int32 start y
//  16  int32 exit x (half-cells)     20  int32 exit y
//  24  2H rows of 2W wall bytes (0 open, anything else blocks)
//  24 + 4WH  4WH content bytes in the same order (bit 0 a key lies here,
//            bit 1 a key belongs here)
// The file comes from outside the program, so everything is checked: a side of
// 1 to 64 cells, a length of exactly 24 + 8WH bytes, start and exit inside
// the half-cell grid, and a start on open floor.
struct LabLevelFile
{
    static constexpr std::size_t kHeaderSize = 24;
    // The length of the largest level (64 x 64 cells).
    static constexpr std::size_t kMaxFileSize = kHeaderSize + 8 * 64 * 64;

    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t startX = 0;
    std::int32_t startY = 0;
    std::int32_t exitX = 0;
    std::int32_t exitY = 0;
    // 2H rows of 2W bytes each, entry [y * 2W + x].
    std::vector<std::uint8_t> walls;
    std::vector<std::uint8_t> content;

    // Fills `level` from the bytes of a file; false with a reason in `error`
    // (and `level` untouched) when they are not a well-formed level.
    static bool Parse(const std::uint8_t* data, std::size_t size, LabLevelFile& level, std::string& error);
    // Reads the file through the file layer (packs or the disk), then Parse.
    static bool Load(const std::string& path, LabLevelFile& level, std::string& error);

    // Builds the bytes of a file (level generators and tests).
    std::vector<std::uint8_t> Serialize() const;
};
