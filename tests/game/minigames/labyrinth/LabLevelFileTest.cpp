/*
 * Checks the binary level format from both ends: the bytes that Serialize produces and Parse
 * reads, and the way cLabLevel::Load reacts to good, damaged, absent and maximum-size files. The
 * failure tests first load a good 6 x 5 level into a cLabLevel, then offer the same object
 * something it must refuse, and read its getters to show that the earlier level survived. Files go
 * through a temporary directory because Load takes a path, while Parse works on bytes in memory.
 */
#include "game/minigames/labyrinth/LabLevelFile.h"
#include "game/minigames/labyrinth/cLabLevel.h"

#include "LabTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>

namespace
{

// Built from an iterator range, so the many zero bytes in a level don't end the string early.
std::string AsString(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Overwrites four bytes in place without a bounds check, so offset + 4 must not exceed the size.
// The unsigned conversion gives negative values their two's complement bits: -5 becomes FB FF FF
// FF.
void PutInt32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
    {
        bytes[offset + std::size_t(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

TEST(LabLevelFileTest, ReadsHeaderAndGridsLittleEndian)
{
    const LabLevelFile written = LabTest::SixByFiveLevel();
    const std::vector<std::uint8_t> bytes = written.Serialize();
    // 24 header bytes hold six 32-bit values; each of the two grids has 2W x 2H = 12 x 10 bytes,
    // giving 264 in total.
    ASSERT_EQ(bytes.size(), 24u + 8u * 6u * 5u);
    // W = 6 stored low byte first.
    EXPECT_EQ(bytes[0], 6);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[4], 5);

    LabLevelFile read;
    std::string error;
    ASSERT_TRUE(LabLevelFile::Parse(bytes.data(), bytes.size(), read, error)) << error;
    EXPECT_EQ(read.width, 6);
    EXPECT_EQ(read.height, 5);
    EXPECT_EQ(read.startX, 2);
    EXPECT_EQ(read.startY, 2);
    EXPECT_EQ(read.exitX, 2);
    EXPECT_EQ(read.exitY, 7);
    EXPECT_EQ(read.walls, written.walls);
    EXPECT_EQ(read.content, written.content);
}

// Each case damages a good 6 x 5 file; loading it must fail with a reason and
// leave the level that was loaded before exactly as it was.
struct DamagedFile
{
    // Also becomes the test's name suffix, so it must stay unique once punctuation and spaces turn
    // into underscores.
    const char* name;
    void (*damage)(std::vector<std::uint8_t>& bytes);
};

// Header offsets: width 0, height 4, start x 8, start y 12, exit x 16, exit y 20. Positions count
// half-cells, so on this 12 x 10 grid x = 12 and y = 10 are the first values outside. Start x = 1
// keeps y = 2 and lands on a '#'.
const DamagedFile kDamagedFiles[] = {
    {"empty", [](std::vector<std::uint8_t>& b) { b.clear(); }},
    {"header cut short", [](std::vector<std::uint8_t>& b) { b.resize(23); }},
    {"header only", [](std::vector<std::uint8_t>& b) { b.resize(24); }},
    {"grids one byte short", [](std::vector<std::uint8_t>& b) { b.pop_back(); }},
    {"one byte too many", [](std::vector<std::uint8_t>& b) { b.push_back(0); }},
    {"width 0", [](std::vector<std::uint8_t>& b) { PutInt32(b, 0, 0); }},
    {"width 65", [](std::vector<std::uint8_t>& b) { PutInt32(b, 0, 65); }},
    {"negative height", [](std::vector<std::uint8_t>& b) { PutInt32(b, 4, -5); }},
    {"sizes whose product overflows",
     [](std::vector<std::uint8_t>& b)
     {
         // 2^30 * 2^30 is 2^60, whose low 32 bits are zero, so a size check done in 32 bits would
         // see an empty grid.
         PutInt32(b, 0, 0x40000000);
         PutInt32(b, 4, 0x40000000);
     }},
    {"larger size than the grids", [](std::vector<std::uint8_t>& b) { PutInt32(b, 0, 7); }},
    {"start x past the grid", [](std::vector<std::uint8_t>& b) { PutInt32(b, 8, 12); }},
    {"negative start y", [](std::vector<std::uint8_t>& b) { PutInt32(b, 12, -1); }},
    {"start on a wall", [](std::vector<std::uint8_t>& b) { PutInt32(b, 8, 1); }},
    {"exit x negative", [](std::vector<std::uint8_t>& b) { PutInt32(b, 16, -1); }},
    {"exit y past the grid", [](std::vector<std::uint8_t>& b) { PutInt32(b, 20, 10); }},
    {"longer than any level", [](std::vector<std::uint8_t>& b) { b.resize(LabLevelFile::kMaxFileSize + 1); }},
};

class DamagedLevelTest : public ::testing::TestWithParam<DamagedFile>
{
};

TEST_P(DamagedLevelTest, KeepsThePreviousLevel)
{
    PloxTest::TempDir dir;
    LabTest::RecordingEffects effects;
    cLabLevel level(effects);
    const LabLevelFile good = LabTest::SixByFiveLevel();
    ASSERT_TRUE(level.Load(dir.Write("good.bin", AsString(good.Serialize()))));

    // Damage goes to a fresh copy, so good.bin and the loaded level stay intact.
    std::vector<std::uint8_t> bytes = good.Serialize();
    GetParam().damage(bytes);
    LabLevelFile parsed;
    std::string error;
    // Parse is called directly because Load's result carries no error text.
    EXPECT_FALSE(LabLevelFile::Parse(bytes.data(), bytes.size(), parsed, error));
    EXPECT_FALSE(error.empty());

    EXPECT_FALSE(level.Load(dir.Write("bad.bin", AsString(bytes))));
    // These values come from the good level: two keys, one at (5, 2), and row 2 open up to x = 7
    // with a wall at x = 8.
    EXPECT_EQ(level.GetWidth(), 6);
    EXPECT_EQ(level.GetHeight(), 5);
    EXPECT_EQ(level.GetStartX(), 2);
    EXPECT_EQ(level.GetExitY(), 7);
    EXPECT_EQ(level.GetKeysLeft(), 2);
    EXPECT_EQ(level.GetWall(8, 2), 1);
    EXPECT_EQ(level.GetWall(7, 2), 0);
    EXPECT_TRUE(level.HasKey(5, 2));
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedLevelTest, ::testing::ValuesIn(kDamagedFiles),
                         [](const ::testing::TestParamInfo<DamagedFile>& param)
                         {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "width 65" becomes "width_65".
                             std::string name = param.param.name;
                             for (char& c : name)
                             {
                                 // The cast matters because isalnum is undefined for negative char
                                 // values.
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

TEST(LabLevelFileTest, MissingFileKeepsThePreviousLevel)
{
    PloxTest::TempDir dir;
    LabTest::RecordingEffects effects;
    cLabLevel level(effects);
    ASSERT_TRUE(level.Load(dir.Write("good.bin", AsString(LabTest::SixByFiveLevel().Serialize()))));
    EXPECT_FALSE(level.Load(dir.File("missing.bin")));
    EXPECT_EQ(level.GetWidth(), 6);
    EXPECT_EQ(level.GetKeysLeft(), 2);
}

TEST(LabLevelFileTest, LargestLevelLoads)
{
    LabLevelFile big = LabTest::BlankLevel(64, 64, 0);
    // 127 is the last half-cell of 2 * 64, and the zero-filled walls leave it open for the start.
    big.startX = 127;
    big.startY = 127;
    const std::vector<std::uint8_t> bytes = big.Serialize();
    // 24 + 8 * 64 * 64 = 32792 bytes, so the size limit itself must still be accepted.
    ASSERT_EQ(bytes.size(), LabLevelFile::kMaxFileSize);
    PloxTest::TempDir dir;
    LabTest::RecordingEffects effects;
    cLabLevel level(effects);
    EXPECT_TRUE(level.Load(dir.Write("big.bin", AsString(bytes))));
    EXPECT_EQ(level.GetWidth(), 64);
    EXPECT_EQ(level.GetCharacter().GetCellX(), 127);
}

} // namespace
