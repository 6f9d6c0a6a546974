/*
 * Checks how a trap level written as XML becomes a board, and how a bad file is refused. Tests
 * that read a level build its text with TrapLevelXml or by hand, pass it to the fixture's stage,
 * and then look at the board, the error text and the captured log lines. The fixture holds one
 * stage and one log for each test, so loading twice in a test shows what the second file replaces
 * and what it leaves alone. Two tests call the reader's static helpers directly and need no level.
 */
#include "framework/base/Log.h"
#include "TrapTestLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// GoogleTest builds a new fixture object for each test, so no board, error or log line carries
// over from one test to the next. Within a test they do accumulate unless the test clears them.
class TrapLevelReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The text is copied into a std::string, so the pointer need not outlive the call. The
        // lambda captures this, which ties the sink to the life of the fixture.
        SetLogSink([this](const char* line) { log.emplace_back(line); });
    }
    // The sink writes into a member of this fixture, so it has to be replaced before the fixture
    // is destroyed. A later log call would otherwise reach a vector that no longer exists.
    void TearDown() override { SetLogSink({}); }

    // Looks for a part of a line, so a test can name the telling words and leave out whatever the
    // logger puts around them.
    bool LogHas(const std::string& text) const
    {
        for (const std::string& line : log)
        {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    TrapTestStage stage;
    std::vector<std::string> log;
};
} // namespace

TEST_F(TrapLevelReaderTest, FileNameOfAStage)
{
    // The path is relative and uses backslashes; the set name comes before the stage number, so
    // "L" and 1 give "..._L_Stage_1.xml".
    EXPECT_EQ(TrapLevelReader::LevelFileName("L", 1),
              "properties\\MinigameInstances\\Trap\\TrapMinigameLevel_L_Stage_1.xml");
}

TEST_F(TrapLevelReaderTest, ReadsAFiveByFiveStage)
{
    // In the file the row comes first, but At takes the column first: row 2, column 1 is At(0, 1).
    // The two crystals sit in column 4 at rows 2 and 5 and point at each other with 3 and -3,
    // because a distance without a matching partner would refuse the file. The last argument of
    // TrapLevelXml is the number of stages left.
    ASSERT_TRUE(stage.Load(TrapLevelXml(5,
                                        "  <!-- the player -->\n"
                                        "  <Character row=\"2\" col=\"1\"/>\n"
                                        "  <FigureFire row=\"1\" col=\"3\" dir=\"d\"/>\n"
                                        "  <Obstacle row=\"5\" col=\"5\"/>\n"
                                        "  <FigureSmall row=\"3\" col=\"3\" not_movable=\"x\" destroyed=\"\"/>\n"
                                        "  <FigureWithRock row=\"4\" col=\"2\" block_fire=\"1,2\"/>\n"
                                        "  <Crystals row=\"2\" col=\"4\" distance=\"3\" vertical=\"true\"/>\n"
                                        "  <Crystals row=\"5\" col=\"4\" distance=\"-3\" vertical=\"true\"/>\n"
                                        "  <Hint number=\"1\" sx=\"2\" sy=\"4\" dx=\"3\" dy=\"4\" over=\"true\"/>\n",
                                        2)))
        << stage.error;
    const TrapBoard& board = stage.board;
    EXPECT_EQ(board.GetDimension(), 5);
    EXPECT_EQ(board.GetStagesLeft(), 2);
    // Files count from 1, the board from 0.
    EXPECT_EQ(board.At(0, 1).kind, kTrapCharacter);
    EXPECT_EQ(board.At(0, 1).x, 0);
    EXPECT_EQ(board.At(0, 1).y, 1);
    EXPECT_EQ(board.At(2, 0).kind, kTrapFireFigure);
    EXPECT_EQ(board.At(4, 4).kind, kTrapObstacle);
    EXPECT_EQ(board.At(2, 2).kind, kTrapSmallFigure);
    // The attribute's text here is "x", so this flag does not need the word "true" the way
    // "vertical" does.
    EXPECT_TRUE(board.At(2, 2).notMovable);
    EXPECT_TRUE(board.At(2, 2).destroyed);
    EXPECT_FALSE(board.At(2, 2).blockFire);
    EXPECT_EQ(board.At(1, 3).kind, kTrapFigureWithRock);
    // A place in "block_fire" is stored and does not set the flag.
    EXPECT_FALSE(board.At(1, 3).blockFire);
    EXPECT_EQ(board.At(1, 3).blockFirePlaces, (std::vector<TrapPlace>{{0.0f, 1.0f}}));
    EXPECT_EQ(board.At(3, 1).kind, kTrapCrystal);
    EXPECT_EQ(board.At(3, 1).distance, 3);
    EXPECT_TRUE(board.At(3, 1).vertical);
    // The sign gives the way to the partner: from row 5, a distance of -3 leads back to row 2,
    // where the other crystal holds 3.
    EXPECT_EQ(board.At(3, 4).distance, -3);
    EXPECT_EQ(board.At(1, 1).kind, kTrapEmpty);
    // An empty cell holds -1 as its x instead of its own column, so a cell's coordinates mean
    // something only when a piece stands there.
    EXPECT_EQ(board.At(1, 1).x, -1);

    // ASSERT leaves the test on failure, which keeps the index below from reaching into an empty
    // list.
    ASSERT_EQ(board.FireLines().size(), 1u);
    const TrapFireLine& line = *board.FireLines()[0];
    EXPECT_EQ(line.x, 2);
    EXPECT_EQ(line.y, 0);
    // The file's "d" is the direction down, and the line starts on the figure's own cell, column 2
    // and row 0.
    EXPECT_EQ(line.direction, kTrapDown);
    EXPECT_EQ(line.reach, 5);
    EXPECT_EQ(line.length, 5);
    EXPECT_FALSE(line.changed);

    ASSERT_EQ(board.Hints().Moves().size(), 1u);
    const TrapHintMove& move = *board.Hints().Moves()[0];
    EXPECT_EQ(move.number, 1);
    // Hint coordinates are floats, yet they are shifted by one like the cells: sx 2 becomes 1 and
    // sy 4 becomes 3.
    EXPECT_FLOAT_EQ(move.sourceX, 1.0f);
    EXPECT_FLOAT_EQ(move.sourceY, 3.0f);
    EXPECT_FLOAT_EQ(move.destX, 2.0f);
    EXPECT_FLOAT_EQ(move.destY, 3.0f);
    EXPECT_TRUE(move.over);
    EXPECT_FALSE(move.done);
    EXPECT_TRUE(stage.error.empty());
}

