#include "game/minigames/pipes/PipeLevelReader.h"

#include "game/minigames/pipes/Pipe.h"

#include "framework/base/Log.h"
#include "game/minigames/pipes/PipeTestDoubles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{

class PipeLevelReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetLogSink([this](const char* line) { log.emplace_back(line); });
    }
    void TearDown() override { SetLogSink({}); }

    void SetSize(float width, float height) { vars.sizes["Level0"] = PipeLevelSize{width, height}; }

    PipeVariablesDouble vars;
    std::vector<std::string> log;
};

TEST_F(PipeLevelReaderTest, KindTokensFillColumnsFromTheLeft)
{
    SetSize(4, 4);
    vars.texts["L0_Y1"] = L"D x D";
    vars.texts["L0_Y2"] = L"d";
    vars.texts["L0_Y3"] = L"  D\tD  D D D D";
    // Characters beyond ASCII end a token and are no token themselves.
    vars.texts["L0_Y4"] = L"x\u0142D \u0142";
    const PipeLevel level = PipeLevelReader::Read(vars, 0);

    ASSERT_FALSE(level.builtIn);
    EXPECT_EQ(4, level.columns);
    EXPECT_EQ(4, level.rows);
    const std::vector<int> expected = {2, 1, 2, 0, //
                                       1, 0, 0, 0, //
                                       2, 2, 2, 2, //
                                       1, 2, 0, 0};
    EXPECT_EQ(expected, level.kinds);
}

TEST_F(PipeLevelReaderTest, HintRowsGiveNumberedCellsAndSkipCellsOutsideTheGrid)
{
    SetSize(3, 3);
    vars.texts["L0_Y1_HINT"] = L"0 1";
    vars.texts["L0_Y2_HINT"] = L"2   0";
    // Column 3 lies beyond the last column; x is no number; 99 exceeds the cells.
    vars.texts["L0_Y3_HINT"] = L"0 x 99 4";
    const PipeLevel level = PipeLevelReader::Read(vars, 0);

    ASSERT_FALSE(level.builtIn);
    ASSERT_EQ(2u, level.hintCells.size());
    EXPECT_EQ((PipeCell{1, 0}), level.hintCells.at(1));
    EXPECT_EQ((PipeCell{0, 1}), level.hintCells.at(2));
    EXPECT_EQ(3u, log.size());
}

TEST_F(PipeLevelReaderTest, HintPathFillsMissingNumbersWithTheFirstCell)
{
    SetSize(4, 4);
    vars.texts["L0_Y2_HINT"] = L"0 0 1";
    vars.texts["L0_Y4_HINT"] = L"0 3";
    const std::vector<PipeCell> path = PipeLevelReader::Read(vars, 0).HintPath();
    const std::vector<PipeCell> expected = {{2, 1}, {0, 0}, {1, 3}};
    EXPECT_EQ(expected, path);
}

TEST_F(PipeLevelReaderTest, FramePointsEnterTheGridFromTheirSide)
{
    struct Case
    {
        PipeFramePoint point;
        int direction;
        int row;
        int column;
    };
    // A 5 x 5 board.
    const Case cases[] = {
        {{0, 3}, kPipeRight, 2, 0}, {{6, 3}, kPipeLeft, 2, 4}, {{1, 0}, kPipeDown, 0, 0},
        {{1, 6}, kPipeUp, 4, 0},    {{0, 0}, kPipeDown, 0, 0}, {{0, 6}, kPipeUp, 4, 0},
        {{5, 0}, kPipeDown, 0, 4},
    };
    for (const Case& c : cases)
    {
        const auto entry = FindFrameEntry(c.point, 5, 5);
        ASSERT_TRUE(entry) << c.point.x << "," << c.point.y;
        EXPECT_EQ(c.direction, entry->direction) << c.point.x << "," << c.point.y;
        EXPECT_EQ(c.row, entry->row) << c.point.x << "," << c.point.y;
        EXPECT_EQ(c.column, entry->column) << c.point.x << "," << c.point.y;
    }
    for (const PipeFramePoint inside : {PipeFramePoint{3, 3}, PipeFramePoint{6, 0}, PipeFramePoint{6, 6},
                                        PipeFramePoint{7, 3}, PipeFramePoint{-1, 2}})
        EXPECT_FALSE(FindFrameEntry(inside, 5, 5)) << inside.x << "," << inside.y;
}

TEST_F(PipeLevelReaderTest, DefaultStartAndEndLieAboveAndBelowTheFirstColumn)
{
    SetSize(3, 4);
    const PipeLevel level = PipeLevelReader::Read(vars, 0);
    EXPECT_EQ((PipeFramePoint{1, 0}), level.start);
    EXPECT_EQ((PipeFramePoint{1, 5}), level.end);
}

