#include "TrapTestLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A 5 x 5 stage (0-based cells): the character at (0, 3), a fire figure at
// (2, 0) shooting down column 2, a rock at (1, 3), a crystal barrier across
// row 1 from (1, 1) to (4, 1), a small figure at (3, 2) guarding the only way
// into the exit column at (4, 2), and obstacles at (4, 3) and (4, 4).
const std::string kStageXml = TrapLevelXml(5, "<Character row=\"4\" col=\"1\"/>\n"
                                              "<FigureFire row=\"1\" col=\"3\" dir=\"d\"/>\n"
                                              "<FigureWithRock row=\"4\" col=\"2\"/>\n"
                                              "<Crystals row=\"2\" col=\"2\" distance=\"3\"/>\n"
                                              "<Crystals row=\"2\" col=\"5\" distance=\"-3\"/>\n"
                                              "<FigureSmall row=\"3\" col=\"4\"/>\n"
                                              "<Obstacle row=\"4\" col=\"5\"/>\n"
                                              "<Obstacle row=\"5\" col=\"5\"/>\n"
                                              "<Hint number=\"1\" sx=\"2\" sy=\"4\" dx=\"3\" dy=\"4\"/>\n"
                                              "<Hint number=\"2\" sx=\"4\" sy=\"3\" dx=\"4\" dy=\"2\"/>\n");

class TrapBoardTest : public ::testing::Test
{
protected:
    TrapCell Character() const { return s.board.GetCharacter(); }
    int Kind(int x, int y) const { return s.board.At(x, y).kind; }

    TrapTestStage s;
};
} // namespace

TEST_F(TrapBoardTest, StageStartTracesSilentlyAndLightsTheFire)
{
    ASSERT_TRUE(s.Load(kStageXml)) << s.error;
    s.board.BeginStage();
    EXPECT_EQ(Character(), (TrapCell{0, 3}));
    EXPECT_EQ(s.effects.calls, (std::vector<std::string>{"light 2,0"}));
    const TrapFireLine& line = *s.board.FireLines()[0];
    EXPECT_FALSE(line.changed);
    EXPECT_EQ(line.reach, 5);
    EXPECT_EQ(s.effects.PendingCount(), 0u);
    EXPECT_TRUE(s.board.IsOnTrack());
}

