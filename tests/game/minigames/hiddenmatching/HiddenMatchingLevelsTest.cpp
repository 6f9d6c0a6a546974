// The level file of the hidden-matching game: what a read stores in the size table, what it
// refuses, and when the file is read again.
#include "game/minigames/hiddenmatching/HiddenMatchingLevels.h"

#include "support/TempDir.h"
#include "tests/game/minigames/common/LogLines.h"

#include <gtest/gtest.h>

#include <string>

namespace HiddenMatchingLevelsTest
{
class HiddenMatchingLevelsTest : public LogLinesTest
{
protected:
    void SetUp() override
    {
        LogLinesTest::SetUp();
        ResetHiddenMatchingLevels();
    }
    void TearDown() override
    {
        ResetHiddenMatchingLevels();
        LogLinesTest::TearDown();
    }
    bool Load(const std::string& xml) { return LoadLevels(dir.Write("LevelsDefinition.xml", xml).c_str()); }
    static std::string File(const std::string& levels)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<HiddenMatchingElements>\n" + levels +
               "</HiddenMatchingElements>\n";
    }
    static std::string Level(int nr, int row, int col)
    {
        return "<Level nr=\"" + std::to_string(nr) + "\" row=\"" + std::to_string(row) + "\" col=\"" +
               std::to_string(col) + "\"/>\n";
    }
    bool Logged(const std::string& text) const
    {
        for (const std::string& line : mLogLines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    PloxTest::TempDir dir;
};

TEST_F(HiddenMatchingLevelsTest, BothStagesAreReadOnceAndEntriesApplyInOrder)
{
    // Stage 3 and 0 are passed over; the second entry of stage 1 wins.
    ASSERT_TRUE(Load("<!-- sizes -->\n<?pi here?>\n" +
                     File(Level(1, 4, 4) + Level(2, 3, 3) + Level(3, 9, 9) + Level(0, 9, 9) + Level(1, 2, 2))));
    EXPECT_TRUE(gbLevelsLoaded);
    EXPECT_EQ(LevelSizeOfStage(0).miCols, 2);
    EXPECT_EQ(LevelSizeOfStage(0).miRows, 2);
    EXPECT_EQ(LevelSizeOfStage(1).miCols, 3);
    EXPECT_EQ(LevelSizeOfStage(1).miRows, 3);
    EXPECT_TRUE(mLogLines.empty());
    // The next set-up reads nothing.
    EXPECT_FALSE(Load(File(Level(1, 5, 5))));
    EXPECT_EQ(LevelSizeOfStage(0).miCols, 2);
    // Stages outside the table read as no board.
    EXPECT_EQ(LevelSizeOfStage(2).miCols, 0);
    EXPECT_EQ(LevelSizeOfStage(-1).miRows, 0);
}

TEST_F(HiddenMatchingLevelsTest, ErrorsAreLoggedKeepWhatWasStoredAndAreReadAgain)
{
    struct Case
    {
        const char* what;
        std::string xml;
        const char* log;
        int rows1;
        int cols1;
    };
    const Case cases[] = {
        {"rows stored before the missing col", File("<Level nr=\"1\" row=\"3\"/>\n"), "Brak atrybtu 'col'", 3, 0},
        {"no nr", File("<Level row=\"3\" col=\"3\"/>\n"), "Brak atrybtu 'nr'", 0, 0},
        {"no row", File("<Level nr=\"1\" col=\"3\"/>\n"), "Brak atrybtu 'row'", 0, 0},
        {"a number that does not convert", File("<Level nr=\"1\" row=\"two\" col=\"3\"/>\n"),
         "Błąd parsowania wartości liczbowej", 0, 0},
        {"another child", File(Level(1, 2, 2) + "<Board/>\n"), "Nieoczekiwana sekcja 'Board'", 2, 2},
        {"another root", "<Levels>" + Level(1, 2, 2) + "</Levels>", "Oczekiwałem sekcji 'HiddenMatchingElements'", 0,
         0},
        {"text before the root", "words<HiddenMatchingElements/>", "Nieoczekiwana sekcja", 0, 0},
        {"a board too big for the window", File(Level(1, 13, 2)), "Nieprawidłowa wartość atrybutu 'row'", 0, 0},
        {"a negative size", File(Level(2, 2, -1)), "Nieprawidłowa wartość atrybutu 'col'", 0, 0},
    };
    for (const Case& c : cases)
    {
        ResetHiddenMatchingLevels();
        mLogLines.clear();
        EXPECT_FALSE(Load(c.xml)) << c.what;
        EXPECT_TRUE(Logged(c.log)) << c.what;
        EXPECT_FALSE(gbLevelsLoaded) << c.what;
        EXPECT_EQ(LevelSizeOfStage(0).miRows, c.rows1) << c.what;
        EXPECT_EQ(LevelSizeOfStage(0).miCols, c.cols1) << c.what;
    }
    // Not loaded: the next set-up reads the file again.
    EXPECT_TRUE(Load(File(Level(1, 2, 2))));
    EXPECT_TRUE(gbLevelsLoaded);
}

TEST_F(HiddenMatchingLevelsTest, MissingFileEmptyFileAndSyntaxErrors)
{
    EXPECT_FALSE(LoadLevels(dir.File("none.xml").c_str()));
    EXPECT_TRUE(Logged("Nie mozna otworzyc pliku"));
    EXPECT_FALSE(gbLevelsLoaded);

    // No root at all, or a syntax error before it: false, no log line, read again next time.
    mLogLines.clear();
    EXPECT_FALSE(Load("<?xml version=\"1.0\"?>\n<!-- nothing -->\n"));
    EXPECT_FALSE(Load("<HiddenMatch ing"));
    EXPECT_TRUE(mLogLines.empty());
    EXPECT_FALSE(gbLevelsLoaded);

    // A syntax error inside the root keeps the entries read so far and counts as read.
    EXPECT_TRUE(Load("<HiddenMatchingElements>\n" + Level(1, 2, 2) + "<Level nr=\"2\" row=\"3\" col=\"3\"\n"));
    EXPECT_TRUE(gbLevelsLoaded);
    EXPECT_EQ(LevelSizeOfStage(0).miCols, 2);
}
} // namespace HiddenMatchingLevelsTest
