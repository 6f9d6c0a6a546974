#include "ThingWords.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace
{

bool IsUpper(char c)
{
    return std::isupper(static_cast<unsigned char>(c)) != 0;
}
bool IsLower(char c)
{
    return std::islower(static_cast<unsigned char>(c)) != 0;
}
bool IsDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
bool IsNumber(const std::string& part)
{
    return !part.empty() && IsDigit(part.front());
}
// A scene's or a screen's letter ("D" of "D2", "B" of "EssenceB1").
bool IsLetter(const std::string& part)
{
    return part.size() == 1 && IsUpper(part.front());
}

// Names whose words the parts alone would not give: the entrance's eyes read colour first, and
// I1's doors are named by the scenes they lead to.
struct OwnWords
{
    const char* name;
    const char* words;
};
constexpr OwnWords kOwnWords[] = {{"Eye_Green", "Green eye"},   {"Eye_Blue", "Blue eye"},
                                  {"Eye_Orange", "Orange eye"}, {"Eye_White", "White eye"},
                                  {"I2Door", "Door to I2"},     {"I3Door", "Door to I3"}};

// Parts of names that are short for, or misspell, the word a player knows.
constexpr OwnWords kWordsOfParts[] = {
    {"goto", "way to"},     {"statute", "statue"},         {"postument", "pedestal"},
    {"butt", "button"},     {"smallbrush", "small brush"}, {"largebrush", "large brush"},
    {"stal", "stalactite"}, {"stals", "stalactites"},      {"cuby", "cubby"},
    {"deco", "ornament"}};
// Names of two parts that say one thing: K1's carvings of people among its ornaments.
constexpr OwnWords kWordsOfTwoParts[] = {{"HumanDeco", "Carving"}};

// The name's parts: its words, split at blanks and underscores, before a capital that follows a
// small letter and between letters and digits ("F1Stairs1A": F, 1, Stairs, 1, A). Other marks
// ("Laid, roots missing") stay with their words.
std::vector<std::string> PartsOf(const std::string& name)
{
    std::vector<std::string> parts;
    std::string part;
    char previous = ' ';
    for (const char c : name)
    {
        const bool separator = c == ' ' || c == '_';
        const bool letterOrDigit = std::isalnum(static_cast<unsigned char>(c)) != 0 &&
                                   std::isalnum(static_cast<unsigned char>(previous)) != 0;
        const bool split =
            separator ||
            (letterOrDigit && ((IsLower(previous) && IsUpper(c)) || IsDigit(previous) != IsDigit(c)));
        if (split && !part.empty())
            parts.push_back(part);
        if (split)
            part.clear();
        if (!separator)
            part += c;
        previous = c;
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

std::string ThingWords(const std::string& name)
{
    for (const OwnWords& own : kOwnWords)
        if (name == own.name)
            return own.words;
    std::string renamed = name;
    for (const OwnWords& own : kWordsOfTwoParts)
        if (const std::size_t at = renamed.find(own.name); at != std::string::npos)
            renamed.replace(at, std::strlen(own.name), own.words);
    std::vector<std::string> parts = PartsOf(renamed);
    // The scene's prefix ("F1" of "F1Gate") says where the thing is, which the screen shows.
    if (parts.size() > 2 && IsLetter(parts[0]) && IsNumber(parts[1]) && !IsNumber(parts[2]) &&
        renamed.find_first_of(" _") > parts[0].size() + parts[1].size())
        parts.erase(parts.begin(), parts.begin() + 2);
    // A state's letter after the last number ("Stairs1A") tells no two things apart.
    if (parts.size() > 2 && IsLetter(parts.back()) && IsNumber(parts[parts.size() - 2]))
        parts.pop_back();
    std::string words;
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        std::string part = parts[i];
        if (IsNumber(part))
        {
            // A number in words has no leading zeros ("Rock01" is rock 1); a scene's or a
            // screen's letter keeps its number ("D2", "B1").
            part.erase(0, std::min(part.find_first_not_of('0'), part.size() - 1));
            words += (i > 0 && IsLetter(parts[i - 1]) ? "" : " ") + part;
            continue;
        }
        if (!IsLetter(part))
        {
            part = Lower(part);
            for (const OwnWords& own : kWordsOfParts)
                if (part == own.name)
                    part = own.words;
        }
        words += " " + part;
    }
    if (words.empty())
        return name;
    words.erase(0, 1);
    words[0] = char(std::toupper(static_cast<unsigned char>(words[0])));
    return words;
}
