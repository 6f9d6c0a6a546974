/*
 * Writes small level texts to a temporary file, passes it to LoadSlidersLevel and checks three
 * results: the return value, the log lines and what the builder received. RecordingBuilder keeps
 * the raw values where the parsing matters, while SlidersBoardBuilder is used where limits,
 * overlaps and the finished board matter. Failing loads are compared against the whole log, so one
 * missing or extra line fails the test. A failure can come after the board exists, which is why
 * some tests look at the builder even when the load returned false.
 */
#include "game/minigames/sliders/SlidersLevelReader.h"

#include "game/minigames/common/LogLines.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Records what the reader hands over.
class RecordingBuilder : public SlidersLevelBuilder
{
public:
    void CreateBoard(int dimension, int exitColumn) override
    {
        created = true;
        // The parameters hide the fields of the same name, so this-> is needed; without it they
        // would be assigned to themselves.
        this->dimension = dimension;
        this->exitColumn = exitColumn;
    }
    bool AddSlider(const SliderDefinition& slider) override
    {
        sliders.push_back(slider);
        // Accepts each block, so the list holds exactly what was read, with no overlap or size
        // rule applied by this builder.
        return true;
    }

    // Tells a board that was never created from one created with zeros, as the two numbers start
    // at 0 as well.
    bool created = false;
    int dimension = 0;
    int exitColumn = 0;
    std::vector<SliderDefinition> sliders;
};

class SlidersLevelReaderTest : public LogLinesTest
{
protected:
    // Returns the reader's own result. The builder belongs to the caller and can still be examined
    // after a failed load.
    bool Load(const std::string& text, SlidersLevelBuilder& builder)
    {
        return LoadSlidersLevel(mDir.Write("level.xml", text), builder);
    }

    PloxTest::TempDir mDir;
};

// The three blocks differ in form on purpose: one leaves out isHorizontal, one leaves out isKey
// and has a separate closing tag, and one spells its flags "TRUE" and "1". An XML comment between
// them must be skipped.
TEST_F(SlidersLevelReaderTest, ReadsTheBoardAndEveryBlock)
{
    RecordingBuilder builder;
    // A failed load prints the first log line as the reason; the empty check keeps the message
    // from indexing an empty list.
    ASSERT_TRUE(
        Load("<?xml version=\"1.0\"?>\n"
             "<SlidersLevelDefinition dimention=\"6\" exitPosition=\"4\">\n"
             "  <!-- the key -->\n"
             "  <slider row=\"1\" col=\"4\" goalRow=\"5\" goalCol=\"4\" length=\"2\" isKey=\"true\"/>\n"
             "  <slider row=\"3\" col=\"2\" goalRow=\"3\" goalCol=\"4\" isHorizontal=\"true\" length=\"3\">"
             "</slider>\n"
             "  <slider row=\"2\" col=\"1\" goalRow=\"2\" goalCol=\"1\" isHorizontal=\"TRUE\" length=\"2\""
             " isKey=\"1\"/>\n"
             "</SlidersLevelDefinition>\n",
             builder))
        << (mLogLines.empty() ? "" : mLogLines[0]);
    EXPECT_TRUE(builder.created);
    EXPECT_EQ(builder.dimension, 6);
    EXPECT_EQ(builder.exitColumn, 4);
    ASSERT_EQ(builder.sliders.size(), 3u);
    const SliderDefinition& key = builder.sliders[0];
    // Row 1, column 4 and goal row 5 all differ, so a mix-up between these attributes would show
    // here.
    EXPECT_EQ((std::vector<int>{key.row, key.column, key.goalRow, key.goalColumn, key.length}),
              (std::vector<int>{1, 4, 5, 4, 2}));
    EXPECT_TRUE(key.key);
    // This block has no isHorizontal attribute: a missing flag reads as false and, as the empty
    // log below shows, is not reported.
    EXPECT_FALSE(key.horizontal);
    EXPECT_TRUE(builder.sliders[1].horizontal);
    EXPECT_EQ(builder.sliders[1].length, 3);
    // Only the exact text "true" counts.
    EXPECT_FALSE(builder.sliders[2].horizontal);
    EXPECT_FALSE(builder.sliders[2].key);
    EXPECT_TRUE(mLogLines.empty());
}

