/*
 * Plays on small slider boards and compares the grid, drawn as text, with the expected picture. A
 * board is set up with SetExit and AddSlider, which gives the blocks their indices, and MoveSlider
 * then slides a block by index and direction. Rows and columns count from 1 inside a ring of wall
 * cells, and a second grid holds the goal positions. Once the key has left through the exit, the
 * board takes no more moves.
 */
#include "game/minigames/sliders/SlidersBoard.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The grid as text, one row per line: '#' wall, '.' empty, 'E' exit, 'a' + index.
std::string Picture(const SliderGrid& grid)
{
    std::string text;
    for (const auto& row : grid)
    {
        for (const signed char cell : row)
        {
            if (cell == kSliderWall)
                text += '#';
            else if (cell == kSliderEmpty)
                text += '.';
            else if (cell == kSliderExit)
                text += 'E';
            else
                text += static_cast<char>('a' + cell);
        }
        // Each row ends in a line break, the last one too, so the expected strings must end in
        // one.
        text += '\n';
    }
    return text;
}

TEST(SlidersBoardTest, NewBoardHasWallsAndTheExitInTheBottomWall)
{
    // Size 3 gives a grid of 5 by 5 cells: the walls take rows and columns 0 and 4, so the exit in
    // the bottom wall is at row 4.
    SlidersBoard board(3);
    board.SetExit(4, 2);
    EXPECT_EQ(Picture(board.GetGrid()), "#####\n#...#\n#...#\n#...#\n##E##\n");
    EXPECT_EQ(Picture(board.GetGoalGrid()), Picture(board.GetGrid()));
    EXPECT_EQ(board.GetExitRow(), 4);
    EXPECT_EQ(board.GetExitColumn(), 2);

    // An exit anywhere but the bottom wall is ignored.
    board.SetExit(2, 2);
    // Row 4 is the bottom wall, but column 4 is its corner, which cannot hold the exit.
    board.SetExit(4, 4);
    EXPECT_EQ(board.GetExitColumn(), 2);
}

TEST(SlidersBoardTest, OverlappingBlockIsDroppedAndTheIndicesCloseUp)
{
    SlidersBoard board(4);
    board.SetExit(5, 1);
    EXPECT_TRUE(board.AddSlider(1, 1, 1, 3, true, 2, false));
    EXPECT_FALSE(board.AddSlider(1, 2, 2, 2, false, 2, false)); // over block 0
    EXPECT_FALSE(board.AddSlider(3, 4, 3, 4, true, 2, false));  // into the wall
    // Length 3 from row 4 would need rows 4 to 6, and the wall is at row 5.
    EXPECT_FALSE(board.AddSlider(4, 1, 4, 1, false, 3, true));  // into the bottom wall
    EXPECT_TRUE(board.AddSlider(2, 1, 1, 3, false, 3, true));   // goal over block 0's goal
    EXPECT_EQ(board.GetBlocks().size(), 2u);
    // The three refused blocks use up no index, so the second block accepted is number 1.
    EXPECT_EQ(board.FindKeySlider(), 1);
    EXPECT_EQ(Picture(board.GetGrid()), "######\n#aa..#\n#b...#\n#b...#\n#b...#\n#E####\n");
    // Goal cells are written without a test: the later block overwrites.
    EXPECT_EQ(Picture(board.GetGoalGrid()), "######\n#..ba#\n#..b.#\n#..b.#\n#....#\n#E####\n");
}

TEST(SlidersBoardTest, HoldsAtMostTwentyBlocks)
{
    SlidersBoard board(7);
    int added = 0;
    for (int row = 1; row <= 7; ++row)
    {
        // Three blocks of length 2 fit in a row, at columns 1, 3 and 5. Seven rows make 21
        // attempts, so the last is refused for the limit and not for lack of space.
        for (int column = 1; column <= 6; column += 2)
            added += board.AddSlider(row, column, row, column, true, 2, false) ? 1 : 0;
    }
    EXPECT_EQ(added, SlidersBoard::kMaxBlocks);
    EXPECT_EQ(board.GetBlocks().size(), 20u);
}