TEST_F(TrapLevelReaderTest, AttributeValues)
{
    // The two crystals in row 3 are partners only along the row, in columns 1 and 3. Reading
    // "True" as true would send the search down the column and the load would fail, so the load
    // itself already tests the rule. The crystal without a distance needs no partner.
    ASSERT_TRUE(stage.Load(TrapLevelXml(5, "<Character row=\"1\" col=\"1\"/>\n"
                                           // Only the exact text "true" is true.
                                           "<Crystals row=\"3\" col=\"1\" distance=\"2\" vertical=\"True\"/>\n"
                                           "<Crystals row=\"3\" col=\"3\" distance=\"-2\" vertical=\"True\"/>\n"
                                           // Places: the part that is not one is skipped.
                                           "<FigureSmall row=\"5\" col=\"1\" banned_places=\"2,3;x;4,1\"/>\n"
                                           "<FigureSmall row=\"5\" col=\"2\" block_fire=\"true\"/>\n"
                                           // A missing distance is 0 and a missing vertical false.
                                           "<Crystals row=\"1\" col=\"5\"/>\n"
                                           "<Hint sx=\"1\" sy=\"1\" dx=\"1\" dy=\"1\"/>\n")))
        << stage.error;
    const TrapBoard& board = stage.board;
    EXPECT_FALSE(board.At(0, 2).vertical);
    // "2,3;x;4,1" splits at the semicolons; each place is column, then row, less one, so the two
    // good parts give (1, 2) and (3, 0) in the order of the file.
    EXPECT_EQ(board.At(0, 4).bannedPlaces, (std::vector<TrapPlace>{{1.0f, 2.0f}, {3.0f, 0.0f}}));
    // Here "block_fire" holds the word "true" instead of a place, so the flag is set and the list
    // of places stays empty.
    EXPECT_TRUE(board.At(1, 4).blockFire);
    EXPECT_TRUE(board.At(1, 4).blockFirePlaces.empty());
    EXPECT_EQ(board.At(4, 0).distance, 0);
    EXPECT_FALSE(board.At(4, 0).vertical);
    // A hint without a number is accepted and gets 0, while sx, sy, dx and dy are required.
    EXPECT_EQ(board.Hints().Moves()[0]->number, 0);
    EXPECT_FALSE(board.Hints().Moves()[0]->over);
}

