/*
 * Turns virtual-key codes into names and names back into codes. Both functions try the same three
 * steps in the same order: the plain character range '0' to 'Z', the range shifted by 128, then
 * the table. Because the first match wins, the order decides the result wherever steps overlap.
 * Both end in a fallback, "UNKNOWN" or 0, which is also a record in the table.
 */
#include "framework/base/KeyNames.h"

#include "framework/base/StringHelpers.h"

#include <array>
#include <string_view>

namespace Plox
{

namespace
{

struct KeyRecord
{
    std::string_view name;
    int code;
};

// Virtual-key names and codes, in lookup order: the first record with a code
// names it, so of KANA/HANGEUL/HANGUL the name of 21 is KANA.
constexpr std::array<KeyRecord, 87> kKeys = {{
    {"UNKNOWN", 0},     {"LBUTTON", 1},   {"RBUTTON", 2},     {"CANCEL", 3},      {"MBUTTON", 4},
    {"BACK", 8},        {"TAB", 9},       {"CLEAR", 12},      {"RETURN", 13},     {"SHIFT", 16},
    {"CONTROL", 17},    {"MENU", 18},     {"PAUSE", 19},      {"CAPITAL", 20},    {"KANA", 21},
    {"HANGEUL", 21},    {"HANGUL", 21},   {"JUNJA", 23},      {"FINAL", 24},      {"HANJA", 25},
    {"KANJI", 25},      {"ESCAPE", 27},   {"CONVERT", 28},    {"NONCONVERT", 29}, {"ACCEPT", 30},
    {"MODECHANGE", 31}, {"SPACE", 32},    {"PRIOR", 33},      {"NEXT", 34},       {"END", 35},
    {"HOME", 36},       {"LEFT", 37},     {"UP", 38},         {"RIGHT", 39},      {"DOWN", 40},
    {"SELECT", 41},     {"PRINT", 42},    {"EXECUTE", 43},    {"SNAPSHOT", 44},   {"INSERT", 45},
    {"DELETE", 46},     {"HELP", 47},     {"LWIN", 91},       {"RWIN", 92},       {"APPS", 93},
    {"NUMPAD0", 96},    {"NUMPAD1", 97},  {"NUMPAD2", 98},    {"NUMPAD3", 99},    {"NUMPAD4", 100},
    {"NUMPAD5", 101},   {"NUMPAD6", 102}, {"NUMPAD7", 103},   {"NUMPAD8", 104},   {"NUMPAD9", 105},
    {"MULTIPLY", 106},  {"ADD", 107},     {"SEPARATOR", 108}, {"SUBTRACT", 109},  {"DECIMAL", 110},
    {"DIVIDE", 111},    {"F1", 112},      {"F2", 113},        {"F3", 114},        {"F4", 115},
    {"F5", 116},        {"F6", 117},      {"F7", 118},        {"F8", 119},        {"F9", 120},
    {"F10", 121},       {"F11", 122},     {"F12", 123},       {"F13", 124},       {"F14", 125},
    {"F15", 126},       {"F16", 127},     {"F17", 128},       {"F18", 129},       {"F19", 130},
    {"F20", 131},       {"F21", 132},     {"F22", 133},       {"F23", 134},       {"F24", 135},
    {"NUMLOCK", 144},   {"SCROLL", 145},
}};

} // namespace

// Code 65 gives "A", 219 gives "[" (219 - 128 = 91), and 112 falls through to the table's "F1".
std::string GetKeyNameFromCode(int code)
{
    if (code >= '0' && code <= 'Z')
        return std::string(1, static_cast<char>(code));
    if (code >= 179 && code <= 224)
        return std::string(1, static_cast<char>(code - 128));
    for (const KeyRecord& key : kKeys)
    {
        if (key.code == code)
            return std::string(key.name);
    }
    return "UNKNOWN";
}

// Names are uppercased first, so "f1" gives 112. Aliases do not survive a round trip: "KANJI"
// gives 25, which is named "HANJA".
int GetKeyCodeFromName(const std::string& name)
{
    // The longest table names, such as "MODECHANGE", have 10 characters.
    if (name.size() > 10)
        return 0;
    const std::string upper = StringToUpper(name);
    if (upper.size() == 1)
    {
        const auto c = static_cast<unsigned char>(upper[0]);
        if (c >= '0' && c <= 'Z')
            return c;
        // Up to 90 the test above has already answered, so only 91 to 96 get here: "[" (91) gives
        // 219.
        if (c >= 51 && c <= 96)
            return c + 128;
    }
    for (const KeyRecord& key : kKeys)
    {
        if (key.name == upper)
            return key.code;
    }
    return 0;
}

} // namespace Plox
