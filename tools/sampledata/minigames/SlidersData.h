#pragma once

#include "../SamplePictures.h"

#include <string>
#include <utility>
#include <vector>

// The sliding-blocks sample: the minigame's scene (board, stage counters, reset button, hint
// arrows and the tuning values), its string table, and three solvable stages for each of the
// five copies, named as they sit under "properties\\".
std::vector<std::pair<std::string, std::string>> SlidersPropertyFiles();

// The pictures of the group "SlidersGame" at the sizes the scene's board is laid out for (cells
// of 90 pixels); false for any other name.
bool SlidersPictureSize(const std::string& name, int& width, int& height);

// The floor tiles and the blocks: a tile is dark floor that says "FLOOR", a block light wood in a
// dark frame, without a name (it turns); null for any other name (SlidersPictures.cpp).
ImageLib::ImagePtr SlidersPicture(const std::string& name);

// The window a picture of the group leaves clear (see-through) for what the screen draws below
// it: the board's in the background, which the screen draws over the board; false for any other.
bool SlidersPictureWindow(const std::string& name, int& x, int& y, int& width, int& height);

// The group's particle effects, which all use the sample particle, and the hint arrows' sparks,
// which use the trail: manifest lines for inside the group's "Resources" element.
std::string SlidersParticleResources(const std::string& particleFile, const std::string& trailFile);
