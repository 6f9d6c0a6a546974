/*
 * Runs level-reading code inside RunLevelReader, which turns an exception into a false result and
 * one log line, and checks both the result and the exact line. The tests go from bare throws to
 * real files: each writes a small XML text to a temporary directory, reads its root element with
 * LevelReader and then takes attributes from it. Required numbers, optional flags, text encoding
 * and malformed roots are covered this way.
 */
#include "game/minigames/common/LevelReader.h"

#include "game/minigames/common/LogLines.h"
#include "support/TempDir.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using LevelReaderTest = LogLinesTest;

TEST_F(LevelReaderTest, CatchesTheThreeKindsOfErrorWithTheirOwnLine)
{
    // The return type is spelled out because a lambda that only throws would otherwise be deduced
    // as void.
    EXPECT_FALSE(RunLevelReader([]() -> bool { ThrowLevelError("Brak atrybtu '%s'", "row"); }));
    // lexical_cast must consume the whole text, so the trailing "a" makes it throw although 12
    // could be read.
    EXPECT_FALSE(RunLevelReader([]() -> bool { return boost::lexical_cast<int>(std::wstring(L"12a")) > 0; }));
    EXPECT_FALSE(RunLevelReader([]() -> bool { throw std::out_of_range("x"); }));
    EXPECT_TRUE(RunLevelReader([] { return true; }));
    // Four calls leave three lines, in call order: the successful one logs nothing.
    EXPECT_EQ(mLogLines, (std::vector<std::string>{"Błąd parsowania xml 'Brak atrybtu 'row''",
                                                   "Błąd parsowania wartości liczbowej",
                                                   "Nieznany błąd parsowania xml"}));
}

TEST_F(LevelReaderTest, ErrorTextIsCutToItsBuffer)
{
    const std::string longName(3000, 'x');
    try
    {
        ThrowLevelError("Nie mozna otworzyc pliku '%s'", longName.c_str());
        FAIL();
    }
    catch (const LevelError& error)
    {
        // Uncut, the message would have 3027 characters: 26 before the name, 3000 of the name and
        // the closing quote.
        EXPECT_EQ(std::string(error.what()).size(), 1023u);
    }
}

TEST_F(LevelReaderTest, MissingFileIsALevelError)
{
    PloxTest::TempDir dir;
    const std::string path = dir.File("none.xml");
    EXPECT_FALSE(RunLevelReader(
        [&]
        {
            // The constructor itself has to throw: nothing is read from the reader, and the lambda
            // would otherwise return true.
            LevelReader reader(path);
            return true;
        }));
    ASSERT_EQ(mLogLines.size(), 1u);
    EXPECT_EQ(mLogLines[0], "Błąd parsowania xml 'Nie mozna otworzyc pliku '" + path + "''");
}

// Reads the root of a file and then one required int and one bool of it.
bool ReadRootOf(const PloxTest::TempDir& dir, const std::string& text, int* number = nullptr,
                bool* flag = nullptr)
{
    const std::string path = dir.Write("level.xml", text);
    return RunLevelReader(
        [&]
        {
            // The temporary reader is gone after this statement; the attributes below are taken
            // from the item alone.
            const Plox::XMLItem root = LevelReader(path).ReadRoot(L"Root");
            // A null pointer skips its attribute, so "n" is required only when the caller asks for
            // the number.
            if (number != nullptr)
                *number = RequiredIntAttribute(root, L"n");
            if (flag != nullptr)
                *flag = OptionalBoolAttribute(root, L"b");
            return true;
        });
}

TEST_F(LevelReaderTest, RootElementAndItsAttributes)
{
    PloxTest::TempDir dir;
    // Both start at values the file must change: 0 becomes -12, and true becomes false because "b"
    // is absent.
    int number = 0;
    bool flag = true;
    EXPECT_TRUE(ReadRootOf(dir, "<?xml version=\"1.0\"?><!-- c --><Root n=\"-12\"/>", &number, &flag));
    EXPECT_EQ(number, -12);
    EXPECT_FALSE(flag);

    struct Case
    {
        const char* text;
        bool expected;
    };
    for (const Case& c : {Case{"true", true}, Case{"TRUE", false}, Case{"1", false}, Case{"", false}})
    {
        // Starting from the opposite value shows that the read really set the flag.
        flag = !c.expected;
        EXPECT_TRUE(ReadRootOf(dir, std::string("<Root n=\"1\" b=\"") + c.text + "\"/>", &number, &flag));
        EXPECT_EQ(flag, c.expected) << c.text;
    }
    EXPECT_TRUE(mLogLines.empty());
}

