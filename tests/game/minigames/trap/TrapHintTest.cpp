/*
 * Checks that the list of planned pushes follows what the player really does, that ShowHint draws
 * the right trail or text from it, and that a figure move against its constraints ends the stage.
 * The first tests drive TrapHintList directly; the later ones load small stages, push figures with
 * TryMove and read the recorded effects. Level text counts rows and columns from 1, while the
 * board, the list and the recorded lines count from 0, so a hint from 2,2 to 2,4 reads as 1,1 to
 * 1,3 in the expectations.
 */
#include "TrapTestLevel.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
TrapHintMovePtr Move(float sx, float sy, float dx, float dy, bool over = false)
{
    auto move = boost::make_shared<TrapHintMove>();
    move->sourceX = sx;
    move->sourceY = sy;
    move->destX = dx;
    move->destY = dy;
    move->over = over;
    return move;
}

// The moves as "sx,sy->dx,dy" with a "*" for a done move.
std::vector<std::string> Describe(const TrapHintList& list)
{
    // Coordinates are cut to whole numbers, so a fraction would not show here. Sub-moves are left
    // out too; tests that need them look into subMoves.
    std::vector<std::string> out;
    for (const TrapHintMovePtr& move : list.Moves())
    {
        out.push_back(std::to_string(static_cast<int>(move->sourceX)) + "," +
                      std::to_string(static_cast<int>(move->sourceY)) + "->" +
                      std::to_string(static_cast<int>(move->destX)) + "," +
                      std::to_string(static_cast<int>(move->destY)) + (move->done ? "*" : ""));
    }
    return out;
}
} // namespace

TEST(TrapHintListTest, APushMadeOutOfOrderIsTickedOff)
{
    TrapHintList list;
    list.Add(Move(1, 0, 1, 3));
    list.Add(Move(3, 3, 3, 1));
    // This push equals the second planned move exactly, so that one is marked done while the first
    // stays open and remains the next move.
    list.MatchHintMove(3, 3, 3, 1);
    EXPECT_EQ(Describe(list), (std::vector<std::string>{"1,0->1,3", "3,3->3,1*"}));
    EXPECT_EQ(list.NextMove(), list.Moves()[0]);
}

TEST(TrapHintListTest, PushesBesideThePlan)
{
    // The push holds source x, source y, destination x and destination y. The expected text
    // describes the whole list after it, so added moves show as well.
    struct Case
    {
        const char* name;
        TrapHintMovePtr planned;
        int push[4];
        std::vector<std::string> after;
    };
    // A push along the planned line only shifts the source: 1,0 to 1,3 pushed to 1,1 leaves 1,1 to
    // 1,3. A push off the line puts a way back in front and keeps the plan: after 1,0 to 2,0 the
    // list starts with 2,0 to 1,0. Each case has its own move object, since the list may change it
    // in place.
    const std::vector<Case> cases = {
        {"half way down the column", Move(1, 0, 1, 3), {1, 0, 1, 1}, {"1,1->1,3"}},
        {"back up the column", Move(1, 1, 1, 3), {1, 1, 1, 0}, {"1,0->1,3"}},
        {"out of the column", Move(1, 0, 1, 3), {1, 0, 2, 0}, {"2,0->1,0", "1,0->1,3"}},
        {"half way along the row", Move(0, 2, 3, 2), {0, 2, 1, 2}, {"1,2->3,2"}},
        {"out of the row", Move(0, 2, 3, 2), {0, 2, 0, 3}, {"0,3->0,2", "0,2->3,2"}},
        {"another figure", Move(0, 2, 3, 2), {4, 4, 4, 3}, {"0,2->3,2"}},
    };
    for (const Case& c : cases)
    {
        TrapHintList list;
        list.Add(c.planned);
        list.MatchHintMove(c.push[0], c.push[1], c.push[2], c.push[3]);
        EXPECT_EQ(Describe(list), c.after) << c.name;
    }

    // A planned move that ends where the push ends is left alone.
    TrapHintList list;
    list.Add(Move(0, 2, 3, 2));
    // AdjustHints is called directly because MatchHintMove would mark this exact push as done,
    // which would hide whether the adjustment leaves the move alone.
    list.AdjustHints(0, 2, 3, 2);
    EXPECT_EQ(Describe(list), (std::vector<std::string>{"0,2->3,2"}));
}