TEST_F(TrapBoardTest, ScriptedStageEndsInTheExitColumn)
{
    ASSERT_TRUE(s.Start(kStageXml)) << s.error;

    // The rock goes into the fire line: the line bursts and is stopped by it.
    s.board.TryMove(kTrapRight);
    EXPECT_EQ(s.effects.Starting("move "),
              (std::vector<std::string>{"move 1,3->2,3 figure 0.00", "move 0,3->1,3 character 0.00 push"}));
    EXPECT_EQ(Character(), (TrapCell{1, 3}));
    EXPECT_EQ(Kind(2, 3), kTrapFigureWithRock);
    EXPECT_EQ(Kind(1, 3), kTrapCharacter);
    EXPECT_EQ(Kind(0, 3), kTrapEmpty);
    const TrapFireLine& line = *s.board.FireLines()[0];
    EXPECT_TRUE(line.blocked);
    EXPECT_EQ(line.reach, 3);
    EXPECT_EQ(line.shots, 1);
    EXPECT_EQ(line.hitX, 2);
    EXPECT_EQ(line.hitY, 3);
    EXPECT_TRUE(s.effects.Has("stop flame 2,0"));
    EXPECT_TRUE(s.effects.Has("sound SOUND_MINIGAME_TRAP_FIREBALL_HIT_STATUE 1.00"));
    EXPECT_TRUE(s.effects.Has("sound SOUND_MINIGAME_TRAP_FIRE_BLOW 0.50"));
    EXPECT_TRUE(s.board.Hints().Moves()[0]->done);
    s.effects.RunFor(1.0f);
    EXPECT_TRUE(s.effects.Has("fireball 2,0 reach 3"));
    EXPECT_FALSE(line.changed);

    // Down, then across the fire column behind the rock's shield.
    s.board.TryMove(kTrapDown);
    s.board.TryMove(kTrapRight);
    EXPECT_EQ(Character(), (TrapCell{2, 4}));
    EXPECT_FALSE(s.effects.Has("scene text BadMove 1.00"));
    s.board.TryMove(kTrapRight);
    s.board.TryMove(kTrapUp);
    EXPECT_EQ(Character(), (TrapCell{3, 3}));

    // The small figure is pushed into the crystal barrier and destroyed there.
    s.effects.calls.clear();
    s.board.TryMove(kTrapUp);
    EXPECT_EQ(Character(), (TrapCell{3, 2}));
    EXPECT_EQ(Kind(3, 1), kTrapSmallFigure);
    EXPECT_TRUE(s.board.Hints().Moves()[1]->done);
    EXPECT_FALSE(s.effects.Has("fade block 3,1"));
    s.effects.RunFor(0.5f);
    EXPECT_EQ(s.effects.Starting("fade block"), (std::vector<std::string>{"fade block 3,1"}));
    EXPECT_TRUE(s.effects.Has("tremble"));
    EXPECT_TRUE(s.effects.Has("sound SOUND_MINIGAME_TRAP_BRIDGE_CRUSH 0.00"));
    EXPECT_TRUE(s.effects.Has("particle PARTICLE_TRAP_STATUE_DESTROY 3,1"));
    EXPECT_EQ(Kind(3, 1), kTrapEmpty);
    EXPECT_EQ(Kind(1, 1), kTrapCrystal); // the barrier stays

    EXPECT_FALSE(s.effects.Has("stage won"));
    s.board.TryMove(kTrapRight);
    EXPECT_EQ(Character(), (TrapCell{4, 2}));
    EXPECT_EQ(s.effects.Count("stage won"), 1);

    // The block clips were renamed along with every move: "3/1" faded, "4/2" is the character.
    EXPECT_EQ(s.effects.blocks, RecordingTrapEffects::BlockNames(s.board));
    EXPECT_EQ(s.effects.blocks.count("3/1"), 0u);
    EXPECT_EQ(s.effects.blocks.count("4/2"), 1u);

    // Every planned push was made.
    s.board.ShowHint();
    EXPECT_TRUE(s.effects.Has("text TRAP_LAST_MOVE_HINT 0.20"));
}

TEST_F(TrapBoardTest, WithoutTheShieldTheFireSendsTheCharacterBack)
{
    ASSERT_TRUE(s.Start(kStageXml)) << s.error;
    s.board.TryMove(kTrapDown);
    s.board.TryMove(kTrapRight);
    s.effects.calls.clear();
    s.board.TryMove(kTrapRight);
    EXPECT_EQ(Character(), (TrapCell{1, 4}));
    EXPECT_EQ(s.effects.calls, (std::vector<std::string>{
                                   "move 1,4->2,4 character 0.00",
                                   "scene text BadMove 1.00",
                                   "move 2,4->1,4 character 0.50 back",
                                   "sound SOUND_MINIGAME_TRAP_FIRE_LINE 0.00",
                                   "fire at character from 2,0",
                               }));
    EXPECT_EQ(Kind(1, 4), kTrapCharacter);
    EXPECT_EQ(Kind(2, 4), kTrapEmpty);
    EXPECT_EQ(s.effects.blocks, RecordingTrapEffects::BlockNames(s.board));
}