// The root's name is checked before the builder is called, so a level of another minigame leaves
// no half-made board behind, even though its attributes have the right names.
TEST_F(SlidersLevelReaderTest, WrongRootBuildsNoBoard)
{
    RecordingBuilder builder;
    EXPECT_FALSE(Load("<TrapLevelDefinition dimention=\"5\" exitPosition=\"2\"/>", builder));
    EXPECT_FALSE(builder.created);
    EXPECT_EQ(mLogLines,
              std::vector<std::string>{"Błąd parsowania xml 'Oczekiwałem sekcji "
                                       "'SlidersLevelDefinition' a dostałem 'TrapLevelDefinition''"});
}

// Blocks go to the builder one at a time as they are read, and nothing is rolled back. The first
// block stays, the second fails for lack of a length, and the valid third one is never reached.
TEST_F(SlidersLevelReaderTest, MissingLengthStopsTheReadingButKeepsEarlierBlocks)
{
    SlidersBoardBuilder builder;
    EXPECT_FALSE(Load("<SlidersLevelDefinition dimention=\"5\" exitPosition=\"2\">"
                      "<slider row=\"1\" col=\"2\" goalRow=\"4\" goalCol=\"2\" length=\"2\" isKey=\"true\"/>"
                      "<slider row=\"3\" col=\"3\" goalRow=\"3\" goalCol=\"3\"/>"
                      "<slider row=\"5\" col=\"4\" goalRow=\"5\" goalCol=\"4\" length=\"2\"/>"
                      "</SlidersLevelDefinition>",
                      builder));
    EXPECT_EQ(mLogLines, std::vector<std::string>{"Błąd parsowania xml 'Brak atrybtu 'length''"});
    ASSERT_NE(builder.Board(), nullptr);
    EXPECT_EQ(builder.Board()->GetBlocks().size(), 1u);
    EXPECT_EQ(builder.Board()->GetExitColumn(), 2);
    // The exit lies one row below the board: with dimension 5 and exit column 2 it is cell (6, 2).
    EXPECT_EQ(builder.Board()->Cell(6, 2), kSliderExit);
}

// All three blocks stand upright in column 1. The first covers rows 1 and 2, the second rows 2 and
// 3, so they clash at row 2 and the second is dropped. The third covers rows 3 and 4 and fits only
// because the second is gone. An overlap is neither an error nor logged.
TEST_F(SlidersLevelReaderTest, OverlappingBlockIsDroppedSilently)
{
    SlidersBoardBuilder builder;
    EXPECT_TRUE(Load("<SlidersLevelDefinition dimention=\"4\" exitPosition=\"1\">"
                     "<slider row=\"1\" col=\"1\" goalRow=\"1\" goalCol=\"1\" length=\"2\"/>"
                     "<slider row=\"2\" col=\"1\" goalRow=\"3\" goalCol=\"1\" length=\"2\"/>"
                     "<slider row=\"3\" col=\"1\" goalRow=\"3\" goalCol=\"1\" length=\"2\" isKey=\"true\"/>"
                     "</SlidersLevelDefinition>",
                     builder));
    EXPECT_TRUE(mLogLines.empty());
    ASSERT_NE(builder.Board(), nullptr);
    EXPECT_EQ(builder.Board()->GetBlocks().size(), 2u);
    // The index counts the blocks kept, not those in the file: the key is third in the text but
    // has index 1.
    EXPECT_EQ(builder.Board()->FindKeySlider(), 1);
}

