#pragma once

#include "framework/base/ImageLib.h"

#include <string>
#include <utility>
#include <vector>

// The labyrinth sample: the screen's scene (background, the field's place, the start button, the
// key and arrow pictures the field draws and the exit's sign, shown once more as a legend with
// words saying what to do with each, the tutorial point), its string table, and the two
// level files "1.bin" and "2.bin", small and solvable with two arrows, keys on the way. Named as
// they sit under "properties\\".
std::vector<std::pair<std::string, std::string>> LabyrinthPropertyFiles();

// The pictures of the group "Labirynth" that the generic pictures do not fit: the tile set (16
// cels of one cell each), the rock over the field (its walls round the exit marked with the
// exit's sign), the character, key and arrow, small enough for a half-cell and labelled short,
// and the start button's faces. Sets the manifest attributes; false for any
// other name.
bool LabyrinthPicture(const std::string& name, ImageLib::ImagePtr& picture, std::string& attributes);

// The sizes of the group's other pictures; false for any other name.
bool LabyrinthPictureSize(const std::string& name, int& width, int& height);

// The group's particle effects, which all use the sample particle, and the exit's sign of the
// legend: manifest lines for inside the group's "Resources" element.
std::string LabyrinthParticleResources(const std::string& particleFile);

// The exit's sign ("EXIT" on red stone), as the rock shows it beside the exit and the legend
// shows it once more; the resource table does not name it. Its file in the game pack.
constexpr const char* kLabyrinthExitPath = "images\\labyrinth\\Exit.png";
ImageLib::ImagePtr LabyrinthExitPicture();

// The half-cell grid of a sample level, one text row per half-cell row: '#' wall, '.' floor,
// 'K' a key, 'S' the start, 'E' the exit. The sample tests read the same rows.
const std::vector<std::string>& LabyrinthLevelRows(int level);
