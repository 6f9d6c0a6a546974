#pragma once

#include "../locations/LocationObjectPicture.h"
#include "framework/base/ImageLib.h"

#include <string>
#include <utility>
#include <vector>

// The hidden-matching sample: the screen's scene (background, board, two stage counters, the
// board size), its string table with the tutorial texts, and the level file (a 2 x 2 board, then
// a 3 x 3 one), named as they sit under "properties\\".
std::vector<std::pair<std::string, std::string>> HiddenMatchingPropertyFiles();

// The level file's text.
std::string HiddenMatchingLevelsFile();

// The pictures of the board, which stand on a diamond lattice and must not spill over their
// neighbours: round plates and symbols (each symbol its own colour and number), the hole and the
// centre piece as squares the game turns into diamonds, and the two stage counters, each labelled
// with a short name in letters of the least height. Null for any other name.
ImageLib::ImagePtr HiddenMatchingPicture(const std::string& name);

// The two counters as they stand before they light, where the tutorial's last step points: scenery
// with its name, under the lit panel that covers it once its board is cleared.
std::vector<LocationObjectPicture> HiddenMatchingCounterPictures();

// The group's particle effects, which all use the sample particle: manifest lines for inside
// the group's "Resources" element.
std::string HiddenMatchingParticleResources(const std::string& particleFile);
