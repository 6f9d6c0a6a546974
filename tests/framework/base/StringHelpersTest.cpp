/*
 * Pins down the text helpers with tables of input and expected output: conversion between UTF-8
 * and wide strings, ASCII case and trimming, splitting, token reading, and three kinds of escaping
 * or expansion. Wide strings are taken to hold one whole code point per character. The two
 * conversions treat bad input differently: narrowing replaces it with U+FFFD, while widening keeps
 * each byte as a character, so only valid text survives the round trip unchanged.
 */
#include "framework/base/StringHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

namespace
{

using namespace Plox;

TEST(StringHelpersTest, NarrowingWritesUtf8AndWideningReadsItBack)
{
    struct Case
    {
        std::wstring wide;
        std::string narrow;
    };
    // The rows sit on the edges of the encoding: U+07FF is the last two-byte character, U+0800 the
    // first of three bytes, U+10FFFF the last of all. U+FFFE and U+FFFF pass here, although
    // DecodeUTF8Char refuses them. The row with a NUL inside gives its length of 3, as a bare
    // literal would end at the NUL.
    const Case cases[] = {
        {L"plain", "plain"},
        {L"", ""},
        {L"Za\u017C\u00F3\u0142\u0107 g\u0119\u015Bl\u0105 ja\u017A\u0144",
         "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85 ja\xC5\xBA\xC5\x84"},
        {L"\u00FF\u0100", "\xC3\xBF\xC4\x80"},
        {L"\u07FF\u0800\uFFFD", "\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBD"},
        {L"\uFFFE\uFFFF", "\xEF\xBF\xBE\xEF\xBF\xBF"},
        {std::wstring(1, static_cast<wchar_t>(0x1F600)) + L"!", "\xF0\x9F\x98\x80!"},
        {std::wstring(1, static_cast<wchar_t>(0x10FFFF)), "\xF4\x8F\xBF\xBF"},
        {std::wstring(L"a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.narrow);
        EXPECT_EQ(WideToNarrow(c.wide), c.narrow);
        EXPECT_EQ(ToNarrow(c.wide), c.narrow);
        EXPECT_EQ(NarrowToWide(c.narrow), c.wide);
        EXPECT_EQ(ToWide(WideToNarrow(c.wide)), c.wide);
    }
    // The old text shows that this overload replaces its output, unlike SplitString, which
    // appends.
    std::string out = "old";
    ToNarrow(L"x\u0142y", out);
    EXPECT_EQ(out, "x\xC5\x82y");
}

// The pair D83D DE00 joins as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. In the second check "b"
// stands in a literal of its own because the escape \xBD would otherwise swallow it as one more
// hex digit.
TEST(StringHelpersTest, NarrowingMendsSurrogatesAndOutOfRangeValues)
{
    const auto w = [](std::initializer_list<std::uint32_t> codes)
    {
        std::wstring text;
        for (std::uint32_t code : codes)
            text += static_cast<wchar_t>(code);
        return text;
    };
    // A pair left over from UTF-16 becomes the one character it encodes.
    EXPECT_EQ(WideToNarrow(w({0xD83D, 0xDE00})), "\xF0\x9F\x98\x80");
    // Lone halves and values outside Unicode become U+FFFD, never bytes that do not decode.
    EXPECT_EQ(WideToNarrow(w({'a', 0xD800, 'b'})), "a\xEF\xBF\xBD"
                                                   "b");
    // Low half before high half is not a pair, so each is replaced on its own.
    EXPECT_EQ(WideToNarrow(w({0xDC00, 0xD800})), "\xEF\xBF\xBD\xEF\xBF\xBD");
    // Where wchar_t is signed, 0xFFFFFFFF arrives as -1, so a range check that looks only for
    // values that are too large would miss it.
    EXPECT_EQ(WideToNarrow(w({0x110000, 0xFFFFFFFF})), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(StringHelpersTest, WideningKeepsBytesThatAreNotUtf8)
{
    // Single-byte code-page text, a cut sequence, a stray continuation byte, an
    // overlong form and an encoded surrogate each widen byte for character.
    struct Case
    {
        std::string narrow;
        std::wstring wide;
    };
    // Each byte from 0x80 to 0xFF becomes the character of the same number. In the first row F3
    // looks like the start of a four-byte sequence, but only one byte follows it.
    const Case cases[] = {
        {"Zazo\xBF\xF3\xB3", L"Zazo\u00BF\u00F3\u00B3"},
        {"ab\xC5", L"ab\u00C5"},
        {"\x80z", L"\u0080z"},
        {"\xC0\xAF", L"\u00C0\u00AF"},
        {"\xED\xA0\x80", L"\u00ED\u00A0\u0080"},
        {"\xEF\xBF", L"\u00EF\u00BF"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.narrow);
        EXPECT_EQ(NarrowToWide(c.narrow), c.wide);
    }
}

TEST(StringHelpersTest, CaseAndTrimTouchAsciiOnly)
{
    // The byte E9 must come through untouched: it may be part of a UTF-8 sequence, which a
    // locale-aware conversion could break.
    EXPECT_EQ(StringToUpper("abc-XyZ 09\xE9"), "ABC-XYZ 09\xE9");
    EXPECT_EQ(StringToLower("ABC-xYz"), "abc-xyz");
    EXPECT_EQ(ToUpperCopy("mixed Case"), "MIXED CASE");
    EXPECT_EQ(ToLowerCopy("MIXED Case"), "mixed case");
    EXPECT_EQ(WideStringToUpper(L"font\u00E9"), L"FONT\u00E9");
    EXPECT_EQ(WideToUpperCopy(L"key"), L"KEY");
    EXPECT_EQ(WideToLowerCopy(L"KEY"), L"key");

    EXPECT_EQ(TrimString(" \t a b \r\n"), "a b");
    // Vertical tab and form feed count as blanks too, and text made only of blanks trims to
    // nothing.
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
    // Each character of the delimiter string separates by itself, so " ;" splits at a space and at
    // a semicolon.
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
    // Earlier entries stay in front, so a caller that reuses its vector has to clear it first.
    SplitString("x,y", kept, ",");
    EXPECT_EQ(kept, (std::vector<std::string>{"first", "x", "y"}));

    std::vector<std::wstring> wide;
    SplitWideString(L"1;2;;3", wide, L";");
    EXPECT_EQ(wide, (std::vector<std::wstring>{L"1", L"2", L"3"}));
}

// The cursor is left on the character that ended the token. The caller steps over the comma
// itself, but the \x01 needs no such step, because control bytes in front of a token are skipped
// by the next call.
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
    // A null cursor and a cursor holding a null string both count as no token.
    EXPECT_FALSE(ReadToken(token, nullptr, ' '));
    const char* none = nullptr;
    EXPECT_FALSE(ReadToken(token, &none, ' '));

    // In wide text U+00E9 is an ordinary letter, whereas high bytes end a token in the narrow
    // version.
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
    // Spaces are taken in pairs from the left, each pair giving one: four become two, three become
    // two with the odd one kept. A backslash does not escape another, so of two before an n the
    // first stays and the second makes the newline.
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
    // A space becomes "+", so a real plus has to be written as %2B. The slash passes unchanged.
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
    // An unknown name expands to nothing, and "%%" is an empty name, not an escaped percent sign.
    // A percent sign without a partner stays as it is.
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
