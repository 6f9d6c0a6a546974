#include "framework/base/StringHelpers.h"

#include <gtest/gtest.h>

namespace
{

using namespace Plox;

TEST(StringHelpersTest, NarrowAndWideConvertByteForCharacter)
{
    const std::string bytes = "Zazo\xBF\xF3\xB3";
    const std::wstring wide = ToWide(bytes);
    ASSERT_EQ(wide.size(), bytes.size());
    EXPECT_EQ(wide[4], static_cast<wchar_t>(0xBF));
    EXPECT_EQ(WideToNarrow(wide), bytes);
    EXPECT_EQ(ToNarrow(L"plain"), "plain");
    std::string out = "old";
    ToNarrow(L"x\u0142y", out); // a character above 255 cannot be narrowed
    EXPECT_EQ(out, "");
}

TEST(StringHelpersTest, CaseAndTrimTouchAsciiOnly)
{
    EXPECT_EQ(StringToUpper("abc-XyZ 09\xE9"), "ABC-XYZ 09\xE9");
    EXPECT_EQ(StringToLower("ABC-xYz"), "abc-xyz");
    EXPECT_EQ(ToUpperCopy("mixed Case"), "MIXED CASE");
    EXPECT_EQ(ToLowerCopy("MIXED Case"), "mixed case");
    EXPECT_EQ(WideStringToUpper(L"font\u00E9"), L"FONT\u00E9");
    EXPECT_EQ(WideToUpperCopy(L"key"), L"KEY");
    EXPECT_EQ(WideToLowerCopy(L"KEY"), L"key");

    EXPECT_EQ(TrimString(" \t a b \r\n"), "a b");
    EXPECT_EQ(TrimString(" \v\f "), "");
    EXPECT_EQ(TrimString(""), "");
    EXPECT_EQ(WideStringTrim(L"\n x \t"), L"x");
}

TEST(StringHelpersTest, SplitDropsEmptyPartsAndAppends)
{
    struct Case
    {
        const char* text;
        const char* delimiters;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {",,a,,b,", ",", {"a", "b"}}, {"a b;c", " ;", {"a", "b", "c"}}, {"", ",", {}}, {",,,", ",", {}},
        {"whole", ",", {"whole"}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> parts;
        SplitString(c.text, parts, c.delimiters);
        EXPECT_EQ(parts, c.parts) << c.text;
    }
    std::vector<std::string> kept = {"first"};
    SplitString("x,y", kept, ",");
    EXPECT_EQ(kept, (std::vector<std::string>{"first", "x", "y"}));

    std::vector<std::wstring> wide;
    SplitWideString(L"1;2;;3", wide, L";");
    EXPECT_EQ(wide, (std::vector<std::wstring>{L"1", L"2", L"3"}));
}

TEST(StringHelpersTest, ReadTokenStopsWithoutConsumingTheStop)
{
    const char* text = "  alpha beta,gamma\x01rest";
    const char* cursor = text;
    std::string token;
    ASSERT_TRUE(ReadToken(token, &cursor, ','));
    EXPECT_EQ(token, "alpha beta"); // spaces belong to a token once it started
    EXPECT_EQ(*cursor, ',');
    ++cursor;
    ASSERT_TRUE(ReadToken(token, &cursor, ','));
    EXPECT_EQ(token, "gamma");
    ASSERT_TRUE(ReadToken(token, &cursor, ','));
    EXPECT_EQ(token, "rest");
    EXPECT_FALSE(ReadToken(token, &cursor, ','));

    // High bytes count as control bytes: skipped before a token, ending one.
    const char* high = "\xC3word\xA9tail";
    cursor = high;
    ASSERT_TRUE(ReadToken(token, &cursor, ' '));
    EXPECT_EQ(token, "word");

    const char* blanks = " \t\n ";
    cursor = blanks;
    EXPECT_FALSE(ReadToken(token, &cursor, ' '));
    EXPECT_FALSE(ReadToken(token, nullptr, ' '));
    const char* none = nullptr;
    EXPECT_FALSE(ReadToken(token, &none, ' '));

    const wchar_t* wide = L"  \u00E9t\u00E9 x";
    const wchar_t* wcursor = wide;
    std::wstring wtoken;
    ASSERT_TRUE(ReadWideToken(wtoken, &wcursor, L' '));
    EXPECT_EQ(wtoken, L"\u00E9t\u00E9");
}

TEST(StringHelpersTest, UnescapeNewlinesAndSpaces)
{
    struct Case
    {
        std::wstring in;
        std::wstring out;
    };
    const Case cases[] = {
        {L"a\\nb", L"a\nb"},  {L"a   b", L"a  b"},  {L"a    b", L"a  b"},    {L"a  b", L"a b"},
        {L"\\n\\n", L"\n\n"}, {L"end\\", L"end\\"}, {L"x\\\\ny", L"x\\\ny"},
    };
    for (const Case& c : cases)
    {
        std::wstring text = c.in;
        UnescapeNewlines(text);
        EXPECT_EQ(text, c.out);
    }
}

TEST(StringHelpersTest, UrlEncodeEscapesFormCharacters)
{
    EXPECT_EQ(UrlEncode("a b&c+d?e%f\tg\nh\ri/j"), "a+b%26c%2Bd%3Fe%25f%09g%0Ah%0Di/j");
}

TEST(StringHelpersTest, ExpandPercentVariables)
{
    const std::map<std::string, std::string> values = {
        {"USER", "ola"}, {"HOME", "/home/%USER%"}, {"SELF", "%SELF%"}, {"EMPTY", ""}};
    struct Case
    {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"%USER%", "ola"},     {"dir=%HOME%/x", "dir=/home/%USER%/x"}, // a value is not expanded again
        {"%SELF%", "%SELF%"},                                          // and cannot loop
        {"a%MISSING%b", "ab"}, {"%USER%-%USER%", "ola-ola"},           {"100% sure", "100% sure"}, {"%%", ""},
        {"[%EMPTY%]", "[]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandPercentVariables(c.in, values), c.out) << c.in;
}

} // namespace
