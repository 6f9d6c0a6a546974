// The geometry and the draws of the hidden-matching board.
#include "game/minigames/hiddenmatching/HiddenMatchingBoard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace HiddenMatchingBoardTest
{
using namespace HiddenMatchingBoard;

TEST(HiddenMatchingBoardTest, ShapesOfBoards)
{
    struct Case
    {
        int cols;
        int rows;
        int lines;
        int cells;
    };
    const Case cases[] = {{2, 2, 3, 5}, {3, 3, 5, 13}, {4, 3, 5, 18}, {1, 1, 1, 1}, {0, 0, 0, 0}, {5, 0, 0, 0},
                          {0, 3, 0, 0}, {-2, 3, 0, 0}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(LineCount(c.cols, c.rows), c.lines) << c.cols << " x " << c.rows;
        EXPECT_EQ(CellCount(c.cols, c.rows), c.cells) << c.cols << " x " << c.rows;
        int sum = 0;
        for (int line = 0; line < c.lines; ++line)
            sum += LineLength(c.cols, line);
        EXPECT_EQ(sum, c.cells) << c.cols << " x " << c.rows;
    }
    // 2 x 2: lines of 2, 1 and 2 cells.
    EXPECT_EQ(LineLength(2, 0), 2);
    EXPECT_EQ(LineLength(2, 1), 1);
    EXPECT_EQ(LineLength(2, 2), 2);
}

TEST(HiddenMatchingBoardTest, PlacementAndCellCentres)
{
    const float h = kCellSize * std::sqrt(2.0f) / 2.0f;
    // A 4 x 4 board at scale 1 from (190, 35); bigger boards shrink to 4 / max.
    const Placement four = Place(4, 4, 1.0f);
    EXPECT_FLOAT_EQ(four.scale, 1.0f);
    EXPECT_FLOAT_EQ(four.originX, 190.0f);
    EXPECT_FLOAT_EQ(four.originY, 35.0f);
    const Placement wide = Place(5, 4, 1.0f);
    EXPECT_FLOAT_EQ(wide.scale, 0.8f);
    EXPECT_FLOAT_EQ(wide.originX, 190.0f);
    EXPECT_FLOAT_EQ(wide.originY, 40.0f + h * 0.8f);
    const Placement tall = Place(4, 8, 1.0f);
    EXPECT_FLOAT_EQ(tall.scale, 0.5f);
    EXPECT_FLOAT_EQ(tall.originX, 195.0f + 4.0f * h * 0.5f);
    // A small board keeps the scale of the stage before and is centred without it.
    const Placement small = Place(2, 3, 0.8f);
    EXPECT_FLOAT_EQ(small.scale, 0.8f);
    EXPECT_FLOAT_EQ(small.originX, 195.0f + 2.0f * h);
    EXPECT_FLOAT_EQ(small.originY, 40.0f + 1.0f * h);

    // Neighbours in a line are a diagonal plus the gap apart; odd lines shift by half of that
    // and lie half a diagonal plus the gap lower.
    const float k = CellGap(1.0f);
    const Plox::PloxVector2 a = CellCentre(four, 0, 0);
    const Plox::PloxVector2 b = CellCentre(four, 1, 0);
    const Plox::PloxVector2 c = CellCentre(four, 0, 1);
    EXPECT_FLOAT_EQ(a.x, 190.0f + 60.0f);
    EXPECT_FLOAT_EQ(a.y, 35.0f + 60.0f);
    EXPECT_FLOAT_EQ(b.x - a.x, 2.0f * h + k);
    EXPECT_FLOAT_EQ(c.x - a.x, 0.5f * (2.0f * h + k));
    EXPECT_FLOAT_EQ(c.y - a.y, h + k);
}

TEST(HiddenMatchingBoardTest, DrawsStayInsideTheirRanges)
{
    EXPECT_EQ(KindOfDraw(0.0f), 0);
    EXPECT_EQ(KindOfDraw(11.99f), 11);
    EXPECT_EQ(KindOfDraw(12.0f), 11) << "a draw of exactly 12";
    EXPECT_EQ(IndexOfDraw(4.0f, 4), 3);
}

TEST(HiddenMatchingBoardTest, TheHintDrawsAnUnmatchedElementAndFindsItsPartner)
{
    // Elements 0 and 1 matched; the draws hit them first, then element 3.
    const std::vector<bool> matched = {true, true, false, false, false, false};
    const std::vector<int> kinds = {4, 4, 7, 2, 7, 2};
    std::vector<float> draws = {0.5f, 1.0f, 6.0f, 3.2f};
    std::size_t next = 0;
    const int a = DrawUnmatched(matched, [&](float n) {
        EXPECT_FLOAT_EQ(n, 6.0f);
        return draws[next++];
    });
    EXPECT_EQ(a, 5) << "a draw of exactly n is the last element";
    EXPECT_EQ(FindPartner(kinds, matched, a), 3);
    // A kind dealt twice: the partner is the first unmatched element of the kind.
    EXPECT_EQ(FindPartner({1, 1, 1, 1}, {true, false, false, false}, 3), 1);

    // Everything matched: 2001 draws, then nothing.
    int count = 0;
    EXPECT_EQ(DrawUnmatched({true, true}, [&](float) { ++count; return 0.0f; }), -1);
    EXPECT_EQ(count, 2001);
    EXPECT_EQ(DrawUnmatched({}, [&](float) { ++count; return 0.0f; }), -1);
    EXPECT_EQ(count, 2001) << "no elements: nothing drawn";
}
} // namespace HiddenMatchingBoardTest