TEST_F(TrapBoardTest, StepsThatDoNothing)
{
    // Each stage, one step: the character stays and nothing moves.
    struct Case
    {
        const char* name;
        std::string children;
        int direction;
        TrapCell character;
    };
    const std::vector<Case> cases = {
        {"off the board", "<Character row=\"1\" col=\"1\"/>", kTrapLeft, {0, 0}},
        {"into an obstacle", "<Character row=\"1\" col=\"1\"/><Obstacle row=\"1\" col=\"2\"/>", kTrapRight, {0, 0}},
        {"into a fire figure", "<Character row=\"1\" col=\"1\"/><FigureFire row=\"2\" col=\"1\" dir=\"p\"/>",
         kTrapDown, {0, 0}},
        {"push against the border", "<Character row=\"1\" col=\"2\"/><FigureSmall row=\"1\" col=\"1\"/>", kTrapLeft,
         {1, 0}},
        {"push against a piece",
         "<Character row=\"1\" col=\"1\"/><FigureSmall row=\"1\" col=\"2\"/><FigureSmall row=\"1\" col=\"3\"/>",
         kTrapRight, {0, 0}},
        {"push into a crystal",
         "<Character row=\"3\" col=\"1\"/><FigureSmall row=\"3\" col=\"2\"/><Crystals row=\"3\" col=\"3\"/>",
         kTrapRight, {0, 2}},
        {"bad direction", "<Character row=\"2\" col=\"2\"/>", 7, {1, 1}},
    };
    for (const Case& c : cases)
    {
        TrapTestStage stage;
        ASSERT_TRUE(stage.Start(TrapLevelXml(5, c.children))) << c.name << ": " << stage.error;
        stage.board.TryMove(c.direction);
        EXPECT_EQ(stage.board.GetCharacter(), c.character) << c.name;
        EXPECT_TRUE(stage.effects.Starting("move").empty()) << c.name;
    }
}

TEST_F(TrapBoardTest, RockPushedOnAlongTheFireShieldsTheCellItLeaves)
{
    // The fire from (4, 2) shoots left and stops at the rock at (1, 2), which
    // stands in the fire itself; pushed on to (2, 2) it covers (1, 2).
    ASSERT_TRUE(s.Start(TrapLevelXml(5, "<Character row=\"3\" col=\"1\"/>"
                                        "<FigureWithRock row=\"3\" col=\"2\"/>"
                                        "<FigureFire row=\"3\" col=\"5\" dir=\"l\"/>")))
        << s.error;
    s.board.TryMove(kTrapRight);
    EXPECT_EQ(Character(), (TrapCell{1, 2}));
    EXPECT_EQ(Kind(2, 2), kTrapFigureWithRock);
    EXPECT_EQ(s.effects.Starting("move "),
              (std::vector<std::string>{"move 1,2->2,2 figure 0.00", "move 0,2->1,2 character 0.00 push"}));
    EXPECT_EQ(s.board.FireLines()[0]->reach, 2);

    // The same push across the fire would open the line onto the character: refused.
    TrapTestStage across;
    ASSERT_TRUE(across.Start(TrapLevelXml(5, "<Character row=\"3\" col=\"1\"/>"
                                             "<FigureWithRock row=\"3\" col=\"2\"/>"
                                             "<FigureFire row=\"1\" col=\"2\" dir=\"d\"/>")));
    across.board.TryMove(kTrapRight);
    EXPECT_EQ(across.board.GetCharacter(), (TrapCell{0, 2}));
    EXPECT_EQ(across.board.At(1, 2).kind, kTrapFigureWithRock);
    EXPECT_TRUE(across.effects.calls.empty());
}