TEST_F(SlidersLevelReaderTest, RefusesFilesTheBoardCannotHold)
{
    const std::string key =
        "<slider row=\"1\" col=\"1\" goalRow=\"1\" goalCol=\"1\" length=\"2\" isKey=\"true\"/>";
    // Seven rows of three level blocks at columns 2, 4 and 6 make 21. With the key in column 1
    // none of them overlap, so no block is dropped silently and the count really passes 20. Their
    // shared goal cell does not get them refused.
    std::string twentyOne;
    for (int row = 1; row <= 7; ++row)
    {
        for (int column = 2; column <= 6; column += 2)
            twentyOne += "<slider row=\"" + std::to_string(row) + "\" col=\"" + std::to_string(column) +
                         "\" goalRow=\"1\" goalCol=\"1\" isHorizontal=\"true\" length=\"2\"/>";
    }
    struct Case
    {
        std::string root;
        std::string body;
        std::string line;
    };
    // Many of these blocks start on the key's own cells and would be dropped silently as overlaps,
    // so the expected errors also prove that length, position and goal are checked first. An
    // upright block of length 3 at row 4 would reach row 6 of 5. Row 2147483647 is the largest
    // 32-bit int, where adding the length to find the last row would overflow.
    const std::vector<Case> cases = {
        {"dimention=\"1\" exitPosition=\"1\"", "", "Board dimension 1 is outside 2 to 7"},
        {"dimention=\"8\" exitPosition=\"1\"", "", "Board dimension 8 is outside 2 to 7"},
        {"dimention=\"-3\" exitPosition=\"1\"", "", "Board dimension -3 is outside 2 to 7"},
        {"dimention=\"5\" exitPosition=\"0\"", "", "Exit column 0 is outside 1 to 5"},
        {"dimention=\"5\" exitPosition=\"6\"", "", "Exit column 6 is outside 1 to 5"},
        {"exitPosition=\"3\"", "", "Brak atrybtu 'dimention'"},
        {"dimention=\"5\"", "", "Brak atrybtu 'exitPosition'"},
        {"dimention=\"5\" exitPosition=\"3\"",
         "<slider row=\"1\" col=\"1\" goalRow=\"1\" goalCol=\"1\" length=\"4\"/>",
         "Block length 4 is not 2 or 3"},
        {"dimention=\"5\" exitPosition=\"3\"",
         "<slider row=\"1\" col=\"1\" goalRow=\"1\" goalCol=\"1\" length=\"1\"/>",
         "Block length 1 is not 2 or 3"},
        {"dimention=\"5\" exitPosition=\"3\"",
         "<slider row=\"4\" col=\"1\" goalRow=\"1\" goalCol=\"1\" length=\"3\"/>",
         "Block at row 4, column 1 lies outside the 5 x 5 board"},
        {"dimention=\"5\" exitPosition=\"3\"",
         "<slider row=\"0\" col=\"1\" goalRow=\"1\" goalCol=\"1\" length=\"2\"/>",
         "Block at row 0, column 1 lies outside the 5 x 5 board"},
        {"dimention=\"5\" exitPosition=\"3\"",
         "<slider row=\"1\" col=\"1\" goalRow=\"1\" goalCol=\"4\" isHorizontal=\"true\" length=\"3\"/>",
         "Block goal at row 1, column 4 lies outside the 5 x 5 board"},
        {"dimention=\"5\" exitPosition=\"3\"",
         "<slider row=\"1\" col=\"1\" goalRow=\"2000000000\" goalCol=\"1\" length=\"3\"/>",
         "Block goal at row 2000000000, column 1 lies outside the 5 x 5 board"},
        {"dimention=\"5\" exitPosition=\"3\"",
         "<slider row=\"2147483647\" col=\"1\" goalRow=\"1\" goalCol=\"1\" length=\"3\"/>",
         "Block at row 2147483647, column 1 lies outside the 5 x 5 board"},
        {"dimention=\"7\" exitPosition=\"3\"", twentyOne, "More than 20 blocks"},
        {"dimention=\"5\" exitPosition=\"3\"", "<block/>", "Nieoczekiwana sekcja 'block'"},
        {"dimention=\"5\" exitPosition=\"3\"",
         "<slider row=\"1\" col=\"1\" goalRow=\"1\" goalCol=\"1\" length=\"2\">x</slider>",
         "Nieoczekiwana sekcja 'x'"},
    };
    for (const Case& c : cases)
    {
        // The log gathers lines across cases, so it is emptied to let the comparison demand
        // exactly one line from this case.
        mLogLines.clear();
        SlidersBoardBuilder builder;
        EXPECT_FALSE(Load(
            "<SlidersLevelDefinition " + c.root + ">" + key + c.body + "</SlidersLevelDefinition>", builder))
            << c.line;
        EXPECT_EQ(mLogLines, std::vector<std::string>{"Błąd parsowania xml '" + c.line + "'"})
            << c.root << c.body;
    }

    // Bad numbers have a table of their own because their log line is fixed and names neither the
    // attribute nor the value.
    struct NumberCase
    {
        const char* root;
        const char* body;
    };
    // Covers text that is no number, a number with a trailing letter, which must not be read as 1,
    // and 99999999999, which does not fit a 32-bit int.
    for (const NumberCase& c :
         {NumberCase{"dimention=\"five\" exitPosition=\"1\"", ""},
          NumberCase{"dimention=\"5\" exitPosition=\"1\"",
                     "<slider row=\"1x\" col=\"1\" goalRow=\"1\" goalCol=\"1\" length=\"2\"/>"},
          NumberCase{"dimention=\"5\" exitPosition=\"1\"",
                     "<slider row=\"1\" col=\"1\" goalRow=\"1\" goalCol=\"1\" length=\"99999999999\"/>"}})
    {
        mLogLines.clear();
        SlidersBoardBuilder builder;
        EXPECT_FALSE(Load(std::string("<SlidersLevelDefinition ") + c.root + ">" + c.body +
                              "</SlidersLevelDefinition>",
                          builder));
        EXPECT_EQ(mLogLines, std::vector<std::string>{"Błąd parsowania wartości liczbowej"})
            << c.root << c.body;
    }
}