TEST(SlidersBoardTest, BlocksSlideUntilTheyMeetSomething)
{
    SlidersBoard board(5);
    board.SetExit(6, 3);
    board.AddSlider(1, 1, 1, 1, true, 2, false);  // a
    board.AddSlider(1, 5, 1, 5, false, 3, false); // b
    board.AddSlider(2, 3, 2, 3, false, 2, true);  // c, the key

    // Nothing free to the left: nothing moves.
    SliderMoveOutcome moved = board.MoveSlider(0, -1);
    EXPECT_EQ(moved.distance, 0);
    EXPECT_FALSE(moved.leaves);
    EXPECT_EQ(Picture(board.GetGrid()), "#######\n#aa..b#\n#..c.b#\n#..c.b#\n#.....#\n#.....#\n###E###\n");

    moved = board.MoveSlider(0, 1);
    // Block a goes from columns 1 and 2 to 3 and 4, where b in column 5 stops it.
    EXPECT_EQ(moved.distance, 2);
    EXPECT_EQ(board.GetBlocks()[0].column, 3);
    moved = board.MoveSlider(1, 1);
    // For a vertical block, direction 1 is down: b goes from rows 1 to 3 to rows 3 to 5, up
    // against the bottom wall.
    EXPECT_EQ(moved.distance, 2);
    EXPECT_EQ(board.GetBlocks()[1].row, 3);
    EXPECT_EQ(Picture(board.GetGrid()), "#######\n#..aa.#\n#..c..#\n#..c.b#\n#....b#\n#....b#\n###E###\n");

    // Invalid presses do nothing.
    EXPECT_EQ(board.MoveSlider(7, 1).distance, 0);
    // A direction has to be 1 or -1; 2 is not taken as a longer slide.
    EXPECT_EQ(board.MoveSlider(1, 2).distance, 0);
    EXPECT_EQ(board.MoveSlider(-1, 1).distance, 0);
}

TEST(SlidersBoardTest, KeyStoppedShortLeavesOnALaterPress)
{
    SlidersBoard board(5);
    board.SetExit(6, 3);
    board.AddSlider(1, 3, 1, 3, false, 2, true); // the key
    board.AddSlider(4, 2, 4, 2, true, 2, false); // across the exit column

    SliderMoveOutcome moved = board.MoveSlider(0, 1);
    // The key moves from rows 1 and 2 to rows 2 and 3, and the block in row 4 keeps it from the
    // exit.
    EXPECT_EQ(moved.distance, 1);
    EXPECT_FALSE(moved.leaves);
    EXPECT_FALSE(board.IsKeyOut());

    // The block goes from columns 2 and 3 to 1 and 2, which clears the exit column.
    EXPECT_EQ(board.MoveSlider(1, -1).distance, 1);
    moved = board.MoveSlider(0, 1);
    EXPECT_TRUE(moved.leaves);
    EXPECT_EQ(moved.distance, 2 + 2); // two cells on the board, two into the cubby
    EXPECT_TRUE(board.IsKeyOut());
    // The key stays in the grid right above the exit; nothing moves any more.
    EXPECT_EQ(board.Cell(5, 3), 0);
    EXPECT_EQ(board.Cell(4, 3), 0);
    EXPECT_EQ(board.MoveSlider(1, 1).distance, 0);
}

TEST(SlidersBoardTest, HorizontalKeyNeverLeaves)
{
    SlidersBoard board(4);
    board.SetExit(5, 2);
    board.AddSlider(4, 1, 4, 1, true, 2, true);
    const SliderMoveOutcome moved = board.MoveSlider(0, 1);
    // Block cells pass right above the exit in column 2, but a horizontal block slides along its
    // row only, so the right wall stops it at columns 3 and 4.
    EXPECT_EQ(moved.distance, 2);
    EXPECT_FALSE(moved.leaves);
    EXPECT_FALSE(board.IsKeyOut());
}

TEST(SlidersBoardTest, ButtonIdsNameABlockAndADirection)
{
    struct Case
    {
        int id;
        bool moves;
        int index;
        int direction;
    };
    // Ids 200 to 399 mean backwards and 400 to 599 forwards, and the index is the distance from
    // the start of the range: 205 gives block 5 and -1, 419 gives block 19 and 1. The index may be
    // higher than the board has blocks; MoveSlider ignores such a press.
    for (const Case& c : {Case{400, true, 0, 1}, Case{419, true, 19, 1}, Case{599, true, 199, 1},
                          Case{200, true, 0, -1}, Case{205, true, 5, -1}, Case{399, true, 199, -1},
                          Case{199, false, 0, 0}, Case{600, false, 0, 0}, Case{-5, false, 0, 0}})
    {
        int index = 0;
        int direction = 0;
        EXPECT_EQ(SlidersBoard::ButtonMove(c.id, index, direction), c.moves) << c.id;
        // For an id outside both ranges only the return value is checked, not the two outputs.
        if (c.moves)
        {
            EXPECT_EQ(index, c.index) << c.id;
            EXPECT_EQ(direction, c.direction) << c.id;
        }
    }
}

} // namespace