// Level files are read as UTF-8: their letters come through, and their numbers read exactly as a
// byte-per-character reading gives them.
TEST_F(LevelReaderTest, NumbersReadAsByteByByteAndLettersAsUtf8)
{
    PloxTest::TempDir dir;
    const std::string path = dir.Write(
        "level.xml", "<?xml version=\"1.0\"?>\n<Root n=\"-12\" x=\"3.25e-1\" y=\"+7\" z=\"2147483647\" "
                     "w=\"0x1F\" name=\"Żółw\"/>");
    Plox::XMLParser bytes;
    ASSERT_TRUE(bytes.OpenFile(path, false));
    Plox::XMLItem byteRoot;
    // Passes over whatever precedes the first start element, such as the XML declaration; the
    // check below also catches a file that ended without one.
    while (bytes.ReadNextElement(&byteRoot) && byteRoot.mType != Plox::XMLItem::kStart)
    {
    }
    ASSERT_EQ(byteRoot.mValue, L"Root");

    std::map<std::wstring, std::wstring> attributes;
    EXPECT_TRUE(RunLevelReader(
        [&]
        {
            const Plox::XMLItem root = LevelReader(path).ReadRoot(L"Root");
            // Copied out because the root item lives only inside the lambda.
            attributes = root.mAttributes.ToMap();
            return true;
        }));
    const std::map<std::wstring, std::wstring> byteAttributes = byteRoot.mAttributes.ToMap();
    // The sizes are asserted first since at() throws on a missing key.
    ASSERT_EQ(attributes.size(), 6u);
    ASSERT_EQ(byteAttributes.size(), 6u);
    for (const wchar_t* number : {L"n", L"x", L"y", L"z", L"w"})
        EXPECT_EQ(attributes.at(number), byteAttributes.at(number)) << LevelText(number);
    EXPECT_EQ(attributes.at(L"name"), L"Żółw");
    // "Żółw" is four letters but seven bytes in UTF-8, so reading a character per byte can't give
    // the same text.
    EXPECT_NE(byteAttributes.at(L"name"), L"Żółw");
}

TEST_F(LevelReaderTest, RootErrorsAreLoggedAndRefused)
{
    PloxTest::TempDir dir;
    struct Case
    {
        const char* text;
        const char* line;
    };
    // Each text fails at a different point: the root's name, content before the root, a missing or
    // broken root, then the value of "n". A byte order mark is skipped and doesn't change the
    // message. An empty value, a leading space and 99999999999, which is above the int maximum of
    // 2147483647, all give the number error.
    const Case cases[] = {
        {"<Other/>", "Błąd parsowania xml 'Oczekiwałem sekcji 'Root' a dostałem 'Other''"},
        {"\xEF\xBB\xBF<Różne/>", "Błąd parsowania xml 'Oczekiwałem sekcji 'Root' a dostałem 'Różne''"},
        {"<Różne/>", "Błąd parsowania xml 'Oczekiwałem sekcji 'Root' a dostałem 'Różne''"},
        {"text<Root/>", "Błąd parsowania xml 'Nieoczekiwana sekcja 'text''"},
        {"", "Błąd parsowania xml 'Nieoczekiwany koniec pliku w 'Root''"},
        {"<Root", "Błąd parsowania xml 'Unexpected End of File (line 1)'"},
        {"<Root/>", "Błąd parsowania xml 'Brak atrybtu 'n''"},
        {"<Root n=\"\"/>", "Błąd parsowania wartości liczbowej"},
        {"<Root n=\" 5\"/>", "Błąd parsowania wartości liczbowej"},
        {"<Root n=\"99999999999\"/>", "Błąd parsowania wartości liczbowej"},
    };
    for (const Case& c : cases)
    {
        // Lines pile up over calls, and the comparison below expects exactly one.
        mLogLines.clear();
        int number = 0;
        // Passing the number makes "n" required; without it "<Root/>" would be accepted.
        EXPECT_FALSE(ReadRootOf(dir, c.text, &number)) << c.text;
        EXPECT_EQ(mLogLines, std::vector<std::string>{c.line}) << c.text;
    }
}

} // namespace
