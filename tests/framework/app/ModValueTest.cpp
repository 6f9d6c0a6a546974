/*
 * Checks that a literal written as a tagged use in a source file can be changed and read again
 * while the program runs. The fixture writes a small source text to a temporary file, makes
 * records that point at lines of it, has the file reparsed and compares what the typed getters
 * then return, while message boxes collect in a recording object. The source is written before its
 * records are made, since their location strings contain its path, and each record is initialised,
 * by a getter or by hand, before the reparse. The time of the last change is global state, so the
 * fixture sets it before each of its tests and puts it to 0 afterwards.
 */
#include "AppTestSupport.h"
#include "framework/base/StringHelpers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The tags are asked for, and their header comes after every other one.
#define PLOX_MOD_VALUE_TAGS
#include "framework/app/ModValue.h"

namespace
{

// A temporary source file with records at given lines, as the tag macro
// would make them for it.
class ModValueFixture : public ::testing::Test
{
protected:
    // A low time, against which a file just written counts as changed: the first reparse can
    // return true, and a second one without an edit returns false.
    void SetUp() override { Plox::SetModValueLastChangeTime(1); }
    void TearDown() override
    {
        records.clear();
        Plox::SetModValueLastChangeTime(0);
    }

    // Each call overwrites the same file, so records made earlier still point at it after an edit.
    std::string WriteSource(const std::string& text) { return path = dir.Write("tuning.cpp", text); }
    Plox::ModValueRecord& AddRecord(int id, int line)
    {
        records.push_back(
            std::make_unique<Plox::ModValueRecord>(path + std::to_string(id) + "," + std::to_string(line)));
        return *records.back();
    }
    bool Reparse() { return Plox::RereadModValues(dialogs); }

    PloxTest::TempDir dir;
    std::string path;
    std::vector<std::unique_ptr<Plox::ModValueRecord>> records;
    AppTest::RecordingDialogs dialogs;
};

} // namespace

TEST(ModValueLocationTest, SplitsThePathFromIdAndLine)
{
    struct Case
    {
        const char* text;
        bool ok;
        const char* path;
        int id, line;
    };
    const Case cases[] = {
        {"src/a.cpp3,41", true, "src/a.cpp", 3, 41},
        {"x,1,2", true, "x,", 1, 2},      // only one comma is passed
        {"src/a.cpp", false, "", 0, 0},   // no trailing digits
        {"12,34", false, "", 0, 0},       // nothing left for the path
        {"src/a.cpp17", false, "", 0, 0}, // one number only
    };
    for (const Case& c : cases)
    {
        std::string text = c.text;
        int id = -1;
        int line = -1;
        EXPECT_EQ(Plox::ParseModValueLocation(text, &id, &line), c.ok) << c.text;
        if (c.ok)
        {
            EXPECT_EQ(text, c.path);
            EXPECT_EQ(id, c.id);
            EXPECT_EQ(line, c.line);
        }
    }
}

TEST_F(ModValueFixture, AnEditedIntegerIsReadAfterTheReparse)
{
    WriteSource("int a()\n{\n    return M(5);\n}\n");
    Plox::ModValueRecord& record = AddRecord(0, 3);
    // This first read returns the default passed in. After the reparse the stored value counts and
    // the 5 is ignored.
    EXPECT_EQ(Plox::GetModInt(record, 5), 5);
    WriteSource("int a()\n{\n    return M(7);\n}\n");
    EXPECT_TRUE(Reparse());
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(Plox::GetModInt(record, 5), 7);
    // An integer literal does not set the double value.
    EXPECT_EQ(Plox::GetModDouble(record, 5.0), 0.0);

    // Unchanged since: the values are parsed and stored again, but the
    // warning names the file and the result is false.
    EXPECT_FALSE(Reparse());
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].caption, L"MODVAL WARNING!");
    const std::wstring& warning = dialogs.boxes[0].text;
    // Searching backwards from position 0 can match only there, so this tests how the text begins.
    EXPECT_EQ(warning.rfind(L"WARNING: No file changes detected.  Files parsed: \r\n  ", 0), 0u);
    EXPECT_NE(warning.find(Plox::NarrowToWide(path)), std::wstring::npos);
    EXPECT_EQ(Plox::GetModInt(record, 5), 7);
}

TEST_F(ModValueFixture, LiteralsOfEachKindAndUsesSharingALine)
{
    WriteSource("x = M(1.5f) + M2(-12) + M(0x1F);\n"
                "s = M(\"say \\\"hi\\\"\\t\");\n"
                "d = M(-3.25);\n");
    Plox::ModValueRecord& f = AddRecord(0, 1);
    Plox::ModValueRecord& i = AddRecord(1, 1);
    Plox::ModValueRecord& h = AddRecord(2, 1);
    Plox::ModValueRecord& s = AddRecord(3, 2);
    Plox::ModValueRecord& d = AddRecord(4, 3);
    for (Plox::ModValueRecord* r : {&f, &i, &h, &s, &d})
        Plox::InitModValue(*r);
    EXPECT_TRUE(Reparse());
    EXPECT_FLOAT_EQ(Plox::GetModFloat(f, 0.0f), 1.5f);
    EXPECT_EQ(Plox::GetModInt(i, 0), -12);
    EXPECT_EQ(Plox::GetModInt(h, 0), 31);
    EXPECT_EQ(Plox::GetModString(s, ""), "say \"hi\"\t");
    // A string literal leaves the integer at 0, and the default of 9 no longer applies.
    EXPECT_EQ(Plox::GetModInt(s, 9), 0);
    EXPECT_DOUBLE_EQ(Plox::GetModDouble(d, 0.0), -3.25);
}

