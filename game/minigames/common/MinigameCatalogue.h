#pragma once

#include <string>

// What the profile and the resource registry know of each minigame class: its progress key (the
// class name and the copy's name joined in the class's own order, which is part of the stored
// profile data), the default of its progress integer, its tutorial-seen flag (a name in the
// profile's completed-games list), its resource group and its files.

// "SlidersMinigame" + instance + "_LAST_STAGE" (default 1).
std::string SlidersProgressKey(const std::string& instance);
// instance + "TMinigameWheels2D" + "_LAST_WHEELS_NR" (default 4).
std::string WheelsProgressKey(const std::string& instance);
// level set + "TrapMiniGame" (default 1).
std::string TrapProgressKey(const std::string& levelSet);
// instance + "TwoMatchingMinigame": the current level index (default 0).
std::string TwoMatchingProgressKey(const std::string& instance);
// scene file + "TRotateGame": the levels done (default 0).
std::string RotateProgressKey(const std::string& sceneFile);
// level name + "TRiddleGame": the riddles solved (default 0).
std::string RiddleProgressKey(const std::string& levelName);
// the profile's current location + "HiddenMatchingElements": the stage (default 0).
std::string HiddenMatchingProgressKey(const std::string& currentLocation);
// The melodies still to play.
constexpr const char* kOrderProgressKey = "H1Order";

// One minigame class.
struct MinigameInfo
{
    const char* className;
    // Empty: the launching locations hold the group.
    const char* group;
    const char* stringTable;
    // Empty: the constructor names it.
    const char* sceneFile;
    // Empty: no tutorial.
    const char* tutorialFlag;
    int defaultProgress;
};

// The entry of the class name; null for a class that is not a minigame.
const MinigameInfo* FindMinigameInfo(const std::string& className);
