#include "framework/base/KeyNames.h"

#include <gtest/gtest.h>

namespace
{

using namespace Plox;

TEST(KeyNamesTest, NamesAndCodes)
{
    struct Case
    {
        int code;
        const char* name;
    };
    const Case both[] = {
        {112, "F1"},     {135, "F24"},   {65, "A"},      {48, "0"},          {90, "Z"},
        {32, "SPACE"},   {27, "ESCAPE"}, {13, "RETURN"}, {96, "NUMPAD0"},    {105, "NUMPAD9"},
        {145, "SCROLL"}, {0, "UNKNOWN"}, {91, "LWIN"},   {29, "NONCONVERT"}, {219, "["},
        {224, "`"},      {64, "@"},
    };
    for (const Case& c : both)
    {
        EXPECT_EQ(GetKeyNameFromCode(c.code), c.name) << c.code;
        EXPECT_EQ(GetKeyCodeFromName(c.name), c.code) << c.name;
    }

    // Several names share a code: the first one names it; every one is found.
    EXPECT_EQ(GetKeyNameFromCode(21), "KANA");
    EXPECT_EQ(GetKeyCodeFromName("hangul"), 21);
    EXPECT_EQ(GetKeyNameFromCode(25), "HANJA");
    EXPECT_EQ(GetKeyCodeFromName("Kanji"), 25);

    // Codes 179 to 224 name the character code - 128; only the names outside
    // '0'..'Z' ('[' to '`') map back to those codes.
    EXPECT_EQ(GetKeyNameFromCode(186), ":");
    EXPECT_EQ(GetKeyCodeFromName(":"), 58);

    EXPECT_EQ(GetKeyNameFromCode(5), "UNKNOWN");
    EXPECT_EQ(GetKeyNameFromCode(-1), "UNKNOWN");
    EXPECT_EQ(GetKeyNameFromCode(300), "UNKNOWN");

    EXPECT_EQ(GetKeyCodeFromName("f1"), 112);
    EXPECT_EQ(GetKeyCodeFromName("a"), 65);
    EXPECT_EQ(GetKeyCodeFromName("NUMPAD0XXXX"), 0); // longer than 10 characters
    EXPECT_EQ(GetKeyCodeFromName("MODECHANGE"), 31); // exactly 10
    EXPECT_EQ(GetKeyCodeFromName("nosuchkey"), 0);
    EXPECT_EQ(GetKeyCodeFromName(""), 0);
}

} // namespace