TEST_F(TrapLevelReaderTest, PlaceTexts)
{
    struct Case
    {
        const wchar_t* text;
        bool ok;
        float x;
        float y;
    };
    // Blanks around a number are accepted here, though "row" and "col" refuse them. The board's
    // size plays no part, so "0,-2" parses to (-1, -3). Exactly two whole numbers are needed, and
    // one too large for an int fails instead of wrapping.
    const Case cases[] = {
        {L"2,3", true, 1.0f, 2.0f}, {L" 4 , 1 ", true, 3.0f, 0.0f}, {L"0,-2", true, -1.0f, -3.0f},
        {L"x", false, 0, 0},        {L"1,2,3", false, 0, 0},         {L"1,", false, 0, 0},
        {L",1", false, 0, 0},       {L"1.5,2", false, 0, 0},         {L"", false, 0, 0},
        {L"true", false, 0, 0},     {L"99999999999,1", false, 0, 0},
    };
    for (const Case& c : cases)
    {
        // No expected place contains -7, so a successful parse that left either coordinate
        // unwritten would show up in the comparison.
        TrapPlace place{-7.0f, -7.0f};
        // The message gives the index of the case, found by subtracting the array's start from the
        // element's address. This works because the loop variable is a reference into the array,
        // not a copy.
        EXPECT_EQ(TrapLevelReader::ParsePlace(c.text, place), c.ok) << "case " << (&c - cases);
        if (c.ok)
        {
            EXPECT_EQ(place, (TrapPlace{c.x, c.y}));
        }
    }
}

TEST_F(TrapLevelReaderTest, NestedHintsAreSubMoves)
{
    // Four hints are written, but two lie inside the first. After its closing tag the next hint is
    // a top-level move again, so the result is two moves, the first with two sub-moves.
    ASSERT_TRUE(stage.Load(TrapLevelXml(5, "<Character row=\"1\" col=\"1\"/>\n"
                                           "<Hint sx=\"2\" sy=\"2\" dx=\"2\" dy=\"4\">\n"
                                           "  <Hint sx=\"2\" sy=\"2\" dx=\"2\" dy=\"3\" over=\"true\"/>\n"
                                           "  <Hint sx=\"2\" sy=\"2\" dx=\"3\" dy=\"2\"/>\n"
                                           "</Hint>\n"
                                           "<Hint sx=\"3\" sy=\"3\" dx=\"4\" dy=\"3\"/>\n")))
        << stage.error;
    const auto& moves = stage.board.Hints().Moves();
    ASSERT_EQ(moves.size(), 2u);
    ASSERT_EQ(moves[0]->subMoves.size(), 2u);
    EXPECT_TRUE(moves[0]->subMoves[0]->over);
    // The sub-moves keep the file's order, and their coordinates are shifted as well: dx 3 becomes
    // 2.
    EXPECT_FLOAT_EQ(moves[0]->subMoves[1]->destX, 2.0f);
    EXPECT_TRUE(moves[1]->subMoves.empty());
}

TEST_F(TrapLevelReaderTest, OrphanNestedHintIsATopLevelMove)
{
    // A hint inside a cell element with no move before it has nothing to belong to.
    ASSERT_TRUE(stage.Load(TrapLevelXml(5, "<Character row=\"1\" col=\"1\">\n"
                                           "  <Hint sx=\"2\" sy=\"2\" dx=\"2\" dy=\"4\"/>\n"
                                           "</Character>\n")))
        << stage.error;
    // The hint is kept as a move of its own; it is neither dropped nor a reason to refuse the
    // file.
    ASSERT_EQ(stage.board.Hints().Moves().size(), 1u);
    EXPECT_TRUE(stage.board.Hints().Moves()[0]->subMoves.empty());
}

TEST_F(TrapLevelReaderTest, LaterPieceReplacesEarlierOnTheSameCell)
{
    // Two pieces on one cell are not an error. Both name row 3, column 3, which is At(2, 2), and
    // the one read last stays.
    ASSERT_TRUE(stage.Load(TrapLevelXml(5, "<Character row=\"1\" col=\"1\"/>\n"
                                           "<Obstacle row=\"3\" col=\"3\"/>\n"
                                           "<FigureSmall row=\"3\" col=\"3\"/>\n")))
        << stage.error;
    EXPECT_EQ(stage.board.At(2, 2).kind, kTrapSmallFigure);
}

