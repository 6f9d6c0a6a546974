#include "CreditsData.h"

#include <algorithm>
#include <cstdio>

namespace
{
// How long a part's texts take to fade in and out, and how long they stand whole at the least: a
// part stays long enough to be read, longer the more words it has (a reader takes in about three
// words a second, after a moment to find them).
constexpr float kFadeSeconds = 0.5f;
constexpr float kLeastShownSeconds = 5.0f;
constexpr float kFindSeconds = 2.0f;
constexpr float kSecondsPerWord = 0.35f;
// Where the role and the first name are written, and the step between names.
constexpr int kRoleY = 300;
constexpr int kFirstNameY = 360;
constexpr int kNameStep = 40;

std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

int WordCount(const std::string& text)
{
    int count = 0;
    bool inWord = false;
    for (const char c : text)
    {
        const bool letter = c != ' ';
        count += letter && !inWord ? 1 : 0;
        inWord = letter;
    }
    return count;
}

// How long a part's texts stand whole.
float ShownSeconds(const CreditsPart& part)
{
    int words = WordCount(part.role);
    for (const std::string& name : part.names)
        words += WordCount(name);
    return std::max(kLeastShownSeconds, kFindSeconds + kSecondsPerWord * float(words));
}

std::string Text(const std::string& words, int y, const char* font, const char* colour, float shown)
{
    return "    <text sText=\"" + words + "\" positionX=\"512\" positionY=\"" + std::to_string(y) +
           "\" font=\"" + font + "\" color=\"" + colour + "\" fadingTime=\"" + Number(kFadeSeconds) +
           "\" time=\"" + Number(shown) + "\" wordWrap=\"800\"/>\n";
}
} // namespace

const std::vector<CreditsPart>& CreditsParts()
{
    static const std::vector<CreditsPart> parts = {
        {"Thank you for playing", {"The expedition is over. These people made it."}},
        {"Story and design", {"Mara Tellwick", "Oskar Brandvold"}},
        {"Programming", {"Ivo Pelarne", "Lena Dromsk", "Tobiah Fenn"}},
        {"Pictures and animation", {"Nadia Orrens", "Felix Umbry"}},
        {"Music and sound", {"Rune Halvik", "Edda Sorn"}},
        {"Testing", {"Pim Westerhal", "Greta Moll", "Jonas Ekre"}},
        {"Produced by", {"Wenna Harrow", "for the players of the camp at the edge of the jungle"}},
    };
    return parts;
}

std::string CreditsCutscene()
{
    std::string parts;
    std::string skips;
    float start = 0.0f;
    for (const CreditsPart& part : CreditsParts())
    {
        const float shown = ShownSeconds(part);
        const float partSeconds = shown + 2.0f * kFadeSeconds;
        parts += "  <frame time=\"" + Number(partSeconds) + "\">\n" +
                 Text(part.role, kRoleY, "FONT_CREDITS_A", "0xFFFFD27A", shown);
        int y = kFirstNameY;
        for (const std::string& name : part.names)
        {
            parts += Text(name, y, "FONT_CREDITS", "0xFFFFFFFF", shown);
            y += kNameStep;
        }
        parts += "  </frame>\n";
        // Once a part's texts are in, a click moves on to the next part.
        skips += "    <skipRange begTime=\"" + Number(start + kFadeSeconds) + "\" endTime=\"" +
                 Number(start + partSeconds) + "\"/>\n";
        start += partSeconds;
    }
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<cutscene name=\"Credits\">\n" + parts +
           "  <skipRanges>\n" + skips + "  </skipRanges>\n</cutscene>\n";
}