TEST_F(PipeLevelReaderTest, PointsAreClampedToTheFrameThenTruncated)
{
    SetSize(5, 5);
    vars.vectors["L0_Start"] = {-4.0f, 2.9f};
    vars.vectors["L0_End"] = {6.5f, 100.0f}; // clamped to (6, 6): a right corner
    PipeLevel level = PipeLevelReader::Read(vars, 0);
    EXPECT_TRUE(level.builtIn);

    vars.vectors["L0_End"] = {6.5f, 3.7f};
    level = PipeLevelReader::Read(vars, 0);
    ASSERT_FALSE(level.builtIn);
    EXPECT_EQ((PipeFramePoint{0, 2}), level.start);
    EXPECT_EQ((PipeFramePoint{6, 3}), level.end);
}

TEST_F(PipeLevelReaderTest, MissingLevelIsTheBuiltInLevelWithoutALogLine)
{
    vars.texts["L0_Y1"] = L"D D D";
    const PipeLevel level = PipeLevelReader::Read(vars, 0);
    EXPECT_TRUE(level.builtIn);
    EXPECT_EQ(5, level.columns);
    EXPECT_EQ(2, level.KindAt(2, 0));
    EXPECT_EQ((PipeFramePoint{0, 3}), level.start);
    EXPECT_EQ((PipeFramePoint{6, 3}), level.end);
    EXPECT_TRUE(level.hintCells.empty());
    EXPECT_TRUE(log.empty());
}

TEST_F(PipeLevelReaderTest, MalformedDescriptionsFallBackToTheBuiltInLevel)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        PipeLevelSize size;
        std::optional<std::pair<float, float>> start;
        std::optional<std::pair<float, float>> end;
    };
    const Case cases[] = {
        {"zero width", {0.0f, 5.0f}, {}, {}},
        {"zero height", {5.0f, 0.0f}, {}, {}},
        {"negative width", {-3.0f, 5.0f}, {}, {}},
        {"fraction below one", {0.5f, 5.0f}, {}, {}},
        {"too wide", {33.0f, 5.0f}, {}, {}},
        {"huge height", {5.0f, 1e9f}, {}, {}},
        {"NaN width", {nan, 5.0f}, {}, {}},
        {"infinite height", {5.0f, inf}, {}, {}},
        {"start inside", {5.0f, 5.0f}, std::pair{3.0f, 3.0f}, {}},
        {"end inside", {5.0f, 5.0f}, {}, std::pair{1.0f, 1.0f}},
        {"start on the top right corner", {5.0f, 5.0f}, std::pair{6.0f, 0.0f}, {}},
        {"end on the bottom right corner", {5.0f, 5.0f}, {}, std::pair{6.0f, 6.0f}},
        {"NaN start", {5.0f, 5.0f}, std::pair{nan, 0.0f}, {}},
        {"infinite end", {5.0f, 5.0f}, {}, std::pair{1.0f, -inf}},
    };
    for (const Case& c : cases)
    {
        PipeVariablesDouble bad;
        bad.sizes["Level2"] = c.size;
        bad.texts["L2_Y1_HINT"] = L"1";
        if (c.start)
            bad.vectors["L2_Start"] = *c.start;
        if (c.end)
            bad.vectors["L2_End"] = *c.end;
        log.clear();
        const PipeLevel level = PipeLevelReader::Read(bad, 2);
        EXPECT_TRUE(level.builtIn) << c.what;
        EXPECT_EQ(PipeLevel::BuiltIn().kinds, level.kinds) << c.what;
        EXPECT_TRUE(level.hintCells.empty()) << c.what;
        EXPECT_FALSE(log.empty()) << c.what;
    }
}

TEST_F(PipeLevelReaderTest, SizeDefaultsToFiveAndAcceptsTheLargestBoard)
{
    vars.sizes["Level1"] = PipeLevelSize{std::nullopt, 32.0f};
    const PipeLevel level = PipeLevelReader::Read(vars, 1);
    ASSERT_FALSE(level.builtIn);
    EXPECT_EQ(5, level.columns);
    EXPECT_EQ(32, level.rows);
    EXPECT_EQ((PipeFramePoint{1, 33}), level.end);
}

TEST_F(PipeLevelReaderTest, LevelCountAndHingeColumnsAreChecked)
{
    EXPECT_EQ(1, PipeLevelReader::ReadLevelCount(vars));
    vars.ints["Levels"] = 3;
    EXPECT_EQ(3, PipeLevelReader::ReadLevelCount(vars));
    vars.ints["Levels"] = -2;
    EXPECT_EQ(1, PipeLevelReader::ReadLevelCount(vars));
    vars.ints["Levels"] = 2147483647;
    EXPECT_EQ(1, PipeLevelReader::ReadLevelCount(vars));

    EXPECT_EQ(-1, PipeLevelReader::ReadHingeColumn(vars, 0, 1));
    vars.ints["L0_Hinge2Pos"] = 4;
    vars.ints["L0_Hinge3Pos"] = 2000000000;
    EXPECT_EQ(4, PipeLevelReader::ReadHingeColumn(vars, 0, 2));
    EXPECT_EQ(-1, PipeLevelReader::ReadHingeColumn(vars, 0, 3));
}

} // namespace
