#include "game/minigames/labyrinth/cLabPathFinder.h"

#include "LabTestSupport.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{

using Points = std::vector<std::pair<int, int>>;

// The path's points as half-cells.
Points HalfCells(const cFinalPath& path)
{
    Points cells;
    for (const cFinalPath::Point& point : path.GetPoints())
    {
        EXPECT_EQ(point.x % 16, 8);
        EXPECT_EQ(point.y % 16, 8);
        cells.emplace_back(point.x / 16, point.y / 16);
    }
    return cells;
}

LabWallGrid GridOf(const LabLevelFile& level)
{
    return {level.width, level.height, level.walls.data()};
}

// A 64 x 64-cell serpentine: every second half-cell row is a wall with one gap,
// at the right end and the left end in turn, so the only route from the top
// left to the bottom left runs through every open row (about 8000 half-cells).
LabLevelFile Serpentine()
{
    LabLevelFile level = LabTest::BlankLevel(64, 64, 0);
    for (int y = 1; y < 128; y += 2)
    {
        const int gap = (y % 4 == 1) ? 127 : 0;
        for (int x = 0; x < 128; ++x)
        {
            level.walls[std::size_t(y) * 128 + std::size_t(x)] = x == gap ? 0 : 1;
        }
    }
    return level;
}

TEST(LabPathFinderTest, CornerPointsOfRoutes)
{
    const LabLevelFile level = LabTest::MakeLevel({
        "############",
        "#..........#",
        "#.########.#",
        "#.########.#",
        "#.########.#",
        "#.########.#",
        "#.########.#",
        "#.########.#",
        "#.....######",
        "############",
    });
    struct Case
    {
        int sx, sy, gx, gy;
        Points expected;
    };
    const Case cases[] = {
        {3, 1, 3, 1, {{3, 1}}},                   // goal at the start: one point
        {1, 1, 10, 1, {{1, 1}, {10, 1}}},         // straight corridor: start and goal
        {1, 8, 10, 1, {{1, 8}, {1, 1}, {10, 1}}}, // an L: one corner between
        {5, 8, 10, 7, {{5, 8}, {1, 8}, {1, 1}, {10, 1}, {10, 7}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "from (" << c.sx << ", " << c.sy << ")");
        const boost::shared_ptr<cFinalPath> path = FindLabPath(GridOf(level), c.sx, c.sy, c.gx, c.gy);
        ASSERT_TRUE(path);
        EXPECT_EQ(HalfCells(*path), c.expected);
    }
}

TEST(LabPathFinderTest, NoRouteCases)
{
    const LabLevelFile level = LabTest::MakeLevel({
        "....",
        "####",
        "..#.",
        "..#.",
    });
    EXPECT_FALSE(FindLabPath(GridOf(level), 0, 0, 0, 3)); // walled off: the list empties
    EXPECT_FALSE(FindLabPath(GridOf(level), 0, 2, 3, 3));
    EXPECT_FALSE(FindLabPath(GridOf(level), -1, 0, 0, 0)); // outside the grid
    EXPECT_FALSE(FindLabPath(GridOf(level), 0, 0, 4, 0));
    EXPECT_FALSE(FindLabPath(GridOf(level), 0, 0, 0, 4));
    EXPECT_FALSE(FindLabPath(LabWallGrid{65, 1, level.walls.data()}, 0, 0, 0, 0));
    EXPECT_TRUE(FindLabPath(GridOf(level), 0, 3, 1, 2));
}

// On open ground every route with one turn is as short as any other, so which
// one comes out is decided by the search order (left, down, right, up) and the
// tie-break (among equal totals the node inserted or moved last goes first).
// Routes with more turns cost more: the first step and every turn cost 96.
TEST(LabPathFinderTest, OpenGroundRoutesTurnOnceInTheSearchOrder)
{
    const LabLevelFile open = LabTest::BlankLevel(5, 5, 0);
    LabLevelFile split = open;
    for (int y = 0; y < 8; ++y)
    {
        split.walls[std::size_t(y) * 10 + 4] = 1;
    }
    struct Case
    {
        const LabLevelFile* level;
        int sx, sy, gx, gy;
        Points expected;
    };
    const Case cases[] = {
        {&open, 0, 0, 6, 6, {{0, 0}, {0, 6}, {6, 6}}},          {&open, 0, 0, 9, 3, {{0, 0}, {0, 3}, {9, 3}}},
        {&open, 0, 0, 2, 9, {{0, 0}, {0, 9}, {2, 9}}},          {&open, 6, 6, 0, 0, {{6, 6}, {0, 6}, {0, 0}}},
        {&split, 0, 3, 9, 3, {{0, 3}, {0, 8}, {9, 8}, {9, 3}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "to (" << c.gx << ", " << c.gy << ")");
        const boost::shared_ptr<cFinalPath> path = FindLabPath(GridOf(*c.level), c.sx, c.sy, c.gx, c.gy);
        ASSERT_TRUE(path);
        EXPECT_EQ(HalfCells(*path), c.expected);
    }
}

TEST(LabPathFinderTest, LongRouteNeedsMoreThanTheExpansionLimit)
{
    const LabLevelFile maze = Serpentine();
    EXPECT_FALSE(FindLabPath(GridOf(maze), 0, 0, 0, 126));
    // Near enough, the limit is not reached.
    EXPECT_TRUE(FindLabPath(GridOf(maze), 0, 0, 127, 2));

    cLabPathFinder finder;
    finder.SetIterationLimit(-1);
    const boost::shared_ptr<cFinalPath> path = finder.Find(GridOf(maze), 0, 0, 0, 126);
    ASSERT_TRUE(path);
    EXPECT_GT(finder.GetIterationCount(), cLabPathFinder::kDefaultIterationLimit);
    // Each of the 63 row changes turns twice.
    EXPECT_EQ(path->GetCount(), 2 + 2 * 63);
    EXPECT_EQ(HalfCells(*path).back(), std::make_pair(0, 126));
}

TEST(LabPathFinderTest, ReusedFinderMatchesFreshOnesPastTheStampWrap)
{
    const LabLevelFile level = LabTest::MakeLevel({
        "..........",
        ".####.###.",
        ".#......#.",
        ".#.####.#.",
        "...#..#...",
        "##.#..###.",
    });
    // The answer for every goal from a finder that never searched before.
    std::vector<boost::shared_ptr<cFinalPath>> expected;
    for (int goal = 0; goal < 60; ++goal)
    {
        cLabPathFinder fresh;
        fresh.SetIterationLimit(cLabPathFinder::kDefaultIterationLimit);
        expected.push_back(fresh.Find(GridOf(level), 0, 0, goal % 10, goal / 10));
    }
    EXPECT_TRUE(expected[59]);
    EXPECT_FALSE(expected[50]);
    // 600 searches run the one-byte generation through two wraps.
    cLabPathFinder reused;
    reused.SetIterationLimit(cLabPathFinder::kDefaultIterationLimit);
    for (int i = 0; i < 600; ++i)
    {
        const int goal = (i * 7) % 60;
        const boost::shared_ptr<cFinalPath> got = reused.Find(GridOf(level), 0, 0, goal % 10, goal / 10);
        ASSERT_EQ(bool(got), bool(expected[std::size_t(goal)])) << goal;
        if (got)
        {
            ASSERT_EQ(HalfCells(*got), HalfCells(*expected[std::size_t(goal)])) << goal;
        }
    }
}

} // namespace