TEST_F(TrapBoardTest, FigureInTheFireMakesTheLineBurnTheCrystalPair)
{
    // Fire along row 0 from (0, 0); a column pair (3, 0)-(3, 2); the character
    // pushes the small figure at (1, 1) up into the fire line.
    ASSERT_TRUE(s.Start(TrapLevelXml(5, "<Character row=\"3\" col=\"2\"/>"
                                        "<FigureSmall row=\"2\" col=\"2\"/>"
                                        "<FigureFire row=\"1\" col=\"1\" dir=\"p\"/>"
                                        "<Crystals row=\"1\" col=\"4\" distance=\"2\" vertical=\"true\"/>"
                                        "<Crystals row=\"3\" col=\"4\" distance=\"-2\" vertical=\"true\"/>")))
        << s.error;
    const TrapFireLine& line = *s.board.FireLines()[0];
    EXPECT_EQ(line.reach, 3);
    s.board.TryMove(kTrapUp);
    EXPECT_EQ(Kind(1, 0), kTrapSmallFigure);
    EXPECT_EQ(line.length, 3);
    EXPECT_EQ(line.shots, 1);
    // The crystal burns m / n + 0.5 seconds after the burst.
    EXPECT_TRUE(s.effects.Has("sound SOUND_MINIGAME_TRAP_CRYSTAL_CRUSH 1.10"));
    s.effects.RunFor(1.0f);
    EXPECT_TRUE(s.effects.Has("fireball 0,0 reach 3"));
    EXPECT_EQ(Kind(3, 0), kTrapCrystal);
    s.effects.RunFor(0.2f);
    EXPECT_EQ(s.effects.Starting("fade "),
              (std::vector<std::string>{"fade block 3,0", "fade beam 30-32", "fade block 3,2"}));
    EXPECT_TRUE(s.effects.Has("crystal pair destroyed"));
    EXPECT_EQ(Kind(3, 0), kTrapEmpty);
    EXPECT_EQ(Kind(3, 2), kTrapEmpty);
    EXPECT_EQ(s.board.At(3, 0).distance, 0);
    EXPECT_EQ(s.board.At(3, 2).distance, 0);
    EXPECT_EQ(s.effects.blocks, RecordingTrapEffects::BlockNames(s.board));
    // The follow-up burst finds the line unchanged and stays quiet.
    s.effects.RunFor(2.0f);
    EXPECT_EQ(s.effects.Starting("fireball").size(), 1u);
    EXPECT_EQ(s.effects.PendingCount(), 0u);
    // The barrier is gone: the cells of the column are safe again.
    s.board.ComputeSafeMap();
    EXPECT_TRUE(s.board.IsSafe(3, 1));
}

TEST_F(TrapBoardTest, StepsPostedForAnEndedStageDoNothing)
{
    ASSERT_TRUE(s.Start(kStageXml)) << s.error;
    s.board.TryMove(kTrapRight); // a burst: a fireball is posted
    ASSERT_GT(s.effects.PendingCount(), 0u);
    ASSERT_TRUE(s.Load(kStageXml));
    s.effects.calls.clear();
    s.effects.RunFor(5.0f);
    EXPECT_TRUE(s.effects.calls.empty());
}

TEST_F(TrapBoardTest, NothingMovesWhileTheBoardIsNotShown)
{
    ASSERT_TRUE(s.Start(kStageXml)) << s.error;
    s.effects.boardShown = false;
    s.board.TryMove(kTrapUp);
    s.board.TryMove(kTrapRight);
    EXPECT_EQ(Character(), (TrapCell{0, 3}));
    EXPECT_EQ(Kind(1, 3), kTrapFigureWithRock);
    EXPECT_TRUE(s.effects.calls.empty());

    s.effects.scene = false;
    s.board.ClearBlock(1, 3);
    EXPECT_EQ(Kind(1, 3), kTrapFigureWithRock);
}

TEST_F(TrapBoardTest, ClearBlockByKind)
{
    ASSERT_TRUE(s.Start(kStageXml)) << s.error;
    s.board.ClearBlock(4, 3); // an obstacle
    EXPECT_EQ(s.effects.calls,
              (std::vector<std::string>{"fade block 4,3", "sound SOUND_MINIGAME_TRAP_STATUE_CRUSH 0.00"}));
    EXPECT_EQ(Kind(4, 3), kTrapEmpty);

    // Either end of a pair takes the other with it.
    s.effects.calls.clear();
    s.board.ClearBlock(4, 1);
    EXPECT_EQ(s.effects.Starting("fade "),
              (std::vector<std::string>{"fade block 4,1", "fade beam 11-41", "fade block 1,1"}));
    EXPECT_EQ(Kind(1, 1), kTrapEmpty);
    EXPECT_EQ(Kind(4, 1), kTrapEmpty);

    // The character is never destroyed, and off the board nothing happens.
    s.effects.calls.clear();
    s.board.ClearBlock(0, 3);
    s.board.ClearBlock(5, 0);
    s.board.ClearBlock(-1, 2);
    EXPECT_EQ(Kind(0, 3), kTrapCharacter);
    EXPECT_TRUE(s.effects.calls.empty());
}

