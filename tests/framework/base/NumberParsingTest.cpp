/*
 * Pins down what the number parsers accept and what they store on failure, using tables of text,
 * expected result and expected value. The families differ on purpose in these tables: some stop at
 * the first foreign character, the strict ones refuse the text, and the variants with a default
 * store it when parsing fails. Wide and narrow versions are run on the same text where both exist.
 */
#include "framework/base/NumberParsing.h"
#include "framework/base/StringHelpers.h"

#include <gtest/gtest.h>

namespace
{

using namespace Plox;

TEST(NumberParsingTest, ParseHex)
{
    struct Case
    {
        const char* text;
        bool ok;
        uint32_t value;
    };
    // Empty text counts as zero. Nine digits are not an error: the top one is shifted out, so
    // 123456789 becomes 0x23456789. A prefix or a trailing space is refused.
    const Case cases[] = {
        {"", true, 0},
        {"0", true, 0},
        {"fF", true, 255},
        {"DEADbeef", true, 0xDEADBEEF},
        {"123456789", true, 0x23456789},
        {"0x10", false, 0},
        {"12 ", false, 0},
    };
    for (const Case& c : cases)
    {
        uint32_t value = 0;
        EXPECT_EQ(ParseHex(c.text, value), c.ok) << c.text;
        // After a refusal the stored value is left unchecked.
        if (c.ok)
        {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(NumberParsingTest, IntegersWithDefaults)
{
    struct Case
    {
        const wchar_t* text;
        bool ok;
        int value;
    };
    // Reading stops at the first character that does not fit, so "0x1G" gives 1 and "abc" gives 0,
    // both as successes. Just the lower-case prefix means hexadecimal: "0XFF" reads the zero and
    // stops at X. Decimal text outside the int range fails and yields the default -7, while
    // 0xffffffff wraps to -1.
    const Case cases[] = {
        {L"0x1G", true, 1},
        {L"12abc", true, 12},
        {L"99999999999", false, -7},
        {L"0x", true, 0},
        {L"0XFF", true, 0},
        {L"0xffffffff", true, -1},
        {L"  -42", true, -42},
        {L"+7", true, 7},
        {L"abc", true, 0},
        {L"", true, 0},
        {L"2147483647", true, 2147483647},
        {L"-2147483648", true, INT32_MIN},
        {L"2147483648", false, -7},
        {L"-2147483649", false, -7},
    };
    for (const Case& c : cases)
    {
        // 123 is not an expected value in the table, so it would show up if a parser stored
        // nothing.
        int value = 123;
        EXPECT_EQ(WStringToInt(c.text, value, -7), c.ok);
        EXPECT_EQ(value, c.value);
        const std::string narrow = WideToNarrow(c.text);
        value = 123;
        EXPECT_EQ(StringToIntOr(narrow, value, -7), c.ok) << narrow;
        EXPECT_EQ(value, c.value) << narrow;
    }
    // Without a default, refused text must leave the old value in place.
    int value = 5;
    EXPECT_FALSE(ParseHexPrefixed("", value));
    EXPECT_FALSE(ParseWideHexPrefixed(L"1x", value));
    EXPECT_EQ(value, 5);
}

TEST(NumberParsingTest, TolerantFloats)
{
    struct Case
    {
        const char* text;
        bool ok;
        float value;
    };
    // A leading point is accepted by itself but not after a sign, so ".5" passes and "-.5" fails.
    // A lone point counts as 0, and exponents are not read: "1.25e3" stops at the e and gives
    // 1.25.
    const Case cases[] = {
        {"3.", true, 3.0f},   {"1.25e3", true, 1.25f}, {"abc", false, 0.0f},   {".5", true, 0.5f},
        {"-.5", false, 0.0f}, {"+.5", false, 0.0f},    {"-2.5x", true, -2.5f}, {"+4", true, 4.0f},
        {"", false, 0.0f},    {"-", false, 0.0f},      {".", true, 0.0f},      {" 1", false, 0.0f},
    };
    for (const Case& c : cases)
    {
        float value = 9.0f;
        EXPECT_EQ(StringToFloat(c.text, value), c.ok) << c.text;
        // The plain parser leaves 9 untouched on failure, whereas the variant below replaces it
        // with its default -1.
        EXPECT_FLOAT_EQ(value, c.ok ? c.value : 9.0f) << c.text;

        value = 9.0f;
        EXPECT_EQ(NarrowStringToFloatOr(c.text, value, -1.0f), c.ok);
        EXPECT_FLOAT_EQ(value, c.ok ? c.value : -1.0f);
    }
    float value = 0.0f;
    EXPECT_TRUE(StringToFloatOr(L"0.125", value, 2.0f));
    EXPECT_FLOAT_EQ(value, 0.125f);
    EXPECT_FALSE(StringToFloatOr(L"x", value, 2.0f));
    EXPECT_EQ(value, 2.0f);
    // Single-precision steps, as written: digits times 10, fractions by 0.1f factors.
    EXPECT_TRUE(WideStringToFloat(L"0.1", value));
    // Exact equality holds here because the single fraction digit is 1 * 0.1f.
    EXPECT_EQ(value, 0.1f);
}

TEST(NumberParsingTest, Booleans)
{
    struct Case
    {
        const wchar_t* text;
        bool ok;
        bool value;
    };
    // The words must match exactly, including lower case and no spaces; the failing rows expect
    // the default, true.
    const Case cases[] = {{L"true", true, true}, {L"1", true, true},     {L"false", true, false},
                          {L"0", true, false},   {L"True", false, true}, {L" true", false, true},
                          {L"", false, true}};
    for (const Case& c : cases)
    {
        // Starting from the opposite value proves that the parser writes its result, on success
        // and on failure.
        bool value = !c.value;
        EXPECT_EQ(StringToBoolOr(c.text, value, true), c.ok);
        EXPECT_EQ(value, c.value);
    }
    bool value = false;
    EXPECT_FALSE(NarrowStringToBoolOr("yes", value, true));
    EXPECT_TRUE(value);
    EXPECT_TRUE(NarrowStringToBoolOr("0", value, true));
    EXPECT_FALSE(value);
}

TEST(NumberParsingTest, StrictDoubles)
{
    struct Case
    {
        const wchar_t* text;
        bool ok;
        double value;
    };
    // The whole text must fit, so exponents, a plus sign, spaces and a second point are refused. A
    // lone minus or point still passes as 0.
    const Case cases[] = {
        {L"12.5", true, 12.5},  {L"-3", true, -3.0},     {L"-", true, 0.0},   {L".", true, 0.0},
        {L"", false, 0.0},      {L"1e3", false, 0.0},    {L"+1", false, 0.0}, {L" 1", false, 0.0},
        {L"1.2.3", false, 0.0}, {L"-0.25", true, -0.25}, {L"7.", true, 7.0},
    };
    for (const Case& c : cases)
    {
        // Refused text must overwrite the 42 with 0, unlike the tolerant float parser.
        double value = 42.0;
        EXPECT_EQ(WideStringToDoubleStrict(c.text, value), c.ok);
        EXPECT_DOUBLE_EQ(value, c.value);
        const std::string narrow = WideToNarrow(c.text);
        value = 42.0;
        EXPECT_EQ(StringToDouble(narrow, value), c.ok) << narrow;
        EXPECT_DOUBLE_EQ(value, c.value) << narrow;
    }
}

TEST(NumberParsingTest, StrictIntegers)
{
    struct Case
    {
        const wchar_t* text;
        bool ok;
        int value;
    };
    // Both 0x and 0X are accepted here, but just at the very start: "-0x10" and "00x1" fail.
    // 4294967297 is 2^32 + 1, which leaves 1 in 32 bits.
    const Case cases[] = {
        {L"123", true, 123},      {L"-45", true, -45},  {L"0x1F", true, 31},       {L"0XfF", true, 255},
        {L"0x", true, 0},         {L"-0x10", false, 0}, {L"", false, 0},           {L"12a", false, 0},
        {L"1x2", false, 0},       {L"00x1", false, 0},  {L"0xFFFFFFFF", true, -1}, {L" 1", false, 0},
        {L"4294967297", true, 1}, // no overflow check: the value wraps
    };
    for (const Case& c : cases)
    {
        // Failure stores 0 here too, so the 77 must not survive in any row.
        int value = 77;
        EXPECT_EQ(WideStringToIntStrict(c.text, value), c.ok);
        EXPECT_EQ(value, c.value);
    }
}

} // namespace
