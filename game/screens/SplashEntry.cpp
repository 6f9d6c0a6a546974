/*
 * Turns the attributes of one splash element into a SplashEntry and stops at the first unusable
 * one. Two readers, one for times and one for whole numbers, look up a name, check its text and
 * give back either a value or a message naming the attribute; ParseSplashEntry chains them.
 */
#include "game/screens/SplashEntry.h"

#include "framework/base/NumberParsing.h"
#include "framework/base/StringHelpers.h"
#include "framework/base/XMLItem.h"

#include <cmath>

namespace
{

// The result points into the attributes and lasts no longer than they do. Null means absent, which
// differs from present but empty.
const std::wstring* Find(const Plox::XMLAttributes& attributes, const wchar_t* name)
{
    const auto it = attributes.find(name);
    return it == attributes.end() ? nullptr : &it->second;
}

bool ReadTime(const Plox::XMLAttributes& attributes, const wchar_t* name, float& out, std::string& error)
{
    const std::wstring* text = Find(attributes, name);
    double value = 0.0;
    // The finite check is needed beside the sign check, because NaN compares false with 0 and
    // would pass as a time.
    if (text == nullptr || text->empty() || !Plox::WideStringToDoubleStrict(*text, value) || !std::isfinite(value) ||
        value < 0.0)
    {
        error = "\"" + Plox::WideToNarrow(name) + "\" is missing or not a time in seconds";
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

bool ReadInt(const Plox::XMLAttributes& attributes, const wchar_t* name, bool required, int& out,
             std::string& error)
{
    const std::wstring* text = Find(attributes, name);
    // An empty optional "R" gives 0 and succeeds, while one holding "x" fails further down.
    if (text == nullptr || text->empty())
    {
        out = 0;
        if (required)
            error = "\"" + Plox::WideToNarrow(name) + "\" is missing";
        return !required;
    }
    if (!Plox::WideStringToIntStrict(*text, out))
    {
        error = "\"" + Plox::WideToNarrow(name) + "\" is not a number";
        return false;
    }
    return true;
}

} // namespace

bool ParseSplashEntry(const Plox::XMLAttributes& attributes, SplashEntry& entry, std::string& error)
{
    const std::wstring* path = Find(attributes, L"path");
    entry.path = path != nullptr ? Plox::WideToNarrow(*path) : std::string();
    int r = 0;
    int g = 0;
    int b = 0;
    // The chain runs left to right and ends at the first failure, so `error` names that attribute,
    // and `entry` may already hold the values read before it.
    if (!ReadTime(attributes, L"FadeIn", entry.fadeIn, error) ||
        !ReadTime(attributes, L"FadeOut", entry.fadeOut, error) || !ReadTime(attributes, L"Stay", entry.stay, error) ||
        !ReadInt(attributes, L"PosX", true, entry.posX, error) || !ReadInt(attributes, L"PosY", true, entry.posY, error) ||
        !ReadInt(attributes, L"R", false, r, error) || !ReadInt(attributes, L"G", false, g, error) ||
        !ReadInt(attributes, L"B", false, b, error))
    {
        return false;
    }
    entry.colour = Plox::Color(r, g, b, 255);
    return true;
}
