/*
 * Feeds descriptor text to a RecordingDescParser, from files through LoadDescriptor or one
 * statement at a time through ParseStatement, and compares the recorded statements, line numbers
 * and error texts. The argument readers are tested after Define statements, because names are
 * resolved against what the same parser has stored before. The last case covers 16-bit files, a
 * statement that ends loading early and a file that does not exist.
 */
#include "framework/base/PakTestData.h"
#include "framework/base/RecordingDescParser.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{

using V = std::vector<std::wstring>;

TEST(DescParserTest, StatementsCommentsQuotesAndLines)
{
    PloxTest::TempDir dir;
    // Separators alone, as in the fourth line, make no statement. The line starting with # is
    // dropped even though a quote is open, so the quoted text becomes a, a newline and b.
    const std::string path = dir.Write("font.txt", "# comment line\r\n"
                                                   "\r\n"
                                                   "  Cmd a,b (1 2)x; Two 'x;y' \"p q\"\r\n"
                                                   ",,,;\n"
                                                   "Multi 'a\n"
                                                   "# not a comment inside quotes? it is\n"
                                                   "b'; Esc 'it''s' '\\\\' mid#hash\n");
    PloxTest::RecordingDescParser parser;
    ASSERT_TRUE(parser.LoadDescriptor(path)) << parser.GetErrorText();
    // A doubled backslash has become one here, while the doubled quote is still double: Unquote is
    // what reduces it.
    EXPECT_EQ(parser.statements, (V{L"(Cmd, a, b, (1, 2), x)", L"(Two, 'x;y', \"p q\")", L"(Multi, 'a\nb')",
                                    L"(Esc, 'it''s', '\\', mid#hash)"}));
    EXPECT_EQ(parser.lines, (std::vector<int>{3, 3, 5, 7}));
    // The line number is back at 0 once loading has ended.
    EXPECT_EQ(parser.GetStatementLine(), 0);
}

TEST(DescParserTest, TokenizerErrors)
{
    // The 300 open lists are also unterminated, but the depth limit has to be reported first.
    const std::pair<std::wstring, std::string> cases[] = {
        {L"Cmd(a)", "Unexpected List Start"},
        {L"Cmd a)", "Unexpected List End"},
        {L"Cmd (a", "Unterminated List"},
        {L"Cmd 'a", "Unterminated Single Quotes"},
        {L"Cmd \"a", "Unterminated Double Quotes"},
        {L"(a) b", "Missing Command"},
        {L"Cmd " + std::wstring(300, L'('), "List Nested Too Deeply"},
    };
    for (const auto& [text, error] : cases)
    {
        PloxTest::RecordingDescParser parser;
        EXPECT_FALSE(parser.ParseStatement(text));
        EXPECT_EQ(parser.GetErrorText(), error);
    }
}

TEST(DescParserTest, ArgumentReadersResolveDefines)
{
    PloxTest::RecordingDescParser parser;
    ASSERT_TRUE(parser.ParseStatement(L"Define Size 12"));
    ASSERT_TRUE(parser.ParseStatement(L"Define Pair (3 'four')"));
    ASSERT_TRUE(parser.ParseStatement(L"Define Name 'Big Font'"));

    // Define names match in any letter case: Size is found as size, and Name as NAME.
    Plox::SingleDataElement sizeName(L"size");
    int value = 0;
    EXPECT_TRUE(parser.GetIntArg(&sizeName, &value));
    EXPECT_EQ(value, 12);
    std::wstring text;
    Plox::SingleDataElement nameRef(L"NAME");
    EXPECT_TRUE(parser.GetWideStringArg(&nameRef, &text));
    EXPECT_EQ(text, L"Big Font");
    // An undefined name is no error for a single string; it stands for its own text.
    Plox::SingleDataElement unknown(L"Plain");
    EXPECT_TRUE(parser.GetWideStringArg(&unknown, &text));
    EXPECT_EQ(text, L"Plain");

    Plox::ListDataElement list;
    std::size_t pos = 0;
    ASSERT_TRUE(parser.Tokenize(L"(1 size -2 '0x10')", &list, false, pos));
    std::vector<int> ints;
    EXPECT_TRUE(parser.GetIntListArg(list.mElementVector[0], &ints));
    // The name size gives 12, and the quoted '0x10' is read as hexadecimal, 16.
    EXPECT_EQ(ints, (std::vector<int>{1, 12, -2, 16}));

    Plox::ListDataElement resolved;
    Plox::SingleDataElement pairName(L"pair");
    EXPECT_TRUE(parser.ResolveList(&pairName, &resolved));
    EXPECT_EQ(Plox::DescParser::GetDefineText(&resolved), L"(3, 'four')");

    Plox::ListDataElement bad;
    pos = 0;
    ASSERT_TRUE(parser.Tokenize(L"(1 nothing)", &bad, false, pos));
    std::vector<std::wstring> texts;
    // Inside a list an unknown name is an error, unlike the single string above.
    EXPECT_FALSE(parser.GetStringListArg(bad.mElementVector[0], &texts));
    EXPECT_EQ(parser.GetErrorText(), "Unable to Dereference \"nothing\"");
    EXPECT_FALSE(parser.GetIntArg(&pairName, &value)) << "a list where a single value is wanted";

    // Two quotes alone read as one escaped quote, not as an empty quoted text.
    EXPECT_EQ(Plox::DescParser::Unquote(L"''"), L"'");
    EXPECT_EQ(Plox::DescParser::Unquote(L"'it''s'"), L"it's");
    EXPECT_EQ(Plox::DescParser::Unquote(L"plain"), L"plain");
}

TEST(DescParserTest, SixteenBitFilesInBothByteOrders)
{
    PloxTest::TempDir dir;
    for (const bool bigEndian : {false, true})
    {
        PloxTest::RecordingDescParser parser;
        ASSERT_TRUE(
            parser.LoadDescriptor(dir.Write("w.txt", PloxTest::Utf16Bytes(L"A \u00e9;\r\nB 2", bigEndian))));
        EXPECT_EQ(parser.statements, (V{L"(A, \u00e9)", L"(B, 2)"}));
        // Characters whose low byte looks like a surrogate's high byte (U+xxD8
        // to U+xxDB) in the other byte order, and a true pair.
        PloxTest::RecordingDescParser letters;
        ASSERT_TRUE(letters.LoadDescriptor(dir.Write(
            "l.txt", PloxTest::Utf16Bytes(L"N \u00d8\u00d9\u00da\u00db\u01d8;P \xD83D\xDE00", bigEndian))));
        // The pair D83D DE00 comes out as a single U+FFFD, not as two characters.
        EXPECT_EQ(letters.statements, (V{L"(N, \u00d8\u00d9\u00da\u00db\u01d8)", L"(P, \ufffd)"}))
            << (bigEndian ? "big-endian" : "little-endian");
    }
    PloxTest::RecordingDescParser stop;
    // Loading fails at Stop, which is still recorded, so Never is not reached.
    EXPECT_FALSE(stop.LoadDescriptor(dir.Write("s.txt", "Stop; Never")));
    EXPECT_EQ(stop.statements.size(), 1u);
    EXPECT_FALSE(stop.LoadDescriptor(dir.File("missing.txt")));
}

} // namespace
