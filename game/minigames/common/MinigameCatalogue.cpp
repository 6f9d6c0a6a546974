/*
 * Holds the fixed table of minigame classes and builds the profile keys for their progress. The
 * two sides are separate: FindMinigameInfo gives a class's files, group, flag and default, while
 * the key comes from the function for that class, which needs the copy's, level's or location's
 * name. Keys are plain joins without a separator, so changing a literal or the order of the parts
 * makes progress stored under the old key unreachable.
 */
#include "game/minigames/common/MinigameCatalogue.h"

namespace
{
// The melody's default and the memo board's variables belong to their own classes.
const MinigameInfo kMinigames[] = {
    {"TrapMiniGame", "TrapMiniGame", "properties\\localized\\Trap.xml", "properties\\SceneTrap.xml",
     "TrapMiniGame", 1},
    {"SlidersMinigame", "SlidersGame", "properties\\localized\\Sliders.xml",
     "properties\\SceneSlidersMinigame.xml", "SlidersMinigame", 1},
    {"HiddenMatchingElements", "HiddenMatchingElements", "properties\\localized\\HiddenMatchingElements.xml",
     "properties\\SceneHiddenMatchingElements.xml", "HiddenMatchingElements", 0},
    {"TwoMatchingMinigame", "TwoMatchingMinigame", "properties\\localized\\TwoMatching.xml",
     "properties\\SceneTwoMatchingMinigame.xml", "TwoMatchingMinigame", 0},
    {"TMinigameWheels2D", "", "properties\\localized\\Wheels2D.xml", "properties\\SceneWheels2D.xml",
     "TMinigameWheels2D", 4},
    {"TRotateGame", "RotateGame", "properties\\localized\\Rotate.xml", "", "TRotateGame", 0},
    {"TRiddleGame", "RiddleMinigame", "properties\\localized\\Riddle_Common.xml", "", "AncientChest", 0},
    {"TH1OrderGame", "MacroHGame", "properties\\localized\\Order.xml", "properties\\SceneH_Order.xml",
     "TH1OrderGame", 0},
    {"TMemoBoard", "MemoGame", "properties\\localized\\C.xml", "properties\\SceneMemo.xml", "MemoGame", 0},
    {"TLabirynth", "Labirynth", "properties\\localized\\Labirynth.xml", "properties\\SceneLabirynth.xml",
     "TLabirynth", 0},
    {"TWheelsBoard", "", "properties\\localized\\D.xml", "properties\\SceneWheels.xml", "", 0},
};
} // namespace

std::string SlidersProgressKey(const std::string& instance)
{
    // The class name leads here, unlike in the other keys: instance "A" gives
    // "SlidersMinigameA_LAST_STAGE".
    return "SlidersMinigame" + instance + "_LAST_STAGE";
}

std::string WheelsProgressKey(const std::string& instance)
{
    // Instance "A" gives "ATMinigameWheels2D_LAST_WHEELS_NR".
    return instance + "TMinigameWheels2D" + "_LAST_WHEELS_NR";
}

std::string TrapProgressKey(const std::string& levelSet)
{
    return levelSet + "TrapMiniGame";
}

std::string TwoMatchingProgressKey(const std::string& instance)
{
    return instance + "TwoMatchingMinigame";
}

std::string RotateProgressKey(const std::string& sceneFile)
{
    return sceneFile + "TRotateGame";
}

std::string RiddleProgressKey(const std::string& levelName)
{
    return levelName + "TRiddleGame";
}

std::string HiddenMatchingProgressKey(const std::string& currentLocation)
{
    return currentLocation + "HiddenMatchingElements";
}

const MinigameInfo* FindMinigameInfo(const std::string& className)
{
    // Compares the text exactly, case included, and only with the class name: "RotateGame" is a
    // group and finds nothing, "TRotateGame" finds its entry. The pointer leads into the static
    // table, so callers may keep it and must not free it.
    for (const MinigameInfo& info : kMinigames)
        if (className == info.className)
            return &info;
    return nullptr;
}