TEST(TrapHintListTest, SubMovesFollowTheSource)
{
    TrapHintList list;
    list.Add(Move(1, 0, 1, 3));
    // A nested move is attached to the move added last, here the one from 1,0 to 1,3.
    list.AddNested(Move(1, 0, 1, 2));
    // The push covers part of both the move and its sub-move, so both sources must go to 1,1; a
    // stale sub-move would no longer match the figure's place.
    list.MatchHintMove(1, 0, 1, 1);
    EXPECT_EQ(list.Moves()[0]->subMoves[0]->sourceY, 1.0f);
    EXPECT_EQ(list.Moves()[0]->sourceY, 1.0f);
}

TEST(TrapHintListTest, SubMoveMarkedOverSettlesTheNextMove)
{
    // The next move has no sub-moves: it is done too.
    TrapHintList plain;
    plain.Add(Move(1, 1, 1, 3));
    plain.AddNested(Move(1, 1, 2, 1, true));
    plain.Add(Move(2, 2, 2, 4));
    // The push matches the sub-move and not its parent's destination of 1,3, yet the parent is
    // done with it. The "over" flag then carries on to the second move, which leaves nothing open
    // and makes NextMove null.
    plain.MatchHintMove(1, 1, 2, 1);
    EXPECT_EQ(Describe(plain), (std::vector<std::string>{"1,1->1,3*", "2,2->2,4*"}));
    EXPECT_TRUE(plain.Moves()[0]->subMoves[0]->done);
    EXPECT_EQ(plain.NextMove(), nullptr);

    // The next move has sub-moves: it continues as its first one.
    TrapHintList nested;
    nested.Add(Move(1, 1, 1, 3));
    nested.AddNested(Move(1, 1, 2, 1, true));
    nested.Add(Move(2, 2, 2, 4));
    nested.AddNested(Move(3, 3, 0, 3));
    // The second move takes over both ends of its first sub-move, 3,3 to 0,3, and stays open
    // instead of being marked done.
    nested.MatchHintMove(1, 1, 2, 1);
    EXPECT_EQ(Describe(nested), (std::vector<std::string>{"1,1->1,3*", "3,3->0,3"}));

    // Without "over" only the move itself is done.
    TrapHintList single;
    single.Add(Move(1, 1, 1, 3));
    single.AddNested(Move(1, 1, 2, 1));
    single.Add(Move(2, 2, 2, 4));
    single.MatchHintMove(1, 1, 2, 1);
    EXPECT_EQ(Describe(single), (std::vector<std::string>{"1,1->1,3*", "2,2->2,4"}));
}

namespace
{
// A 5 x 5 stage whose one planned push moves the small figure at (1, 1) down to (1, 3).
const std::string kHintStage = TrapLevelXml(5, "<Character row=\"1\" col=\"2\"/>"
                                               "<FigureSmall row=\"2\" col=\"2\"/>"
                                               "<Hint sx=\"3\" sy=\"3\" dx=\"3\" dy=\"3\"/>"
                                               "<Hint sx=\"2\" sy=\"2\" dx=\"2\" dy=\"4\"/>");
} // namespace

TEST(TrapShowHintTest, TrailFromSourceToDestination)
{
    TrapTestStage s;
    ASSERT_TRUE(s.Start(kHintStage)) << s.error;
    // The move without extent is skipped.
    s.board.ShowHint();
    // Particles come half a second apart, one for each cell with both ends included. Running for 2
    // seconds goes past the last one at 1.00, so an extra particle would appear in the exact
    // comparison.
    s.effects.RunFor(2.0f);
    EXPECT_EQ(s.effects.calls, (std::vector<std::string>{"hint particle 1,1 at 0.00", "hint particle 1,2 at 0.50",
                                                         "hint particle 1,3 at 1.00"}));

    // Half way along the line, the trail gets shorter.
    s.board.TryMove(kTrapDown);
    // Only the recorded lines are cleared, not the clock: it stands at 2.00 after the first run,
    // which is why the second trail starts there.
    s.effects.calls.clear();
    s.board.ShowHint();
    s.effects.RunFor(2.0f);
    EXPECT_EQ(s.effects.Starting("hint"),
              (std::vector<std::string>{"hint particle 1,2 at 2.00", "hint particle 1,3 at 2.50"}));

    // The second push brings the figure to 1,3 and completes the plan. The hint without extent
    // must not count as an open move, or the last-move text would not appear.
    s.board.TryMove(kTrapDown);
    s.effects.calls.clear();
    s.board.ShowHint();
    EXPECT_EQ(s.effects.calls, (std::vector<std::string>{"text TRAP_LAST_MOVE_HINT 0.20"}));
}

