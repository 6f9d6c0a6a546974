#pragma once

#include <string>
#include <utility>
#include <vector>

// The rotating-pipes sample: the casket's pipes scene "SceneA_Rotate.xml" (board, hinges, final
// tubes, oil clips, reset area, and two solvable levels as scene variables) and the game's
// string table, named as they sit under "properties\\".
std::vector<std::pair<std::string, std::string>> PipesPropertyFiles();

// The pictures of the group "RotateGame" that the board is laid out with (cells of 64 pixels);
// false for any other name.
bool PipesPictureSize(const std::string& name, int& width, int& height);