// Tries every proper prefix, from the empty file to the one lacking just the final '>'. Cuts after
// a complete slider matter most: the blocks read so far are valid, yet the load must fail because
// the root was never closed.
TEST_F(SlidersLevelReaderTest, CutOffFileIsNotTakenForAWholeLevel)
{
    const std::string whole =
        "<SlidersLevelDefinition dimention=\"5\" exitPosition=\"3\">"
        "<slider row=\"1\" col=\"3\" goalRow=\"4\" goalCol=\"3\" length=\"2\" isKey=\"true\"/>"
        "<slider row=\"2\" col=\"1\" goalRow=\"2\" goalCol=\"1\" length=\"2\"/>"
        "</SlidersLevelDefinition>";
    for (std::size_t size = 0; size < whole.size(); ++size)
    {
        // A new builder for each length keeps a board from an earlier prefix out of the result.
        SlidersBoardBuilder builder;
        EXPECT_FALSE(Load(whole.substr(0, size), builder)) << size;
    }
    SlidersBoardBuilder builder;
    EXPECT_TRUE(Load(whole, builder));
    EXPECT_EQ(builder.Board()->GetBlocks().size(), 2u);
}

// The path uses backslashes, and the instance and the stage are joined by underscores: "Third" and
// 2 end in _Third_2.xml.
TEST(SlidersLevelPathTest, NamesTheInstanceAndTheStage)
{
    EXPECT_EQ(SlidersLevelPath("Third", 2),
              "properties\\MinigameInstances\\SlidersMinigameLevels\\SlidersMinigameLevel_Third_2.xml");
}

} // namespace