TEST_F(TrapLevelReaderTest, UnknownFireDirectionIsLoggedAndIgnored)
{
    ASSERT_TRUE(stage.Load(TrapLevelXml(5, "<Character row=\"1\" col=\"1\"/>\n"
                                           "<FigureFire row=\"3\" col=\"3\" dir=\"x\"/>\n"
                                           "<FigureFire row=\"4\" col=\"3\" dir=\"p\"/>\n")))
        << stage.error;
    // Only the second figure adds a line, so index 0 belongs to the one with "p". The first still
    // stands on its cell, as the check of At(2, 2) shows.
    ASSERT_EQ(stage.board.FireLines().size(), 1u);
    EXPECT_EQ(stage.board.FireLines()[0]->direction, kTrapRight);
    EXPECT_EQ(stage.board.At(2, 2).kind, kTrapFireFigure);
    EXPECT_TRUE(LogHas("unknown fire direction 'x'"));
}

TEST_F(TrapLevelReaderTest, PieceOffTheBoardIsLeftOutButItsFireLineStays)
{
    // Row 6 is one past the end of a board of five. The obstacle takes the lowest and highest int,
    // where subtracting one from the row would overflow, and the load must still succeed.
    ASSERT_TRUE(stage.Load(TrapLevelXml(5, "<Character row=\"1\" col=\"1\"/>\n"
                                           "<FigureFire row=\"6\" col=\"2\" dir=\"g\"/>\n"
                                           "<Obstacle row=\"-2147483648\" col=\"2147483647\"/>\n")))
        << stage.error;
    ASSERT_EQ(stage.board.FireLines().size(), 1u);
    // The line keeps the shifted row 5, although the last row of the board is 4, so code that
    // walks the fire lines must expect a start outside the cells.
    EXPECT_EQ(stage.board.FireLines()[0]->y, 5);
    EXPECT_TRUE(LogHas("lies off the board"));
    // The line off the board traces nothing.
    EXPECT_FALSE(stage.board.TraceFireLine(*stage.board.FireLines()[0], false));
}

TEST_F(TrapLevelReaderTest, WrongRootLoadsNothing)
{
    // A good level goes in first, so that the refused one has something it could damage.
    ASSERT_TRUE(stage.Load(TrapLevelXml(5, "<Character row=\"1\" col=\"1\"/>\n")));
    // This file differs in size as well, 3 against 5, so a reader that resized the board before
    // checking the root's name would be caught below.
    EXPECT_FALSE(stage.Load("<TrapLevel dimention=\"3\" stages_left=\"1\"><Character row=\"1\" col=\"1\"/></TrapLevel>"));
    EXPECT_EQ(stage.error, "Oczekiwałem sekcji 'TrapLevelDefinition' a dostałem 'TrapLevel'");
    EXPECT_TRUE(LogHas("Błąd parsowania xml 'Oczekiwałem sekcji 'TrapLevelDefinition' a dostałem 'TrapLevel''"));
    // The board of the previous file is untouched.
    EXPECT_EQ(stage.board.GetDimension(), 5);
    EXPECT_EQ(stage.board.At(0, 0).kind, kTrapCharacter);
}

TEST_F(TrapLevelReaderTest, MissingFile)
{
    // The reader works on a board it is given and keeps its own error text, so this test can ask
    // for a path where no file exists.
    TrapLevelReader reader(stage.board);
    EXPECT_FALSE(reader.LoadLevel(stage.dir.File("none.xml")));
    EXPECT_EQ(reader.GetError(), "Nie mozna otworzyc pliku '" + stage.dir.File("none.xml") + "'");
}

