#pragma once

#include <string>
#include <utility>
#include <vector>

// The trophy room's two scenes, named as they sit under "properties\\": the shelf with a place, a
// hover area and its size for every trophy, the glow and the two button places; and the list
// with the button places. Every clip carries a label with its name.
std::vector<std::pair<std::string, std::string>> TrophyRoomPropertyFiles();
