#pragma once

#include "../locations/LocationObjectPicture.h"
#include "framework/base/ImageLib.h"

#include <string>
#include <utility>
#include <vector>

// The rotating-pipes sample: the casket's pipes scene "SceneA_Rotate.xml" (board, hinges, final
// tubes, oil clips, the spout and the end the oil runs between, reset area, and two solvable levels
// as scene variables) and the game's
// string table, named as they sit under "properties\\".
std::vector<std::pair<std::string, std::string>> PipesPropertyFiles();

// The pictures of the board that the resource table does not name: the end the oil must reach
// ("END", drawn as a way out).
std::vector<LocationObjectPicture> PipesMarkPictures();

// The casket's pipes board under another scene name, for a location whose chest plays the scene's
// whole run: one hinge for each of its levels.
std::string PipesSceneNamed(const std::string& sceneName);

// The pictures of the group "RotateGame" that the board is laid out with (cells of 140 pixels);
// false for any other name.
bool PipesPictureSize(const std::string& name, int& width, int& height);

// The picture of a pipe cell ("IMAGE_ROTATE_PIPE1" the bend, "IMAGE_ROTATE_PIPE2" the straight
// pipe): the pipe drawn from the cell's middle to its openings as they lie unturned, its name in
// the corner the pipe leaves free; null for any other name.
ImageLib::ImagePtr PipesPicture(const std::string& name);