TEST_F(ModValueFixture, CommentsAndStringsHideTagsAndUsesWithoutRecordsAreSkipped)
{
    WriteSource("// M(1) in a comment\n"
                "/* M(2)\n"
                "   M(3) */ y = M(4);\n"
                "t = \"M(5)\"; z = M(6);\n"
                "w = M(8);\n" // line 5: no record
                "q = M(9);\n" //
                "M(10);\n");  // at the start of a line: not a tag
    Plox::ModValueRecord& onThree = AddRecord(0, 3);
    Plox::ModValueRecord& onFour = AddRecord(1, 4);
    Plox::ModValueRecord& onSix = AddRecord(2, 6);
    Plox::ModValueRecord& onSeven = AddRecord(3, 7);
    for (Plox::ModValueRecord* r : {&onThree, &onFour, &onSix, &onSeven})
        Plox::InitModValue(*r);
    EXPECT_TRUE(Reparse());
    EXPECT_EQ(Plox::GetModInt(onThree, 0), 4);
    EXPECT_EQ(Plox::GetModInt(onFour, 0), 6);
    EXPECT_EQ(Plox::GetModInt(onSix, 0), 9);
    EXPECT_EQ(Plox::GetModInt(onSeven, -1), -1);
}

TEST_F(ModValueFixture, ADecimalTooLargeForAnIntIsReadAsADouble)
{
    WriteSource("a = M(99999999999);\n");
    Plox::ModValueRecord& record = AddRecord(0, 1);
    Plox::InitModValue(record);
    EXPECT_TRUE(Reparse());
    // The value exceeds 2147483647, so the integer reads 0, not the default of 1.
    EXPECT_EQ(Plox::GetModInt(record, 1), 0);
    EXPECT_DOUBLE_EQ(Plox::GetModDouble(record, 0.0), 99999999999.0);
}

TEST_F(ModValueFixture, ErrorsShowOneBoxAndFail)
{
    struct Case
    {
        const char* source;
        const wchar_t* text;
    };
    const Case cases[] = {
        {"a = M(-0x10);\n", L"ERROR in %s on line 1.  Parsing Error."},       // hexadecimal takes no sign
        {"a = M(\"bad \\q\");\n", L"ERROR in %s on line 1.  Parsing Error."}, // unknown escape
        {"a = M(0x1FFFFFFFF);\n", L"ERROR in %s on line 1.  Parsing Error."}, // beyond 32 bits
        {"a = M(1);\nb = \"open\n", L"ERROR in %s on line 2: Error parsing quotes"},
        {"a = M(1);\n/* open\n", L"ERROR in %s on line 2: Error parsing c comment"},
        {"a = M(1);\n// open \\\n", L"ERROR in %s on line 2: Error parsing c++ comment"},
    };
    for (const Case& c : cases)
    {
        WriteSource(c.source);
        Plox::ModValueRecord& record = AddRecord(0, 1);
        Plox::InitModValue(record);
        dialogs.boxes.clear();
        EXPECT_FALSE(Reparse()) << c.source;
        ASSERT_EQ(dialogs.boxes.size(), 1u) << c.source;
        std::wstring expected = c.text;
        expected.replace(expected.find(L"%s"), 2, Plox::NarrowToWide(path));
        EXPECT_EQ(dialogs.boxes[0].text, expected);
        // The next case makes a record with the same path, id and line, so this one must go first.
        records.clear();
    }
}

TEST_F(ModValueFixture, AMissingFileIsAnError)
{
    path = dir.File("gone.cpp");
    Plox::ModValueRecord& record = AddRecord(0, 1);
    Plox::InitModValue(record);
    EXPECT_FALSE(Reparse());
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].caption, L"MODVAL ERROR!");
    EXPECT_EQ(dialogs.boxes[0].text,
              L"ERROR: Unable to open " + Plox::NarrowToWide(path) + L" for reparsing.");
}

TEST(ModValueTagTest, TheTagRegistersItsRecordAtStartUpAndReadsTheLiteral)
{
    // This very file holds the tagged uses: the reparse reads them from here.
    const int tuned = M(42);
    const double scale = M(0.5);
    EXPECT_EQ(tuned, 42);
    EXPECT_EQ(scale, 0.5);
    const auto& files = Plox::GetModValueFileMap();
    const auto file = files.find(__FILE__);
    ASSERT_NE(file, files.end());
    EXPECT_TRUE(file->second.needsParse);
    // The two uses above account for two records; a lower bound leaves room for further tags in
    // this file.
    EXPECT_GE(file->second.records.size(), 2u);
}