TEST_F(TrapBoardTest, CrystalBarrierIsClampedToTheBoard)
{
    // A board built by hand can hold what no level file may: a pair end whose
    // partner lies far past the border.
    s.board.ResetStage(3);
    TrapPiece crystal;
    crystal.kind = kTrapCrystal;
    crystal.x = 1;
    crystal.y = 0;
    crystal.distance = 2147483647;
    ASSERT_TRUE(s.board.PlacePiece(crystal));
    crystal.x = 0;
    crystal.y = 1;
    crystal.vertical = true;
    ASSERT_TRUE(s.board.PlacePiece(crystal));
    s.board.ComputeSafeMap();
    EXPECT_FALSE(s.board.IsSafe(1, 0));
    EXPECT_FALSE(s.board.IsSafe(2, 0));
    EXPECT_FALSE(s.board.IsSafe(0, 2));
    EXPECT_TRUE(s.board.IsSafe(0, 0));
    EXPECT_EQ(s.board.BeamName(1, 0), "10-10");
    s.board.ClearBlock(1, 0);
    EXPECT_EQ(s.board.At(1, 0).kind, kTrapEmpty);
    EXPECT_EQ(s.board.At(1, 0).distance, 0);

    // A figure pushed under such an end is still destroyed in its barrier.
    s.board.ResetStage(4);
    crystal.x = 2;
    crystal.y = 1;
    ASSERT_TRUE(s.board.PlacePiece(crystal));
    TrapPiece piece;
    piece.kind = kTrapCharacter;
    piece.x = 0;
    piece.y = 2;
    ASSERT_TRUE(s.board.PlacePiece(piece));
    piece.kind = kTrapSmallFigure;
    piece.x = 1;
    ASSERT_TRUE(s.board.PlacePiece(piece));
    s.board.BeginStage();
    s.board.TryMove(kTrapRight);
    ASSERT_EQ(s.board.At(2, 2).kind, kTrapSmallFigure);
    s.effects.RunFor(0.5f);
    EXPECT_EQ(s.board.At(2, 2).kind, kTrapEmpty);
}

TEST_F(TrapBoardTest, FindInDirection)
{
    ASSERT_TRUE(s.Start(kStageXml)) << s.error;
    struct Case
    {
        int direction;
        int x;
        int y;
        int target;
        int block;
        bool found;
        TrapCell cell;
    };
    const Case cases[] = {
        {kTrapUp, 2, 4, kTrapFireFigure, kTrapNothing, true, {2, 0}},
        {kTrapUp, 2, 4, kTrapFireFigure, kTrapEmpty, false, {}},
        {kTrapUp, 1, 3, kTrapFireFigure, kTrapNothing, false, {}},       // reaches the border
        {kTrapUp, 2, 0, kTrapFireFigure, kTrapNothing, true, {2, 0}},    // the start cell counts
        {kTrapRight, 0, 1, kTrapCrystal, kTrapNothing, true, {1, 1}},
        {kTrapLeft, 4, 3, kTrapCharacter, kTrapNothing, true, {0, 3}},
        {kTrapLeft, 4, 3, kTrapCharacter, kTrapFigureWithRock, false, {}},
        {kTrapDown, 4, 0, kTrapObstacle | kTrapCrystal, kTrapNothing, true, {4, 1}},
        {kTrapDown, 5, 0, kTrapEmpty, kTrapNothing, false, {}},          // off the board
        {9, 0, 0, kTrapEmpty, kTrapNothing, false, {}},
    };
    for (const Case& c : cases)
    {
        TrapCell cell{-9, -9};
        EXPECT_EQ(s.board.FindInDirection(c.direction, c.x, c.y, c.target, c.block, cell), c.found)
            << c.direction << " from " << c.x << "," << c.y;
        if (c.found)
        {
            EXPECT_EQ(cell, c.cell);
        }
    }
}

TEST_F(TrapBoardTest, SafeMap)
{
    ASSERT_TRUE(s.Start(kStageXml)) << s.error;
    s.board.ComputeSafeMap();
    const char* const expected[5] = {
        // row by row, x = 0..4: '.' safe, '#' unsafe
        "..#..", ".####", "..#..", "..#.#", "..#.#",
    };
    for (int y = 0; y < 5; ++y)
    {
        std::string row;
        for (int x = 0; x < 5; ++x)
            row.push_back(s.board.IsSafe(x, y) ? '.' : '#');
        // The rock at (1, 3) and the small figure at (3, 2) are safe: the
        // character's column or row lies on their far side from a free cell.
        EXPECT_EQ(row, expected[y]) << "row " << y;
    }
}

