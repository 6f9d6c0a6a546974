/*
 * Turns the bytes of a level file into a LabLevelFile and back. Load reads a file of at most
 * kMaxFileSize bytes and hands it to Parse, whose checks run in a fixed order: header size, sides,
 * exact length, start and exit, then the start's wall byte. Each check makes the reads after it
 * possible, so they cannot be reordered freely. Serialize writes the same layout but checks
 * nothing itself.
 */
#include "game/minigames/labyrinth/LabLevelFile.h"

#include "framework/base/Format.h"
#include "framework/base/ImageFile.h"
#include "framework/base/PakByteSource.h"
#include "game/minigames/labyrinth/LabGeometry.h"

namespace
{

// Widening each byte to unsigned first keeps a top byte of 0x80 or more out of a signed shift. FE
// FF FF FF comes back as -2, which the range checks in Parse then refuse. The caller must have
// four readable bytes.
std::int32_t ReadInt32LE(const std::uint8_t* bytes)
{
    const std::uint32_t value = std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8) |
                                (std::uint32_t(bytes[2]) << 16) | (std::uint32_t(bytes[3]) << 24);
    return static_cast<std::int32_t>(value);
}

void WriteInt32LE(std::vector<std::uint8_t>& out, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
    {
        out.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
}

// Takes the size in cells but the point in half-cells, hence the doubling: a 10 x 8 level accepts
// x from 0 to 19 and y from 0 to 15.
bool InsideHalfCells(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    return x >= 0 && y >= 0 && x < 2 * width && y < 2 * height;
}

} // namespace

bool LabLevelFile::Parse(const std::uint8_t* data, std::size_t size, LabLevelFile& level, std::string& error)
{
    if (size < kHeaderSize)
    {
        error = Plox::FormatText("%zu bytes, shorter than the %zu-byte header", size, kHeaderSize);
        return false;
    }
    LabLevelFile read;
    read.width = ReadInt32LE(data);
    read.height = ReadInt32LE(data + 4);
    read.startX = ReadInt32LE(data + 8);
    read.startY = ReadInt32LE(data + 12);
    read.exitX = ReadInt32LE(data + 16);
    read.exitY = ReadInt32LE(data + 20);
    if (read.width < 1 || read.width > kLabMaxCells || read.height < 1 || read.height > kLabMaxCells)
    {
        error = Plox::FormatText("a size of %d x %d cells (each side must be 1 to %d)", read.width,
                                 read.height, kLabMaxCells);
        return false;
    }
    // Both grids have one byte per half-cell: 4WH each.
    const std::size_t gridSize = std::size_t(4) * std::size_t(read.width) * std::size_t(read.height);
    // The sides are already limited, so the product cannot overflow. A 10 x 8 level has 320 bytes
    // per grid and 664 in all; 64 x 64 gives 32792, which is kMaxFileSize.
    const std::size_t expected = kHeaderSize + 2 * gridSize;
    if (size != expected)
    {
        error = Plox::FormatText("%zu bytes, but a %d x %d level takes %zu", size, read.width, read.height,
                                 expected);
        return false;
    }
    if (!InsideHalfCells(read.startX, read.startY, read.width, read.height))
    {
        error = Plox::FormatText("the start (%d, %d) lies outside the %d x %d half-cells", read.startX,
                                 read.startY, 2 * read.width, 2 * read.height);
        return false;
    }
    if (!InsideHalfCells(read.exitX, read.exitY, read.width, read.height))
    {
        error = Plox::FormatText("the exit (%d, %d) lies outside the %d x %d half-cells", read.exitX,
                                 read.exitY, 2 * read.width, 2 * read.height);
        return false;
    }
    // The exact length puts both grids within the data, and the start check keeps the index below
    // inside the first one: start (3, 2) in a level 10 cells wide is byte 2 * 20 + 3 = 43.
    const std::uint8_t* grids = data + kHeaderSize;
    // A character placed on a wall can never take a step (each one collides at
    // once), so the player would be left without controls.
    if (grids[std::size_t(read.startY) * std::size_t(2 * read.width) + std::size_t(read.startX)] != 0)
    {
        error = Plox::FormatText("the start (%d, %d) is a wall", read.startX, read.startY);
        return false;
    }
    read.walls.assign(grids, grids + gridSize);
    read.content.assign(grids + gridSize, grids + 2 * gridSize);
    // The caller's level is replaced only here, after the last check, so a refused file leaves it
    // as it was.
    level = std::move(read);
    return true;
}

bool LabLevelFile::Load(const std::string& path, LabLevelFile& level, std::string& error)
{
    std::unique_ptr<Platform::ByteSource> source = Plox::OpenPakByteSource(path);
    if (!source)
    {
        error = "the file cannot be opened";
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (!ImageLib::ReadAll(*source, bytes, kMaxFileSize))
    {
        error = Plox::FormatText("longer than the largest level (%zu bytes)", kMaxFileSize);
        return false;
    }
    // An empty file may give a null pointer here; Parse tests the size before it touches the data.
    return Parse(bytes.data(), bytes.size(), level, error);
}

std::vector<std::uint8_t> LabLevelFile::Serialize() const
{
    std::vector<std::uint8_t> out;
    out.reserve(kHeaderSize + walls.size() + content.size());
    // The order of this list is the file's header order and has to match the offsets in Parse.
    for (std::int32_t value : {width, height, startX, startY, exitX, exitY})
    {
        WriteInt32LE(out, value);
    }
    out.insert(out.end(), walls.begin(), walls.end());
    out.insert(out.end(), content.begin(), content.end());
    return out;
}
