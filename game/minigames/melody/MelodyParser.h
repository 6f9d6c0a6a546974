#pragma once

#include <optional>
#include <string>
#include <vector>

// One note of a stalactite melody: the stalactite struck (0 to 7) and the time in
// seconds from this strike to the next.
struct MelodyNote
{
    int stalactite = 0;
    float pause = 0.0f;

    bool operator==(const MelodyNote&) const = default;
};

// Reads melodies written as scene texts: notes separated by blanks, each the
// stalactite index, a colon and the pause in seconds ("0:1.5   2:0.5   1:1").
namespace MelodyParser
{

constexpr int kStalactites = 8;
// The longest pause between two notes, in seconds. The player waits for the next note while a
// melody plays (a click then does nothing): a longer pause is no note of a melody but a fault
// of the text that would keep the game waiting for ever.
constexpr float kMaxPause = 10.0f;

// The melody a scene uses for a sequence it does not set.
extern const wchar_t* const kDefaultMelody;

// The notes of the text. A token without a colon is skipped; a note whose index
// is not an integer from 0 to 7 or whose pause is not a number from 0 to
// kMaxPause seconds is logged and dropped.
std::vector<MelodyNote> Parse(const std::wstring& text);

// The notes of the text, or of the default melody when the text is missing or
// holds no note (logged then), so a game never compares against an empty melody.
std::vector<MelodyNote> ParseOrDefault(const std::optional<std::wstring>& text);

} // namespace MelodyParser