// What burns each cell, as the screen paints it on the floor: the fire line down column 2 from
// its figure (the fire where it crosses the barrier), the barrier along row 1 from end to end;
// once the rock is pushed into the fire, the fire ends on the rock.
TEST_F(TrapBoardTest, BurnMapTellsFireFromBarrier)
{
    ASSERT_TRUE(s.Start(kStageXml)) << s.error;
    const auto rows = [this]
    {
        const std::vector<TrapBurn> burn = s.board.BurnMap();
        std::vector<std::string> shown(5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
            {
                const TrapBurn cell = burn[std::size_t(x) * 5 + std::size_t(y)];
                shown[std::size_t(y)].push_back(cell == TrapBurn::kFire      ? 'F'
                                                : cell == TrapBurn::kBarrier ? 'B'
                                                                             : '.');
            }
        return shown;
    };
    EXPECT_EQ(rows(), (std::vector<std::string>{"..F..", ".BFBB", "..F..", "..F..", "..F.."}));
    s.board.TryMove(kTrapRight);
    ASSERT_EQ(Kind(2, 3), kTrapFigureWithRock) << "the rock pushed into the fire";
    EXPECT_EQ(rows(), (std::vector<std::string>{"..F..", ".BFBB", "..F..", "..F..", "....."}));
}

TEST_F(TrapBoardTest, BadStepAcrossARowOfFire)
{
    // The fire from (4, 1) shoots left along row 1; an obstacle in between lets
    // the fire pass in the safe map but hides the fire figure from the character.
    struct Case
    {
        const char* name;
        std::string extra;
        bool fired;
    };
    const Case cases[] = {
        {"open row", "", true},
        {"obstacle between", "<Obstacle row=\"2\" col=\"4\"/>", false},
    };
    for (const Case& c : cases)
    {
        TrapTestStage stage;
        ASSERT_TRUE(stage.Start(
            TrapLevelXml(5, "<Character row=\"3\" col=\"2\"/><FigureFire row=\"2\" col=\"5\" dir=\"l\"/>" + c.extra)))
            << stage.error;
        stage.board.TryMove(kTrapUp);
        EXPECT_EQ(stage.board.GetCharacter(), (TrapCell{1, 2})) << c.name;
        EXPECT_TRUE(stage.effects.Has("scene text BadMove 1.00")) << c.name;
        EXPECT_EQ(stage.effects.Has("fire at character from 4,1"), c.fired) << c.name;
    }
}

TEST_F(TrapBoardTest, TracingAFireLine)
{
    // Fire along row 0 from (0, 0): a small figure at (2, 0), a rock at (3, 0).
    ASSERT_TRUE(s.Load(TrapLevelXml(6, "<Character row=\"6\" col=\"1\"/>"
                                       "<FigureFire row=\"1\" col=\"1\" dir=\"p\"/>"
                                       "<FigureSmall row=\"1\" col=\"3\"/>"
                                       "<FigureWithRock row=\"1\" col=\"4\"/>")))
        << s.error;
    TrapFireLine& line = *s.board.FireLines()[0];
    line.shots = 4;
    // Silent: the rock stops the line without a change, and the shots start again.
    EXPECT_FALSE(s.board.TraceFireLine(line, true));
    EXPECT_EQ(line.shots, 0);
    EXPECT_TRUE(line.blocked);
    EXPECT_EQ(line.reach, 3);
    EXPECT_EQ(line.length, 2);
    EXPECT_EQ(line.hitX, 3);
    EXPECT_EQ(line.hitY, 0);
    // Traced again with nothing moved, the line stays quiet.
    EXPECT_FALSE(s.board.TraceFireLine(line, false));
    EXPECT_EQ(line.reach, 3);

    // A line whose fire figure stands off the board traces nothing.
    TrapFireLine off;
    off.x = 6;
    off.changed = true;
    EXPECT_FALSE(s.board.TraceFireLine(off, false));
    EXPECT_TRUE(off.changed);
}