// Each case must make the load return false, give a telling error text and write to the log. The
// cases go from the root and its attributes through cells, crystals and the character count to
// hints and broken XML.
TEST_F(TrapLevelReaderTest, DamagedFilesGiveCleanErrors)
{
    // A valid level needs exactly one character. Adding this one lets a case fail for the fault it
    // is about and not for the count.
    const std::string character = "<Character row=\"1\" col=\"1\"/>";
    struct Case
    {
        std::string xml;
        std::string error; // a part of the error text
    };
    // A crystal's partner must exist, lie on the board and agree on the axis: columns 2 and 4 with
    // 2 and -2 still fail when only one is vertical. Hint coordinates must be whole numbers from 1
    // to the board's size, so 6 fails on five cells. "nan" is listed because NaN compares false
    // with every bound, and a plain "below or above" test would let it pass.
    const std::vector<Case> cases = {
        {"", "No 'TrapLevelDefinition' section"},
        {"just text<TrapLevelDefinition/>", "Nieoczekiwana sekcja 'just text'"},
        {"<TrapLevelDefinition stages_left=\"1\">" + character + "</TrapLevelDefinition>",
         "Brak atrybtu 'dimention'"},
        {"<TrapLevelDefinition dimention=\"5\">" + character + "</TrapLevelDefinition>",
         "Brak atrybtu 'stages_left'"},
        {"<TrapLevelDefinition dimention=\"five\" stages_left=\"1\"/>",
         "Błąd parsowania wartości liczbowej: attribute 'dimention' = 'five'"},
        {"<TrapLevelDefinition dimention=\"0\" stages_left=\"1\"/>", "Attribute 'dimention' is 0"},
        {"<TrapLevelDefinition dimention=\"11\" stages_left=\"1\"/>", "Attribute 'dimention' is 11"},
        {"<TrapLevelDefinition dimention=\"-5\" stages_left=\"1\"/>", "Attribute 'dimention' is -5"},
        {"<TrapLevelDefinition dimention=\"99999999999\" stages_left=\"1\"/>", "wartości liczbowej"},
        {"<TrapLevelDefinition dimention=\"5\" stages_left=\"0\"/>", "Attribute 'stages_left' is 0"},
        {"<TrapLevelDefinition dimention=\"5\" stages_left=\"-2147483648\"/>", "Attribute 'stages_left'"},
        {TrapLevelXml(5, "<Character col=\"1\"/>"), "Brak atrybtu 'row'"},
        {TrapLevelXml(5, "<Character row=\"1\"/>"), "Brak atrybtu 'col'"},
        {TrapLevelXml(5, "<Character row=\"1 \" col=\"1\"/>"), "attribute 'row' = '1 '"},
        {TrapLevelXml(5, "<Character row=\"1\" col=\"0x1\"/>"), "attribute 'col' = '0x1'"},
        {TrapLevelXml(5, character + "<Crystals row=\"2\" col=\"2\" distance=\"abc\"/>"),
         "attribute 'distance' = 'abc'"},
        {TrapLevelXml(5, character + "<Crystals row=\"2\" col=\"2\" distance=\"5\"/>"),
         "Attribute 'distance' of 'Crystals' at row 2, column 2 is 5"},
        {TrapLevelXml(5, character + "<Crystals row=\"2\" col=\"2\" distance=\"-2147483648\"/>"),
         "Attribute 'distance'"},
        {TrapLevelXml(5, character + "<Crystals row=\"2\" col=\"2\" distance=\"2\"/>"),
         "The crystal at row 2, column 2 has no partner 2 cells along the row"},
        {TrapLevelXml(5, character + "<Crystals row=\"2\" col=\"2\" distance=\"2\"/>"
                                     "<Crystals row=\"2\" col=\"4\" distance=\"-2\" vertical=\"true\"/>"),
         "has no partner"},
        {TrapLevelXml(5, character + "<Crystals row=\"2\" col=\"4\" distance=\"2\"/>"), "has no partner"},
        {TrapLevelXml(5, "<Obstacle row=\"1\" col=\"1\"/>"), "The board holds 0 characters"},
        {TrapLevelXml(5, character + "<Character row=\"2\" col=\"1\"/>"), "The board holds 2 characters"},
        {TrapLevelXml(5, character + "<Statue row=\"2\" col=\"1\"/>"), "Nieoczekiwana sekcja 'Statue'"},
        {TrapLevelXml(5, character + "<Hint sy=\"1\" dx=\"1\" dy=\"2\"/>"), "Brak atrybtu 'sx'"},
        {TrapLevelXml(5, character + "<Hint sx=\"1\" dx=\"1\" dy=\"2\"/>"), "Brak atrybtu 'sy'"},
        {TrapLevelXml(5, character + "<Hint sx=\"1\" sy=\"1\" dy=\"2\"/>"), "Brak atrybtu 'dx'"},
        {TrapLevelXml(5, character + "<Hint sx=\"1\" sy=\"1\" dx=\"1\"/>"), "Brak atrybtu 'dy'"},
        {TrapLevelXml(5, character + "<Hint sx=\"1\" sy=\"1\" dx=\"1\" dy=\"up\"/>"), "attribute 'dy' = 'up'"},
        {TrapLevelXml(5, character + "<Hint sx=\"1\" sy=\"1\" dx=\"1\" dy=\"6\"/>"),
         "Attribute 'dy' of 'Hint' is '6'"},
        {TrapLevelXml(5, character + "<Hint sx=\"0\" sy=\"1\" dx=\"1\" dy=\"2\"/>"),
         "Attribute 'sx' of 'Hint' is '0'"},
        {TrapLevelXml(5, character + "<Hint sx=\"1.5\" sy=\"1\" dx=\"1\" dy=\"2\"/>"),
         "Attribute 'sx' of 'Hint' is '1.5'"},
        {TrapLevelXml(5, character + "<Hint sx=\"nan\" sy=\"1\" dx=\"1\" dy=\"2\"/>"), "Attribute 'sx'"},
        {TrapLevelXml(5, character + "<Hint sx=\"1e300\" sy=\"1\" dx=\"1\" dy=\"2\"/>"), "Attribute 'sx'"},
        {TrapLevelXml(5, character + "<Hint number=\"one\" sx=\"1\" sy=\"1\" dx=\"1\" dy=\"2\"/>"),
         "attribute 'number' = 'one'"},
        {"<TrapLevelDefinition dimention=\"5\" stages_left=\"1\">" + character, "ends inside 'TrapLevelDefinition'"},
        {"<TrapLevelDefinition dimention=\"5\" stages_left=\"1\">" + character + "</Character>", "Bad XML"},
        {TrapLevelXml(5, character) + "<TrapLevelDefinition dimention=\"5\" stages_left=\"1\"/>",
         "Nieoczekiwana sekcja 'TrapLevelDefinition'"},
        {"<TrapLevelDefinition dimention=\"5\" stages_left=\"1\">\x01</TrapLevelDefinition>", "Bad XML"},
    };
    for (const Case& c : cases)
    {
        // Without this, a line logged by an earlier case would satisfy the log check of a later
        // one that logged nothing.
        log.clear();
        // A new stage for each case keeps pieces and error text of the case before from affecting
        // this one.
        TrapTestStage damaged;
        EXPECT_FALSE(damaged.Load(c.xml)) << c.xml;
        EXPECT_NE(damaged.error.find(c.error), std::string::npos) << c.xml << "\n gave: " << damaged.error;
        // Every refusal reaches the log.
        EXPECT_FALSE(log.empty()) << c.xml;
    }
}

