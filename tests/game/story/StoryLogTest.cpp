// The story's log check (LogFaults) on small logs written as the game writes them: the state class
// check's refusal passes only as the first load of a location handed over to, refusing the state of
// the location that saved last, which the player left at a hand-over; written anywhere else, or
// naming a location whose save a later one's replaced, it is a fault like any other error.
#include "tests/game/story/StoryLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace StoryLogCheck
{

std::string Refusal(const std::string& stored, const std::string& into)
{
    return "[  12.000] ERROR : próba załadowania stanu z '" + stored + "' do klasy '" + into + "' !";
}

// D played, then handed over to E: E added over D, D's end told and D removed, E's scene loaded.
const std::string kHandOverToE = "[   1.000] AddedToManager - TMenuScreen\n"
                                 "[   2.000] RemovedFromManager - TMenuScreen\n"
                                 "[   3.000] LevelEvent : LevelStart on 'TLocationD' '3'\n"
                                 "[   3.000] AddedToManager - TLocationD\n"
                                 "[   4.000] Nie mogę wczytać : Nie moglem otworzyć pliku 'Profile_01.locsave'\n"
                                 "[   5.000] Game screen ready: TLocationD\n"
                                 "[   9.000] Zapisano stan gry!\n"
                                 "[  10.000] LevelEvent : LevelStart on 'TLocationE' '4'\n"
                                 "[  10.000] AddedToManager - TLocationE\n"
                                 "[  10.100] LevelEvent : LevelEnd on 'TLocationD' '3' after 7 sec\n"
                                 "[  10.100] RemovedFromManager - TLocationD\n"
                                 "[  11.000] Loading ended\n";

// E's save, and E left for F: handed over, or through the labyrinth.
const std::string kESaves = "[  12.100] Zapisano stan gry!\n";
const std::string kHandOverToF = "[  20.000] AddedToManager - TLocationF\n[  20.100] RemovedFromManager - TLocationE\n";
const std::string kThroughTheLabyrinthToF = "[  20.000] AddedToManager - TLabirynth\n[  20.100] RemovedFromManager - TLocationE\n"
                                            "[  25.000] AddedToManager - TLocationF\n[  25.100] RemovedFromManager - TLabirynth\n";

TEST(StoryLogCheck, TheStateClassChecksRefusalPassesOnlyAsTheFirstLoadAtAHandOver)
{
    struct Case
    {
        const char* what;
        std::string log;
        // The refusal the check must fail on; empty: none.
        std::string fault;
    };
    const std::string refusedAtE = Refusal("TLocationD", "TLocationE");
    const Case cases[] = {
        {"at the hand-over", kHandOverToE + refusedAtE + "\n[  12.000] Wczytano stan gry!\n", ""},
        {"after a popup shown and closed over E before its first load",
         kHandOverToE + "[  11.100] AddedToManager - PK9GamesBase\n[  11.500] RemovedFromManager - PK9GamesBase\n" +
             refusedAtE + "\n[  12.000] Wczytano stan gry!\n",
         ""},
        {"again after E's first load",
         kHandOverToE + refusedAtE + "\n[  12.000] Wczytano stan gry!\n" + refusedAtE + "\n", refusedAtE},
        {"naming another class than the one entered",
         kHandOverToE + Refusal("TLocationD", "TLocationF") + "\n", Refusal("TLocationD", "TLocationF")},
        {"refusing the state of a screen never left",
         kHandOverToE + Refusal("TRiddleGame", "TLocationE") + "\n", Refusal("TRiddleGame", "TLocationE")},
        {"refusing the state of a location left before a screen that saves none",
         kHandOverToE + refusedAtE + "\n[  12.000] Wczytano stan gry!\n" + kESaves + kThroughTheLabyrinthToF +
             Refusal("TLocationE", "TLocationF") + "\n",
         ""},
        {"refusing the state of a location left before the memo board",
         "[   3.000] AddedToManager - TLocationB\n[   4.000] Wczytano stan gry!\n[   5.000] Zapisano stan gry!\n"
         "[  10.000] AddedToManager - TMemoBoard\n[  10.100] RemovedFromManager - TLocationB\n"
         "[  20.000] AddedToManager - TLocationD\n[  20.100] RemovedFromManager - TMemoBoard\n" +
             Refusal("TLocationB", "TLocationD") + "\n[  21.000] Wczytano stan gry!\n",
         ""},
        {"refusing the state of the location left, its save told only at the next load",
         kHandOverToE + refusedAtE + "\n[  12.000] Wczytano stan gry!\n" + kThroughTheLabyrinthToF +
             "[  25.200] Zapisano stan gry!\n" + Refusal("TLocationE", "TLocationF") + "\n",
         ""},
        // E saved after D: F's load refusing D's state is E's save lost.
        {"refusing the state of a location that saved before the last one",
         kHandOverToE + refusedAtE + "\n[  12.000] Wczytano stan gry!\n" + kESaves + kHandOverToF +
             Refusal("TLocationD", "TLocationF") + "\n",
         Refusal("TLocationD", "TLocationF")},
        {"refusing the state of a location that saved before the last one, told at the next load",
         kHandOverToE + refusedAtE + "\n[  12.000] Wczytano stan gry!\n" + kThroughTheLabyrinthToF +
             "[  25.200] Zapisano stan gry!\n" + Refusal("TLocationD", "TLocationF") + "\n",
         Refusal("TLocationD", "TLocationF")},
        {"before the location left is removed",
         "[   3.000] AddedToManager - TLocationD\n[  10.000] AddedToManager - TLocationE\n" + refusedAtE + "\n",
         refusedAtE},
        {"in a location played, no hand-over near",
         "[   3.000] AddedToManager - TLocationD\n[   5.000] Game screen ready: TLocationD\n" +
             Refusal("TLocationE", "TLocationD") + "\n",
         Refusal("TLocationE", "TLocationD")},
        {"in a location entered from the menu",
         "[   1.000] AddedToManager - TMenuScreen\n[   2.000] RemovedFromManager - TMenuScreen\n"
         "[   3.000] AddedToManager - TLocationE\n" +
             refusedAtE + "\n",
         refusedAtE},
        {"in a screen pushed over the location",
         "[   3.000] AddedToManager - TLocationD\n[   9.000] AddedToManager - TRiddleGame\n" +
             Refusal("TLocationD", "TRiddleGame") + "\n",
         Refusal("TLocationD", "TRiddleGame")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> expected =
            c.fault.empty() ? std::vector<std::string>() : std::vector<std::string>{c.fault};
        EXPECT_EQ(Story::LogFaults(c.log), expected);
    }
}

// Read in parts, as a test reads the log of a program still running: a hand-over begun before the
// part read still lets its refusal pass, the lines before the part are not told again, a line read
// only in part is read again whole, and every other error fails where it stands.
TEST(StoryLogCheck, ALogReadInPartsKeepsTheHandOverBegunBefore)
{
    const std::string earlier = "[   2.500] ERROR : an earlier fault, told by the look before\n";
    const std::string log = earlier + kHandOverToE + Refusal("TLocationD", "TLocationE") +
                            "\n[  12.000] Wczytano stan gry!\n[  13.000] ERROR : a fault of E\n";
    EXPECT_EQ(Story::LogFaults(log, earlier.size() + kHandOverToE.size()),
              std::vector<std::string>{"[  13.000] ERROR : a fault of E"});
    EXPECT_EQ(Story::LogFaults(log, log.size() - 5), std::vector<std::string>{"[  13.000] ERROR : a fault of E"});
    EXPECT_EQ(Story::LogFaults(log, log.size()), std::vector<std::string>());
    EXPECT_EQ(Story::LogFaults(log),
              (std::vector<std::string>{"[   2.500] ERROR : an earlier fault, told by the look before",
                                        "[  13.000] ERROR : a fault of E"}));
}

} // namespace StoryLogCheck
