#include "tests/game/story/StoryLog.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace Story
{
namespace
{

constexpr const char* kFaults[] = {
    "ERROR",                        // any error the game reports
    "nie mogę pobrać zasobu",       // a picture a scene names is not in the packs
    "Nie mogę dodać obrazka",       // a scene's picture could not be made
    "Nie mogłem dodać delegata",    // an object without its clip: never drawn in the scene
    "Nie mogę podpiąć",             // a content (inventory, HUD, list) with no clip to take
    "Nie mogę załadować teksturek", // an item without its pictures
    "resource not found",           // a particle, sound, music or font the data lacks
    "brak cząsteczek",              // a particle effect a location asks for by another name
    "Brak tekstu",                  // a text looked up that the string tables lack
    "Text shown as its id",         // a message, hover text or list entry with no words
    "Saving boost::function failed" // a save that dropped a callback
};

constexpr const char* kAdded = "AddedToManager - ";
constexpr const char* kRemoved = "RemovedFromManager - ";
constexpr const char* kRefusalBegins = "ERROR : próba załadowania stanu z '";
constexpr const char* kRefusalInto = "' do klasy '";
constexpr const char* kRefusalEnds = "' !";
// Every load of a location state file ends with one of these lines.
constexpr const char* kLoadEnds[] = {"Wczytano stan gry!", "Nie mogę wczytać : ", "Nie wczytuję uszkodzonego pliku"};
// A location state file written. A queued save tells it only once its write has run, which may be
// after the screen that made it has gone, but always before the next load of a state file ends
// (a load waits for the queued writes first).
constexpr const char* kSaved = "Zapisano stan gry!";

// The text after `marker` to the end of the line; none when the line does not hold it.
std::optional<std::string> After(const std::string& line, const char* marker)
{
    const std::size_t at = line.find(marker);
    if (at == std::string::npos)
        return std::nullopt;
    return line.substr(at + std::char_traits<char>::length(marker));
}

struct Refusal
{
    std::string stored;
    std::string into;
};

std::optional<Refusal> RefusalIn(const std::string& line)
{
    const std::optional<std::string> rest = After(line, kRefusalBegins);
    if (!rest)
        return std::nullopt;
    const std::size_t into = rest->find(kRefusalInto);
    if (into == std::string::npos)
        return std::nullopt;
    const std::size_t intoStart = into + std::char_traits<char>::length(kRefusalInto);
    const std::size_t end = rest->find(kRefusalEnds, intoStart);
    if (end == std::string::npos)
        return std::nullopt;
    return Refusal{rest->substr(0, into), rest->substr(intoStart, end - intoStart)};
}

// The screens in the manager as the log tells them, each until its first load of a state file
// ends: handed over to when a screen that was there before it went in the meantime. And the class
// whose state the state file holds: that of the screen that saved last, which is the screen whose
// load ended last before its save (a screen saves only after its load, and its saves are told
// before the next load ends).
class HandOvers
{
public:
    void Read(const std::string& line)
    {
        if (const std::optional<std::string> added = After(line, kAdded))
        {
            Screen screen{*added, {}, false, false};
            for (const Screen& there : mScreens)
                screen.under.push_back(there.name);
            mScreens.push_back(std::move(screen));
        }
        else if (const std::optional<std::string> removed = After(line, kRemoved))
        {
            const auto last = std::find_if(mScreens.rbegin(), mScreens.rend(),
                                           [&removed](const Screen& screen) { return screen.name == *removed; });
            if (last != mScreens.rend())
                mScreens.erase(std::next(last).base());
            for (Screen& screen : mScreens)
                if (!screen.loaded && !screen.handedOver &&
                    std::find(screen.under.begin(), screen.under.end(), *removed) != screen.under.end())
                {
                    screen.handedOver = true;
                    mLeftBehind.push_back(*removed);
                }
        }
        else if (std::any_of(std::begin(kLoadEnds), std::end(kLoadEnds),
                             [&line](const char* end) { return line.find(end) != std::string::npos; }))
        {
            // The load of the screen added last of those still waiting for their first.
            const auto waiting = std::find_if(mScreens.rbegin(), mScreens.rend(),
                                              [](const Screen& screen) { return !screen.loaded; });
            if (waiting != mScreens.rend())
            {
                waiting->loaded = true;
                mLoadedLast = waiting->name;
            }
        }
        else if (line.find(kSaved) != std::string::npos)
        {
            mSavedLast = mLoadedLast;
        }
    }

    // Whether the refusal is the first load of a location handed over to, refusing the state of the
    // screen that saved last, which the player left at a hand-over (the one just left, or one before
    // it when the screens after it save none, as a labyrinth or the memo board). A class that saved
    // before it is a save lost.
    bool WrittenAtAHandOver(const Refusal& refusal) const
    {
        const auto entered = std::find_if(mScreens.rbegin(), mScreens.rend(), [&refusal](const Screen& screen)
                                          { return screen.name == refusal.into && !screen.loaded; });
        return entered != mScreens.rend() && entered->handedOver && refusal.stored == mSavedLast &&
               std::find(mLeftBehind.begin(), mLeftBehind.end(), refusal.stored) != mLeftBehind.end();
    }

private:
    struct Screen
    {
        std::string name;
        // The screens there when it was added; `handedOver`: one of them went before its first load.
        std::vector<std::string> under;
        bool handedOver = false;
        bool loaded = false;
    };
    // In the order they were added.
    std::vector<Screen> mScreens;
    // The screens left at hand-overs, in order.
    std::vector<std::string> mLeftBehind;
    // The screen whose load of a state file ended last, and the one that saved last.
    std::string mLoadedLast;
    std::string mSavedLast;
};

} // namespace

std::vector<std::string> LogFaults(const std::string& log, std::size_t from)
{
    std::vector<std::string> faults;
    HandOvers handOvers;
    std::size_t start = 0;
    while (start < log.size())
    {
        std::size_t end = log.find('\n', start);
        if (end == std::string::npos)
            end = log.size();
        std::string line = log.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A line the last look read only in part is read again whole.
        const bool read = end > from || start >= from;
        start = end + 1;
        const std::optional<Refusal> refusal = RefusalIn(line);
        const bool passed = refusal && handOvers.WrittenAtAHandOver(*refusal);
        handOvers.Read(line);
        if (!read || passed)
            continue;
        if (std::any_of(std::begin(kFaults), std::end(kFaults),
                        [&line](const char* fault) { return line.find(fault) != std::string::npos; }))
            faults.push_back(line);
    }
    return faults;
}

} // namespace Story
