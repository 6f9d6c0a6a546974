/*
 * Checks the printf-style formatters for narrow and wide text at lengths around their limits, the
 * debug output sent to a replaceable sink, and the grouping of digits by commas.
 */
#include "framework/base/Format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace Plox;

TEST(FormatTest, FormatTextKeepsEachResultAndLongTexts)
{
    const std::string text2047(2047, 'x');
    EXPECT_EQ(FormatText("%s", text2047.c_str()), text2047);
    // All five results are made before the first is compared, so a later call must not change an
    // earlier one.
    std::vector<std::string> results;
    for (int i = 0; i < 5; ++i)
        results.push_back(FormatText("value %d", i));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(results[static_cast<size_t>(i)], "value " + std::to_string(i));
    const std::string longer(5000, 'y');
    EXPECT_EQ(FormatText("<%s>", longer.c_str()), "<" + longer + ">");
}

TEST(FormatTest, FormatTextUnboundedAroundTheStackBuffer)
{
    // 159 characters fit the stack buffer with its terminator; 160 and above
    // take the heap path and must come back whole.
    for (size_t length : {0u, 1u, 159u, 160u, 161u, 320u, 321u, 100000u})
    {
        const std::string text(length, 'k');
        EXPECT_EQ(FormatTextUnbounded("%s", text.c_str()), text) << length;
    }
    EXPECT_EQ(FormatTextUnbounded("%d-%s-%.2f", 12, "ab", 1.5), "12-ab-1.50");
    // The result is cut at 1310720 characters, so the ten extra ones are dropped without an error.
    const std::string huge(1310720 + 10, 'h');
    EXPECT_EQ(FormatTextUnbounded("%s", huge.c_str()).size(), 1310720u);
}

TEST(FormatTest, WideFormattingTakesWideStringsAsLs)
{
    for (size_t length : {0u, 159u, 160u, 161u, 700u, 50000u})
    {
        const std::wstring text(length, L'\u0142');
        EXPECT_EQ(StrFormatWide(L"%ls", text.c_str()), text) << length;
    }
    // In a wide format %ls takes wide text and %s narrow text.
    EXPECT_EQ(StrFormatWide(L"%ls=%d (%s)", L"x\u00E9", 7, "narrow"), L"x\u00E9=7 (narrow)");
}

TEST(FormatTest, DebugOutputGoesToTheSink)
{
    std::vector<std::string> lines;
    SetDebugOutputSink([&lines](const std::string& line) { lines.push_back(line); });
    DebugOutputW(L"Draw buffer is %4lu x %4lu [%ls]\n", 1024ul, 768ul, L"4:3");
    // The sink refers to the local vector, so it has to be removed before that goes out of scope.
    SetDebugOutputSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    // %4lu pads 768 to four places, hence the two spaces after the x.
    EXPECT_EQ(lines[0], "Draw buffer is 1024 x  768 [4:3]\n");
}

TEST(FormatTest, FormatWithCommas)
{
    struct Case
    {
        int value;
        const wchar_t* text;
    };
    // Negative values give an empty text, INT32_MIN included, whose positive counterpart does not
    // fit an int.
    const Case cases[] = {{0, L"0"},          {999, L"999"},           {1000, L"1,000"},
                          {12345, L"12,345"}, {1234567, L"1,234,567"}, {2147483647, L"2,147,483,647"},
                          {-5, L""},          {INT32_MIN, L""}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatWithCommas(c.value), c.text) << c.value;
}

} // namespace