TEST(TrapShowHintTest, APushOffTheLineShowsTheWayBackFirst)
{
    TrapTestStage s;
    ASSERT_TRUE(s.Start(TrapLevelXml(5, "<Character row=\"2\" col=\"1\"/>"
                                        "<FigureSmall row=\"2\" col=\"2\"/>"
                                        "<Hint sx=\"2\" sy=\"2\" dx=\"2\" dy=\"4\"/>")))
        << s.error;
    // The character at 0,1 pushes the figure from 1,1 to 2,1, out of the column it should go down.
    // The hint must first lead it back to 1,1.
    s.board.TryMove(kTrapRight);
    ASSERT_EQ(s.board.At(2, 1).kind, kTrapSmallFigure);
    s.effects.calls.clear();
    s.board.ShowHint();
    // One second is enough to catch a third particle due at 1.00, so the planned move down the
    // column must not be drawn yet.
    s.effects.RunFor(1.0f);
    EXPECT_EQ(s.effects.calls, (std::vector<std::string>{"hint particle 2,1 at 0.00", "hint particle 1,1 at 0.50"}));
}

TEST(TrapDeadEndTest, ImmovableFigureInACornerEndsTheStage)
{
    TrapTestStage s;
    ASSERT_TRUE(s.Start(TrapLevelXml(5, "<Character row=\"1\" col=\"3\"/>"
                                        "<FigureSmall row=\"1\" col=\"2\" not_movable=\"true\"/>"
                                        "<Hint sx=\"2\" sy=\"1\" dx=\"2\" dy=\"3\"/>")))
        << s.error;
    // The push itself is carried out: the figure goes from 1,0 to the corner 0,0, and only then is
    // the dead end reported. The stage is off track from there, so the hint asks for a restart
    // instead of drawing a trail.
    s.board.TryMove(kTrapLeft);
    EXPECT_EQ(s.board.At(0, 0).kind, kTrapSmallFigure);
    // The constraint travels with the figure.
    EXPECT_TRUE(s.board.At(0, 0).notMovable);
    EXPECT_FALSE(s.board.At(1, 0).notMovable);
    EXPECT_TRUE(s.effects.Has("dead end 0,0"));
    EXPECT_FALSE(s.board.IsOnTrack());

    s.effects.calls.clear();
    // Asked twice to show that the answer does not reset the state; only a new start does.
    s.board.ShowHint();
    s.board.ShowHint();
    EXPECT_EQ(s.effects.calls,
              (std::vector<std::string>{"scene text Restart 0.20", "scene text Restart 0.20"}));

    // The restart reads the stage again and the hint is back on track.
    ASSERT_TRUE(s.Start(TrapLevelXml(5, "<Character row=\"1\" col=\"3\"/>"
                                        "<FigureSmall row=\"1\" col=\"2\" not_movable=\"true\"/>"
                                        "<Hint sx=\"2\" sy=\"1\" dx=\"2\" dy=\"3\"/>")));
    EXPECT_TRUE(s.board.IsOnTrack());
    s.board.ShowHint();
    // A run of zero seconds still executes steps that are due now, which is enough for the first
    // particle.
    s.effects.RunFor(0.0f);
    EXPECT_TRUE(s.effects.Has("hint particle 1,0 at 0.00"));
}