TEST_F(TrapLevelReaderTest, WhatWasReadBeforeAnErrorStays)
{
    // Reading stops at the obstacle whose row is "x". A failed load can therefore leave a partly
    // filled board, and the caller has to go by the return value and not by what the board holds.
    EXPECT_FALSE(stage.Load(TrapLevelXml(5, "<Character row=\"1\" col=\"1\"/>\n"
                                            "<FigureFire row=\"2\" col=\"2\" dir=\"p\"/>\n"
                                            "<Hint sx=\"2\" sy=\"2\" dx=\"2\" dy=\"4\"/>\n"
                                            "<Obstacle row=\"x\" col=\"3\"/>\n"
                                            "<Obstacle row=\"4\" col=\"4\"/>\n")));
    EXPECT_EQ(stage.board.At(0, 0).kind, kTrapCharacter);
    EXPECT_EQ(stage.board.At(1, 1).kind, kTrapFireFigure);
    EXPECT_EQ(stage.board.FireLines().size(), 1u);
    EXPECT_EQ(stage.board.Hints().Moves().size(), 1u);
    // The obstacle at row 4, column 4 is valid, but it comes after the error and is never placed.
    EXPECT_EQ(stage.board.At(3, 3).kind, kTrapEmpty);
}

TEST_F(TrapLevelReaderTest, ANewStageDropsTheOldLinesAndHints)
{
    ASSERT_TRUE(stage.Load(TrapLevelXml(5, "<Character row=\"1\" col=\"1\"/>\n"
                                           "<FigureFire row=\"2\" col=\"2\" dir=\"p\"/>\n"
                                           "<Hint sx=\"2\" sy=\"2\" dx=\"2\" dy=\"4\"/>\n")));
    // The second level has neither figures nor hints, so anything found in those lists would come
    // from the first one. The board also shrinks from 5 to 3 cells a side.
    ASSERT_TRUE(stage.Load(TrapLevelXml(3, "<Character row=\"3\" col=\"1\"/>\n")));
    EXPECT_EQ(stage.board.GetDimension(), 3);
    EXPECT_TRUE(stage.board.FireLines().empty());
    EXPECT_TRUE(stage.board.Hints().Moves().empty());
    // Row 3, column 1 is the last row of the smaller board, which shows that positions are taken
    // against the new size.
    EXPECT_EQ(stage.board.At(0, 2).kind, kTrapCharacter);
}
