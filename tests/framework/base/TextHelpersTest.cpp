/*
 * Checks small helpers for text and numbers against tables: searching and comparing without regard
 * to case, parsing a decimal, decoding UTF-8 one character at a time, reducing an aspect ratio and
 * updating a CRC. Many rows cover the edges, such as empty text, cut sequences and values just
 * beside a limit. Failure is reported in the return value, and the tests also fix what happens to
 * output arguments at that point.
 */
#include "framework/base/AspectRatio.h"
#include "framework/base/Crc32.h"
#include "framework/base/DecimalParser.h"
#include "framework/base/NoCaseText.h"
#include "framework/base/Utf8Decode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

TEST(FindNoCaseTest, Table)
{
    struct Case
    {
        const char* text;
        const char* pattern;
        int expected;
    };
    // The result is the index of the first match, or -1. An empty pattern is found at 0, but never
    // in an empty text. In "aaab" the try at 0 fails on its third character, and the search must
    // go back to 1 to find "aab".
    const Case cases[] = {
        {"NVIDIA GEFORCE FX 5200", "geforce fx", 7},
        {"abc", "ABC", 0},
        {"abcabc", "CA", 2},
        {"abc", "abcd", -1},
        {"abc", "x", -1},
        {"abc", "", 0},
        {"", "", -1},
        {"", "a", -1},
        {"aaab", "aab", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindNoCase(c.text, c.pattern), c.expected) << c.text << " / " << c.pattern;
}

TEST(IsPrefixNoCaseTest, Table)
{
    struct Case
    {
        const char* a;
        const char* b;
        std::size_t n;
        bool expected;
    };
    // The question is whether b is a prefix of a within the first n characters, so swapping the
    // two can change the answer. With n = 0 nothing is compared and even "x" and "y" agree.
    const Case cases[] = {
        {"Radeon 9600", "RADEON", 100, true},  // b ends first
        {"Radeon", "radeon 9600", 100, false}, // a ends first
        {"Radeon", "Rage", 100, false},        // difference
        {"Radeon", "Rage", 2, true},           // only two compared
        {"abc", "abc", 3, true},
        {"abc", "abc", 10, true},
        {"", "", 5, true},
        {"x", "y", 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPrefixNoCase(c.a, c.b, c.n), c.expected) << c.a << " / " << c.b << " / " << c.n;
}

TEST(ParseDecimalTest, Table)
{
    struct Case
    {
        const char* text;
        bool ok;
        double value;
    };
    // A number is accepted only when a closing parenthesis follows it, with an optional f between,
    // and the text after the parenthesis is ignored. So "2.25" alone fails while ")" alone is a
    // valid 0. Exponents, a space before the parenthesis and a double sign are refused.
    const Case cases[] = {
        {"2.25f)", true, 2.25}, {"2.25)", true, 2.25},   {"2.25f", false, 0.0}, {"2.25", false, 0.0},
        {"-3)", true, -3.0},    {"-0.5f);", true, -0.5}, {")", true, 0.0},      {"1e3)", false, 0.0},
        {"12.)", true, 12.0},   {"7 )", false, 0.0},     {"", false, 0.0},      {"--1)", false, 0.0},
    };
    for (const Case& c : cases)
    {
        // Starts from 99 to show that a failed parse sets the value to 0 instead of leaving it
        // alone.
        double value = 99.0;
        EXPECT_EQ(ParseDecimal(value, c.text), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
    double value = 5.0;
    // A null text fails the same way, with the value cleared.
    EXPECT_FALSE(ParseDecimal(value, nullptr));
    EXPECT_EQ(value, 0.0);
}

TEST(DecodeUtf8CharTest, Table)
{
    struct Case
    {
        std::vector<unsigned char> bytes;
        std::size_t available;
        int used;
        wchar_t character;
    };
    // A result of 0 bytes means failure; a real NUL character uses one byte and gives 0 as its
    // character. C3 A9 decodes as (3 << 6) + 0x29 = 0xE9. Overlong forms are refused even where
    // the bits make a valid number: E0 9F BF would be 0x7FF, which fits into two bytes. F4 90 80
    // 80 would be 0x110000, one above the last code point.
    const Case cases[] = {
        {{0x41}, 1, 1, 0x41},
        {{0x00}, 1, 1, 0x00},
        {{0xC3, 0xA9}, 2, 2, 0xE9},
        {{0xC3, 0xA9}, 1, 0, 0},                   // truncated
        {{0xC0, 0x80}, 2, 0, 0},                   // overlong NUL
        {{0xC1, 0xBF}, 2, 0, 0},                   // overlong
        {{0xC2, 0x80}, 2, 2, 0x80},                // smallest 2-byte
        {{0x80}, 1, 0, 0},                         // stray continuation
        {{0xC3, 0x41}, 2, 0, 0},                   // bad continuation
        {{0xE2, 0x82, 0xAC}, 3, 3, 0x20AC},        // euro sign
        {{0xE0, 0x9F, 0xBF}, 3, 0, 0},             // overlong 3-byte
        {{0xE0, 0xA0, 0x80}, 3, 3, 0x800},         // smallest 3-byte
        {{0xED, 0xA0, 0x80}, 3, 0, 0},             // surrogate
        {{0xED, 0xAF, 0xBF}, 3, 0, 0},             // last high surrogate
        {{0xED, 0xB0, 0x80}, 3, 0, 0},             // first low surrogate
        {{0xED, 0xBF, 0xBF}, 3, 0, 0},             // last surrogate
        {{0xED, 0x9F, 0xBF}, 3, 3, 0xD7FF},        // just below the surrogates
        {{0xEE, 0x80, 0x80}, 3, 3, 0xE000},        // just above them
        {{0xEF, 0xBF, 0xBE}, 3, 0, 0},             // U+FFFE
        {{0xEF, 0xBF, 0xBF}, 3, 0, 0},             // U+FFFF
        {{0xEF, 0xBF, 0xBD}, 3, 3, 0xFFFD},        // U+FFFD itself
        {{0xF0, 0x8F, 0xBF, 0xBF}, 4, 0, 0},       // overlong 4-byte
        {{0xF0, 0x9F, 0x98, 0x80}, 4, 4, 0x1F600}, // wide characters hold every code point
        {{0xF0, 0x9F, 0x98, 0x80}, 3, 0, 0},       // truncated 4-byte
        {{0xF4, 0x90, 0x80, 0x80}, 4, 0, 0},       // above U+10FFFF
        {{0xF8, 0x88, 0x80, 0x80, 0x80}, 5, 0, 0}, // 5-byte form lies above U+10FFFF
        {{0xF8, 0x87, 0xBF, 0xBF, 0xBF}, 5, 0, 0}, // overlong 5-byte
        {{0xFC, 0x80, 0x80, 0x80, 0x80, 0x80}, 6, 0, 0},
        {{0xFF}, 1, 0, 0},
        {{0x41}, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        const std::uint8_t* cursor = c.bytes.data();
        wchar_t character = 0;
        // Available is the limit for reading, not the length of the vector: the same two bytes C3
        // A9 fail when only one may be used.
        const int used = Plox::DecodeUTF8Char(cursor, c.available, character);
        EXPECT_EQ(used, c.used) << "case starting 0x" << std::hex << int(c.bytes[0]);
        // The cursor moves by exactly the bytes used, so after a failure it still points at the
        // bad byte and the caller must skip it or stop.
        EXPECT_EQ(cursor, c.bytes.data() + used);
        // In failing rows the expected character is only a filler, so it is not compared.
        if (used != 0)
        {
            EXPECT_EQ(character, c.character) << std::hex << int(c.bytes[0]);
        }
    }
}

TEST(DecodeUtf8CharTest, DecodesAPolishString)
{
    const std::string text = "Zaż\xC3\xB3\xC5\x82\xC4\x87";
    const auto* begin = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::uint8_t* end = begin + text.size();
    const std::uint8_t* cursor = begin;
    std::wstring decoded;
    wchar_t c = 0;
    // The loop ends at the first result of 0, which comes at the end of the text but also at a bad
    // sequence.
    while (Plox::DecodeUTF8Char(cursor, static_cast<std::size_t>(end - cursor), c) > 0)
        decoded.push_back(c);
    EXPECT_EQ(decoded, L"Zażółć");
    // Tells the two endings apart: only a full decode brings the cursor here.
    EXPECT_EQ(cursor, end);
}

// Set divides both sides by their greatest common divisor: 1024 and 768 share 256, giving 4:3.
TEST(AspectRatioTest, SetReducesAndDiffersFromComparesWidths)
{
    AspectRatio fresh;
    EXPECT_EQ(fresh.GetNumerator(), 1);
    EXPECT_EQ(fresh.GetDenominator(), 1);

    AspectRatio game, wide, square;
    game.Set(1024, 768);
    wide.Set(1920, 1080);
    square.Set(1280, 1024);
    EXPECT_EQ(game.GetNumerator(), 4);
    EXPECT_EQ(game.GetDenominator(), 3);
    EXPECT_EQ(wide.GetNumerator(), 16);
    EXPECT_EQ(wide.GetDenominator(), 9);
    EXPECT_EQ(square.GetNumerator(), 5);
    EXPECT_EQ(square.GetDenominator(), 4);

    // Despite its name the comparison works one way: it is true when this ratio is narrower than
    // the other. For 4:3 against 16:9, 4 * 9 = 36 is below 16 * 3 = 48; the reverse and equal
    // ratios give false.
    EXPECT_TRUE(game.DiffersFrom(wide));
    EXPECT_FALSE(wide.DiffersFrom(game));
    EXPECT_FALSE(game.DiffersFrom(game));
    EXPECT_TRUE(square.DiffersFrom(game));
    EXPECT_FALSE(game.DiffersFrom(square));

    // No size at all leaves the ratio as it was instead of dividing by zero.
    game.Set(0, 0);
    game.Set(1024, 0);
    // A negative side is ignored in the same way.
    game.Set(-4, 3);
    EXPECT_EQ(game.GetNumerator(), 4);
    EXPECT_EQ(game.GetDenominator(), 3);
}

// UpdateCRC32 works on the bare running value and applies no XOR of its own, so the start value
// and the final XOR are up to the caller. The first two expected values are therefore bitwise
// complements of each other.
TEST(Crc32Test, KnownCheckValues)
{
    const std::string check = "123456789";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(check.data());
    // BZIP2 variant: start and final XOR with all ones.
    EXPECT_EQ(UpdateCRC32(check.size(), 0xFFFFFFFFu, bytes) ^ 0xFFFFFFFFu, 0xFC891918u);
    // MPEG-2 variant: start with all ones, no final XOR.
    EXPECT_EQ(UpdateCRC32(check.size(), 0xFFFFFFFFu, bytes), 0x0376E6E7u);
    // Plain polynomial division from zero.
    EXPECT_EQ(UpdateCRC32(check.size(), 0u, bytes), 0x89A1897Fu);
    // With no bytes the running value comes back unchanged and the null pointer is not read.
    EXPECT_EQ(UpdateCRC32(0, 0x12345678u, nullptr), 0x12345678u);

    // Feeding the bytes in pieces gives the same as all at once.
    const std::vector<std::uint8_t> all(check.begin(), check.end());
    const std::vector<std::uint8_t> head(check.begin(), check.begin() + 4);
    const std::vector<std::uint8_t> tail(check.begin() + 4, check.end());
    // The result for the first part is the start value for the second; a final XOR in between
    // would break the chain.
    EXPECT_EQ(UpdateCRC32(UpdateCRC32(0xFFFFFFFFu, head), tail), UpdateCRC32(0xFFFFFFFFu, all));
}

} // namespace