TEST(TrapDeadEndTest, FigureMoveSafety)
{
    // The character stands in the far corner at 4,4, away from the cells that the cases use.
    const std::string character = "<Character row=\"5\" col=\"5\"/>";
    // The pieces are level text counted from 1, while from and to are board cells counted from 0:
    // row 3, column 2 is the cell 1,2.
    struct Case
    {
        const char* name;
        std::string pieces;
        TrapCell from;
        TrapCell to;
        bool safe;
    };
    // An attribute counts even when its value is empty, as with not_movable and destroyed. Places
    // in banned_places and block_fire are written column first, so "3,2" bans the cell 2,1, and
    // block_fire "3,1" names the fire figure at 2,0. An immovable figure may still go to the
    // border if a fire line or barrier crosses that cell, while one that must stay whole may not
    // enter a barrier.
    const std::vector<Case> cases = {
        {"free figure to the border", "<FigureSmall row=\"2\" col=\"2\"/>", {1, 1}, {0, 1}, true},
        {"immovable to the border", "<FigureSmall row=\"2\" col=\"2\" not_movable=\"\"/>", {1, 1}, {0, 1}, false},
        {"immovable inside", "<FigureSmall row=\"2\" col=\"2\" not_movable=\"\"/>", {1, 1}, {2, 1}, true},
        {"immovable into a fire line", "<FigureSmall row=\"1\" col=\"2\" not_movable=\"\"/><FigureFire row=\"4\" col=\"1\" dir=\"g\"/>",
         {1, 0}, {0, 0}, true},
        {"immovable beside a fire line", "<FigureSmall row=\"1\" col=\"2\" not_movable=\"\"/><FigureFire row=\"4\" col=\"1\" dir=\"d\"/>",
         {1, 0}, {0, 0}, false},
        {"immovable into a barrier",
         "<FigureSmall row=\"3\" col=\"2\" not_movable=\"\"/><Crystals row=\"2\" col=\"1\" distance=\"2\" vertical=\"true\"/>"
         "<Crystals row=\"4\" col=\"1\" distance=\"-2\" vertical=\"true\"/>",
         {1, 2}, {0, 2}, true},
        {"onto a banned place", "<FigureSmall row=\"2\" col=\"2\" banned_places=\"3,2\"/>", {1, 1}, {2, 1}, false},
        {"beside a banned place", "<FigureSmall row=\"2\" col=\"2\" banned_places=\"3,3;1,2\"/>", {1, 1}, {2, 1}, true},
        {"in front of the fire", "<FigureSmall row=\"3\" col=\"2\" block_fire=\"yes\"/><FigureFire row=\"1\" col=\"3\" dir=\"d\"/>",
         {1, 2}, {2, 2}, false},
        {"behind the fire", "<FigureSmall row=\"3\" col=\"2\" block_fire=\"yes\"/><FigureFire row=\"1\" col=\"3\" dir=\"p\"/>",
         {1, 2}, {2, 2}, true},
        {"by a fire figure without fire", "<FigureSmall row=\"3\" col=\"2\" block_fire=\"yes\"/><FigureFire row=\"1\" col=\"3\"/>",
         {1, 2}, {2, 2}, false},
        {"shielded by a rock", "<FigureSmall row=\"3\" col=\"2\" block_fire=\"yes\"/><FigureFire row=\"1\" col=\"3\" dir=\"d\"/>"
         "<FigureWithRock row=\"2\" col=\"3\"/>",
         {1, 2}, {2, 2}, true},
        {"in front of the named fire", "<FigureSmall row=\"3\" col=\"2\" block_fire=\"3,1\"/><FigureFire row=\"1\" col=\"3\" dir=\"d\"/>",
         {1, 2}, {2, 2}, false},
        {"in front of another fire", "<FigureSmall row=\"3\" col=\"2\" block_fire=\"4,1\"/><FigureFire row=\"1\" col=\"3\" dir=\"d\"/>",
         {1, 2}, {2, 2}, true},
        {"must stay whole, into a barrier",
         "<FigureSmall row=\"3\" col=\"2\" destroyed=\"\"/><Crystals row=\"2\" col=\"3\" distance=\"2\" vertical=\"true\"/>"
         "<Crystals row=\"4\" col=\"3\" distance=\"-2\" vertical=\"true\"/>",
         {1, 2}, {2, 2}, false},
        {"must stay whole, past the barrier",
         "<FigureSmall row=\"3\" col=\"2\" destroyed=\"\"/><Crystals row=\"2\" col=\"3\" distance=\"2\" vertical=\"true\"/>"
         "<Crystals row=\"4\" col=\"3\" distance=\"-2\" vertical=\"true\"/>",
         {1, 2}, {1, 3}, true},
        {"off the board", "<FigureSmall row=\"2\" col=\"2\"/>", {1, 1}, {-1, 1}, false},
    };
    for (const Case& c : cases)
    {
        // A new stage for each case keeps pieces and constraints from carrying over into the next.
        TrapTestStage s;
        ASSERT_TRUE(s.Start(TrapLevelXml(5, character + c.pieces))) << c.name << ": " << s.error;
        // This asks about the move without making it. The from cell must hold the figure, because
        // the constraints under test belong to the piece standing there.
        EXPECT_EQ(s.board.IsFigureMoveSafe(c.from.mX, c.from.mY, c.to.mX, c.to.mY), c.safe) << c.name;
    }
}
