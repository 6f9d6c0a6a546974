/*
 * Turns a scene's melody text into notes by splitting it at blanks and reading each piece around
 * its first colon. A bad note costs only itself, and a text that yields no note at all falls back
 * to the default melody, which goes through the same parser.
 */
#include "game/minigames/melody/MelodyParser.h"

#include "framework/base/Log.h"
#include "framework/base/NumberParsing.h"
#include "framework/base/StringHelpers.h"

#include <cmath>

namespace
{

// Optional '-' and decimal digits, nothing else, within the int range.
bool ParseIndex(const std::wstring& text, int& out)
{
    size_t i = text.empty() || text[0] != L'-' ? 0 : 1;
    if (i == text.size())
        return false;
    long long value = 0;
    for (; i < text.size(); ++i)
    {
        if (text[i] < L'0' || text[i] > L'9')
            return false;
        value = value * 10 + (text[i] - L'0');
        // Checked after each digit, so a long run of digits is refused long before the value could
        // overflow. The cap also keeps the cast to int lossless.
        if (value > 1000000)
            return false;
    }
    out = static_cast<int>(text[0] == L'-' ? -value : value);
    return true;
}

} // namespace

namespace MelodyParser
{

const wchar_t* const kDefaultMelody = L"0:1.5   2:0.5   1:1   3:0.8   2:0.5   5:1.5   7:1";

std::vector<MelodyNote> Parse(const std::wstring& text)
{
    std::vector<MelodyNote> notes;
    std::vector<std::wstring> tokens;
    Plox::SplitWideString(text, tokens, L" \t\r\n");
    for (const std::wstring& token : tokens)
    {
        const size_t colon = token.find(L':');
        // Blanks around a colon break a note apart: "0 : 1.5" becomes three tokens, two skipped
        // here without a log line and the lone colon dropped below for its empty index.
        if (colon == std::wstring::npos)
            continue;
        MelodyNote note;
        const bool indexRead = ParseIndex(token.substr(0, colon), note.stalactite);
        const bool pauseRead = Plox::WideStringToFloat(token.substr(colon + 1), note.pause);
        if (!indexRead || note.stalactite < 0 || note.stalactite >= kStalactites)
        {
            WriteLog("Melody note '%s': no stalactite 0 to 7, dropped", Plox::WideToNarrow(token).c_str());
            continue;
        }
        // The finite test is needed for NaN, which compares false with both bounds and would
        // otherwise pass as a pause.
        if (!pauseRead || !std::isfinite(note.pause) || note.pause < 0.0f || note.pause > kMaxPause)
        {
            WriteLog("Melody note '%s': no pause of 0 to %g seconds, dropped",
                     Plox::WideToNarrow(token).c_str(), double(kMaxPause));
            continue;
        }
        notes.push_back(note);
    }
    return notes;
}

std::vector<MelodyNote> ParseOrDefault(const std::optional<std::wstring>& text)
{
    if (text)
    {
        std::vector<MelodyNote> notes = Parse(*text);
        if (!notes.empty())
            return notes;
        WriteLog("Melody without notes: the default melody is used");
    }
    return Parse(kDefaultMelody);
}

} // namespace MelodyParser
